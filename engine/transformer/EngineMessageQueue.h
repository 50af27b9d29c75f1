#pragma once

#include "engine/transformer/EngineItem.h"

#include <juce_events/juce_events.h>

#include <array>
#include <functional>
#include <memory>

namespace harvex
{

/**
    What the audio pass hands to the message thread, in the order it happened: log lines (fixed
    texts, so the audio thread builds no string), the last played item, and the state changes of
    the key switches. The audio thread writes into fixed storage and allocates nothing; a timer on
    the message thread (or a test, by calling deliverPending) hands each message to the delivery
    function. A message that finds the queue full is dropped.

    One producer at a time: the engine posts only while it holds its lock (the audio pass, or the
    message thread inside the lock), so posts never overlap.
*/
class EngineMessageQueue : private juce::Timer
{
public:
    enum class Kind
    {
        log,
        lastPlayableItem,
        chordMuted,
        phrasePlayMode,
        melodyVariant,
        refreshTabMapping,
        mapModulationRow
    };

    struct Message
    {
        Kind kind = Kind::log;
        /** A string literal for log, else null. */
        const char* text = nullptr;
        int value = 0;
    };

    /** item is the played item of a lastPlayableItem message, else null. */
    using Delivery = std::function<void (const Message& message, const EngineItem* item)>;

    explicit EngineMessageQueue (Delivery deliveryToUse);
    ~EngineMessageQueue() override;

    static constexpr int capacity = 256;
    // Played items between two deliveries (one ring slot stays free): room for a chord every 10 ms.
    static constexpr int itemCapacity = 10;

    //==============================================================================
    // The producer: the audio pass, or whoever holds the engine lock.
    void post (Kind kind, int value = 0) noexcept;
    void postLog (const char* literal) noexcept;
    void postLastPlayableItem (const EngineItem& item) noexcept;

    /** Message thread: delivers everything posted so far; returns how many messages. */
    int deliverPending();

private:
    void timerCallback() override;
    void push (const Message& message) noexcept;

    Delivery delivery;
    juce::AbstractFifo fifo{capacity};
    std::array<Message, (size_t) capacity> messages{};
    juce::AbstractFifo itemFifo{itemCapacity};
    std::unique_ptr<std::array<EngineItem, (size_t) itemCapacity>> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EngineMessageQueue)
};

} // namespace harvex
