/*
 * Keeps a fixed table of thread ids, with a slot claimed by the constructor and emptied by the
 * destructor of each outermost mark. isMessageThread looks in that table before it asks JUCE, so a
 * marked thread gets its answer without reaching the MessageManager.
 */
#include "core/state/ThreadRole.h"

#include <array>
#include <atomic>

namespace harvex
{

namespace
{
    // More audio threads than this at once are asked about the JUCE way: correct, only not lock-free.
    constexpr int maxMarkedThreads = 64;

    std::array<std::atomic<juce::Thread::ThreadID>, maxMarkedThreads>& markedThreads() noexcept
    {
        static std::array<std::atomic<juce::Thread::ThreadID>, maxMarkedThreads> threads{};
        return threads;
    }

    // Relaxed loads are enough because callers look up only their own thread's id, which no other
    // thread stores.
    int findMarked (juce::Thread::ThreadID thread) noexcept
    {
        auto& threads = markedThreads();

        for (int i = 0; i < maxMarkedThreads; ++i)
            if (threads[(size_t) i].load (std::memory_order_relaxed) == thread)
                return i;

        return -1;
    }
} // namespace

AudioCallbackThread::AudioCallbackThread() noexcept
{
    const auto self = juce::Thread::getCurrentThreadId();

    // A nested mark keeps slot at -1, so its destructor leaves the outer mark in place.
    if (findMarked (self) >= 0)
        return;

    auto& threads = markedThreads();

    for (int i = 0; i < maxMarkedThreads; ++i)
    {
        // Set again on each pass, because a failed exchange overwrites expected with the id found
        // in the slot.
        juce::Thread::ThreadID expected = nullptr;

        if (threads[(size_t) i].compare_exchange_strong (expected, self, std::memory_order_relaxed))
        {
            slot = i;
            return;
        }
    }
}

AudioCallbackThread::~AudioCallbackThread()
{
    if (slot >= 0)
        markedThreads()[(size_t) slot].store (nullptr, std::memory_order_relaxed);
}

bool AudioCallbackThread::isCurrentThread() noexcept
{
    return findMarked (juce::Thread::getCurrentThreadId()) >= 0;
}

bool isMessageThread() noexcept
{
    return ! AudioCallbackThread::isCurrentThread() && juce::MessageManager::existsAndIsCurrentThread();
}

} // namespace harvex
