#pragma once

#include "core/state/LatestValueMailbox.h"
#include "core/PlayableItemRecord.h"
#include "theory/PlayableItem.h"

namespace harvex
{

/**
    Hands the latest PlayableItem from the audio thread to the message thread. The audio thread
    posts the item's notes as a PlayableItemRecord, which costs no allocation; the message thread
    rebuilds an item from the record and delivers it. Posting and delivering follow
    LatestValueMailbox: only the last of several posts arrives.
*/
class PlayableItemMailbox
{
public:
    /** Called on the message thread with the rebuilt item, or nullptr for a posted "nothing". */
    using Delivery = std::function<void (const PlayableItem*)>;

    explicit PlayableItemMailbox (Delivery deliveryToUse)
        : delivery (std::move (deliveryToUse))
    {
    }

    /** Producer thread only; allocates nothing. A null item posts "nothing". */
    void post (const PlayableItem* item) noexcept
    {
        if (item == nullptr)
        {
            records.post (nullptr);
            return;
        }

        scratch.fillFrom (*item);
        records.post (&scratch);
    }

    /** The same for the audio thread's form of an item. */
    void post (const EngineItem& item) noexcept
    {
        scratch.fillFrom (item);
        records.post (&scratch);
    }

    /** Message thread only: delivers the latest post, if one arrived; returns whether it did. */
    bool deliverPending() { return records.deliverPending(); }

private:
    void deliver (const PlayableItemRecord* record)
    {
        if (! delivery)
            return;

        if (record == nullptr)
        {
            delivery (nullptr);
            return;
        }

        const auto item = record->toItem();
        delivery (&item);
    }

    Delivery delivery;
    PlayableItemRecord scratch; // the producer's
    LatestValueMailbox<PlayableItemRecord> records { [this] (const PlayableItemRecord* r) { deliver (r); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayableItemMailbox)
};

} // namespace harvex
