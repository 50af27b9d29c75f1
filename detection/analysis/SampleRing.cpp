#include "detection/analysis/SampleRing.h"

#include <algorithm>

namespace harvex
{

SampleRing::SampleRing (int size)
    : capacity (juce::jmax (1, size))
    , data (new std::atomic<float>[(size_t) juce::jmax (1, size)])
{
    for (int i = 0; i < capacity; ++i)
        data[(size_t) i].store (0.0f, std::memory_order_relaxed);
}

void SampleRing::write (const float* samples, int count) noexcept
{
    if (samples == nullptr || count <= 0)
        return;

    auto position = writePosition.load (std::memory_order_relaxed);

    // Only the newest capacity samples could survive anyway.
    if (count > capacity)
    {
        position += (std::uint64_t) (count - capacity);
        samples += count - capacity;
        count = capacity;
    }

    // Up to the ring's end, then on from its start: one division per write, not one per sample.
    auto index = (int) (position % (std::uint64_t) capacity);
    for (int done = 0; done < count; index = 0)
    {
        const auto run = std::min (count - done, capacity - index);
        for (int i = 0; i < run; ++i)
            data[(size_t) (index + i)].store (samples[done + i], std::memory_order_relaxed);
        done += run;
    }

    writePosition.store (position + (std::uint64_t) count, std::memory_order_release);
}

int SampleRing::read (float* destination, int maxCount) noexcept
{
    if (destination == nullptr || maxCount <= 0)
        return 0;

    for (;;)
    {
        const auto written = writePosition.load (std::memory_order_acquire);
        auto position = readPosition.load (std::memory_order_relaxed);

        if (written - position > (std::uint64_t) capacity)
        {
            dropped.fetch_add (written - (std::uint64_t) capacity - position, std::memory_order_relaxed);
            position = written - (std::uint64_t) capacity;
        }

        const auto count = (int) juce::jmin ((std::uint64_t) maxCount, written - position);

        for (int i = 0; i < count; ++i)
            destination[i] =
                data[(size_t) ((position + (std::uint64_t) i) % (std::uint64_t) capacity)].load (std::memory_order_relaxed);

        // The writer may have lapped us while we copied: then part of the copy is newer audio
        // than its place says, so start again from what is still held.
        std::atomic_thread_fence (std::memory_order_acquire);
        const auto after = writePosition.load (std::memory_order_relaxed);

        if (after - position <= (std::uint64_t) capacity)
        {
            readPosition.store (position + (std::uint64_t) count, std::memory_order_relaxed);
            return count;
        }

        readPosition.store (position, std::memory_order_relaxed);
    }
}

int SampleRing::getNumReady() const noexcept
{
    const auto written = writePosition.load (std::memory_order_acquire);
    const auto position = readPosition.load (std::memory_order_relaxed);
    return (int) juce::jmin ((std::uint64_t) capacity, written - position);
}

void SampleRing::clear() noexcept
{
    readPosition.store (writePosition.load (std::memory_order_acquire), std::memory_order_relaxed);
}

} // namespace harvex
