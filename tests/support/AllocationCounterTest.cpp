#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdlib>
#include <thread>

using harvex::test::ScopedAllocationCounter;

namespace
{
// Through a volatile pointer, so that the compiler cannot drop a malloc and free pair.
void* volatile sink = nullptr;
void release() { std::free (sink); }
} // namespace

// A proof of "allocates nothing" is only as good as what the counter sees.
TEST (AllocationCounter, SeesEveryWayToTheHeap)
{
    ScopedAllocationCounter counter;
    sink = std::malloc (16);
    const auto afterMalloc = counter.getCount();
    sink = std::realloc (sink, 4096);
    const auto afterRealloc = counter.getCount();
    release();
    sink = std::calloc (4, 8);
    release();
    const auto afterCalloc = counter.getCount();
    sink = std::aligned_alloc (64, 128);
    release();
    const auto afterAligned = counter.getCount();
    auto* volatile number = new int (1); // once, not once for new and once for malloc
    delete number;
    const auto afterNew = counter.getCount();

    EXPECT_EQ (afterMalloc, 1u);
    EXPECT_EQ (afterRealloc, 2u);
    EXPECT_EQ (afterCalloc, 3u);
    EXPECT_EQ (afterAligned, 4u);
    EXPECT_EQ (afterNew, 5u);

    // JUCE keeps a long system-exclusive message on the heap through std::malloc.
    const juce::uint8 sysex[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    const auto before = counter.getCount();
    {
        const auto message = juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex));
        EXPECT_TRUE (message.isSysEx());
    }
    EXPECT_GE (counter.getCount(), before + 1);
}

TEST (AllocationCounter, CountsOnlyItsOwnThreadAndLifetime)
{
    std::atomic<bool> go { false }, done { false };
    std::thread other (
        [&]
        {
            while (! go.load())
                std::this_thread::yield();
            sink = std::malloc (32);
            release();
            done = true;
        });

    {
        ScopedAllocationCounter counter;
        go = true;
        while (! done.load())
            std::this_thread::yield();
        EXPECT_EQ (counter.getCount(), 0u);

        {
            ScopedAllocationCounter inner;
            sink = std::malloc (8);
            release();
            EXPECT_EQ (inner.getCount(), 1u);
        }
        sink = std::malloc (8); // the outer counter still counts after the inner one ends
        release();
        EXPECT_EQ (counter.getCount(), 2u);
    }
    other.join();
}
