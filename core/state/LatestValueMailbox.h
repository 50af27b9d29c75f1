#pragma once

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <type_traits>

namespace harvex
{

/**
    Hands the latest of a series of plain records from one producer thread (the audio thread) to
    the message thread, where the state may be written.

    It is a triple buffer: the producer copies into its own slot and swaps it with the shared middle
    slot in one atomic exchange; the message thread swaps the middle slot with its own when it is
    fresh and delivers it. Neither side waits for the other, and values posted between two
    deliveries are overwritten: only the last one arrives. The records are trivially copyable, so a
    post is a copy of fixed size and one atomic exchange: no allocation, no lock, no system call.

    A timer on the message thread drains the mailbox every few milliseconds (as the key state's
    change relay does); the message thread may also call deliverPending itself. The owner stops the
    producer before it destroys the mailbox.
*/
template <typename T>
class LatestValueMailbox : private juce::Timer
{
    static_assert (std::is_trivially_copyable_v<T>, "a post must be a plain copy of fixed size");

public:
    /** Called on the message thread with the delivered value, or nullptr for a posted "nothing". */
    using Delivery = std::function<void (const T*)>;

    /** How often the message thread looks for a new value. */
    static constexpr int drainIntervalMs = 30;

    explicit LatestValueMailbox (Delivery deliveryToUse)
        : delivery (std::move (deliveryToUse))
    {
        startTimer (drainIntervalMs);
    }

    ~LatestValueMailbox() override { stopTimer(); }

    //==============================================================================
    /** Producer thread only. A null value posts "nothing". */
    void post (const T* value) noexcept
    {
        auto& slot = slots[(size_t) writeIndex];
        slot.hasValue = value != nullptr;
        if (value != nullptr)
            slot.value = *value;

        writeIndex = middle.exchange (writeIndex | freshBit, std::memory_order_acq_rel) & indexMask;
    }

    /** Message thread only. Delivers the latest posted value, if one arrived since the last
        delivery; returns whether it did. */
    bool deliverPending()
    {
        if ((middle.load (std::memory_order_acquire) & freshBit) == 0)
            return false;

        readIndex = middle.exchange (readIndex, std::memory_order_acq_rel) & indexMask;
        const auto& slot = slots[(size_t) readIndex];
        if (delivery)
            delivery (slot.hasValue ? &slot.value : nullptr);

        return true;
    }

private:
    void timerCallback() override { deliverPending(); }

    struct Slot
    {
        T value{};
        bool hasValue = false;
    };

    static constexpr int indexMask = 3, freshBit = 4;

    Delivery delivery;
    std::array<Slot, 3> slots;
    int writeIndex = 0;         // the producer's slot
    int readIndex = 1;          // the message thread's slot
    std::atomic<int> middle{2}; // the shared slot, with freshBit once the producer has filled it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LatestValueMailbox)
};

} // namespace harvex
