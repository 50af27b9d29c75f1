#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace harvex
{

/**
    The hand-over of live audio from the audio thread to the analysis worker: one writer, one
    reader, no lock and no allocation after construction. The writer never waits: when the
    reader falls behind by more than the capacity, the oldest samples are overwritten and the
    reader skips them. Samples are relaxed atomics, so a sample being overwritten while it is read
    is a stale value that the reader then discards, never a torn one.
*/
class SampleRing
{
public:
    explicit SampleRing (int capacity);

    /** Writer side. Copies all samples; when count exceeds the capacity only the newest are kept. */
    void write (const float* samples, int count) noexcept;

    /** Reader side. Copies up to maxCount of the oldest samples still held and returns how many. */
    int read (float* destination, int maxCount) noexcept;

    /** Reader side: how many samples wait. */
    int getNumReady() const noexcept;

    /** Reader side: drops everything written so far. */
    void clear() noexcept;

    /** How many samples were ever written: a place in the stream that startReadingAt takes. */
    std::uint64_t getNumWritten() const noexcept { return writePosition.load (std::memory_order_acquire); }

    /** Reader side: the next read starts at that place in the stream (or at the oldest sample still held). */
    void startReadingAt (std::uint64_t position) noexcept { readPosition.store (position, std::memory_order_relaxed); }

    /** Samples the reader skipped because the writer overwrote them, since construction. */
    std::uint64_t getNumDropped() const noexcept { return dropped.load (std::memory_order_relaxed); }

    int getCapacity() const noexcept { return capacity; }

private:
    const int capacity;
    std::unique_ptr<std::atomic<float>[]> data;
    std::atomic<std::uint64_t> writePosition{0};
    std::atomic<std::uint64_t> readPosition{0};
    std::atomic<std::uint64_t> dropped{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleRing)
};

} // namespace harvex
