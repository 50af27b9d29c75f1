#include "engine/transformer/EngineMessageQueue.h"

namespace harvex
{

namespace
{
    // In step with the played-notes mailbox and the key-state relay (30 ms): the views show what
    // they deliver no sooner, and a faster poll only wakes the idle message thread more often.
    constexpr int deliverIntervalMs = 30;
}

EngineMessageQueue::EngineMessageQueue (Delivery deliveryToUse)
    : delivery (std::move (deliveryToUse))
    , items (std::make_unique<std::array<EngineItem, (size_t) itemCapacity>>())
{
    startTimer (deliverIntervalMs);
}

EngineMessageQueue::~EngineMessageQueue()
{
    stopTimer();
}

void EngineMessageQueue::push (const Message& message) noexcept
{
    const auto scope = fifo.write (1);
    if (scope.blockSize1 > 0)
        messages[(size_t) scope.startIndex1] = message;
}

void EngineMessageQueue::post (Kind kind, int value) noexcept
{
    push ({kind, nullptr, value});
}

void EngineMessageQueue::postLog (const char* literal) noexcept
{
    push ({Kind::log, literal, 0});
}

void EngineMessageQueue::postLastPlayableItem (const EngineItem& item) noexcept
{
    // The message is queued only with its item, so that every item message finds its own.
    if (fifo.getFreeSpace() < 1)
        return;

    const auto scope = itemFifo.write (1);
    if (scope.blockSize1 <= 0)
        return;

    (*items)[(size_t) scope.startIndex1] = item;
    push ({Kind::lastPlayableItem, nullptr, 0});
}

int EngineMessageQueue::deliverPending()
{
    int delivered = 0;
    for (;;)
    {
        Message message;
        {
            const auto scope = fifo.read (1);
            if (scope.blockSize1 <= 0)
                break;
            message = messages[(size_t) scope.startIndex1];
        }
        ++delivered;

        if (message.kind == Kind::lastPlayableItem)
        {
            // Copied out first: the slot is free for the audio thread once read.
            EngineItem item;
            {
                const auto scope = itemFifo.read (1);
                if (scope.blockSize1 <= 0)
                    continue;
                item = (*items)[(size_t) scope.startIndex1];
            }
            if (delivery)
                delivery (message, &item);
            continue;
        }

        if (delivery)
            delivery (message, nullptr);
    }
    return delivered;
}

void EngineMessageQueue::timerCallback()
{
    deliverPending();
}

} // namespace harvex
