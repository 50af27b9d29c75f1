#include "engine/transformer/EngineMessageQueue.h"

#include <gtest/gtest.h>

#include <vector>

using harvex::EngineItem;
using harvex::EngineMessageQueue;

namespace
{
struct Received
{
    std::vector<int> firstPitches;
    int withoutItem = 0;
};

EngineItem itemWithPitch (int pitch)
{
    EngineItem item;
    item.addNote (pitch, 1.0f);
    return item;
}
} // namespace

// The message thread drains the queue only every few tens of milliseconds, so a burst of played
// items in that time (a fast arpeggio of chords) must all arrive, each with its own item.
TEST (EngineMessageQueue, AFullBurstOfPlayedItemsArrivesInOrderAndTheOverflowIsDroppedWhole)
{
    Received received;
    EngineMessageQueue queue (
        [&received] (const EngineMessageQueue::Message& message, const EngineItem* item)
        {
            if (message.kind == EngineMessageQueue::Kind::lastPlayableItem && item != nullptr)
                received.firstPitches.push_back ((*item)[0].pitch);
            else
                ++received.withoutItem;
        });

    std::vector<int> expected;
    // The item ring keeps one slot free.
    const int room = EngineMessageQueue::itemCapacity - 1;
    for (int i = 0; i < room; ++i)
    {
        queue.postLastPlayableItem (itemWithPitch (40 + i));
        expected.push_back (40 + i);
    }
    // No room for this one: neither its message nor its item may arrive.
    queue.postLastPlayableItem (itemWithPitch (100));
    queue.post (EngineMessageQueue::Kind::chordMuted, 1);

    EXPECT_EQ (queue.deliverPending(), room + 1);
    EXPECT_EQ (received.firstPitches, expected);
    EXPECT_EQ (received.withoutItem, 1);

    // The slots are free again once delivered.
    received.firstPitches.clear();
    queue.postLastPlayableItem (itemWithPitch (70));
    EXPECT_EQ (queue.deliverPending(), 1);
    EXPECT_EQ (received.firstPitches, std::vector<int> ({70}));
}
