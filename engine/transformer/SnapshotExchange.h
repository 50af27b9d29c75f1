#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

namespace harvex
{

/**
    Hands the latest of a series of records from the message thread to the audio thread, the other
    way round from LatestValueMailbox: a triple buffer, so the writer copies into its own slot and
    swaps it with the shared middle slot in one atomic exchange, and the reader swaps the middle
    slot with its own when it is fresh. Neither side waits, and nothing allocates as long as
    copying a T does not. One writer thread and one reader thread at a time.
*/
template <typename T>
class SnapshotExchange
{
public:
    SnapshotExchange() = default;

    /** Writer side. */
    void publish (const T& value) noexcept
    {
        slots[(size_t) writeIndex] = value;
        writeIndex = middle.exchange (writeIndex | freshBit, std::memory_order_acq_rel) & indexMask;
    }

    /** Reader side: copies the latest published value into destination when one arrived since the
        last take; returns whether it did. */
    bool takeLatest (T& destination) noexcept
    {
        if ((middle.load (std::memory_order_acquire) & freshBit) == 0)
            return false;

        readIndex = middle.exchange (readIndex, std::memory_order_acq_rel) & indexMask;
        destination = slots[(size_t) readIndex];
        return true;
    }

private:
    static constexpr int indexMask = 3, freshBit = 4;
    std::array<T, 3> slots{};
    int writeIndex = 0;
    int readIndex = 1;
    std::atomic<int> middle{2};

    JUCE_DECLARE_NON_COPYABLE (SnapshotExchange)
};

} // namespace harvex
