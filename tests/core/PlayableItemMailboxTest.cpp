/*
 * Checks the hand-over of playable items from a posting thread to the message thread. A post
 * overwrites whatever is still waiting, and a delivery, by direct call or by the mailbox's own
 * timer, passes on the latest item or a null pointer for an empty post. The fixed-size record that
 * limits how many notes survive is tested on its own, and an allocation counter watches the
 * posting side.
 */
#include "core/PlayableItemMailbox.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

using harvex::PlayableItem;
using harvex::PlayableItemMailbox;
using harvex::PlayableItemRecord;

namespace
{
struct Deliveries
{
    // An empty optional stands for a delivery of a null pointer, so an empty post can be told from
    // no delivery at all.
    std::vector<std::optional<PlayableItem>> items;

    // The callback keeps a pointer to this object, so the object must be declared before the
    // mailbox and outlive it. Items are copied because the tests read them after the callback has
    // returned.
    PlayableItemMailbox::Delivery recorder()
    {
        return [this] (const PlayableItem* item)
        { items.push_back (item != nullptr ? std::optional<PlayableItem> (*item) : std::nullopt); };
    }
};
} // namespace

TEST (PlayableItemMailbox, DeliversOnlyTheLatestItemAndAnEmptyPost)
{
    Deliveries delivered;
    PlayableItemMailbox mailbox (delivered.recorder());
    EXPECT_FALSE (mailbox.deliverPending());

    PlayableItem a ({ 60, 64 }, 0.5f), b;
    b.addNote (67, 0.25f, 10.0, 250.0);
    b.addNote (48, 1.0f, 0.0, 500.0);
    b.addNote (67, 0.75f, 20.0, 100.0); // a second note on one key
    b.setProperty ("name", "G");
    mailbox.post (&a);
    mailbox.post (&b);
    EXPECT_TRUE (mailbox.deliverPending());
    EXPECT_FALSE (mailbox.deliverPending());

    ASSERT_EQ (delivered.items.size(), 1u);
    const auto& got = *delivered.items[0];
    // The notes come back by pitch, not in the order they were added: 67, 48, 67 becomes 48, 67,
    // 67. Index 1 is therefore the 67 that starts at 10 and index 2 the one with velocity 0.75.
    EXPECT_EQ (got.getPitches (true), (std::vector<int> { 48, 67, 67 }));
    EXPECT_EQ (got.getVelocities(), b.getVelocities());
    const auto notes = got.getMidiNotes();
    EXPECT_EQ (notes[1].getStart(), 10.0);
    EXPECT_EQ (notes[1].getDuration(), 250.0);
    EXPECT_EQ (notes[2].velocity, 0.75f);
    EXPECT_TRUE (got.getProperties().empty()); // text stays on the audio side

    mailbox.post (nullptr);
    EXPECT_TRUE (mailbox.deliverPending());
    ASSERT_EQ (delivered.items.size(), 2u);
    EXPECT_FALSE (delivered.items[1].has_value());
}

TEST (PlayableItemMailbox, AnItemTooLargeForTheRecordKeepsItsLowestNotes)
{
    PlayableItem big;
    // The modulo keeps the pitches within 0 to 127, so they start again from 0 if the count passes
    // 128.
    for (int i = 0; i < PlayableItemRecord::maxNotes + 20; ++i)
        big.addNote (i % 128, 0.5f, (double) i, 1.0);

    PlayableItemRecord record;
    record.fillFrom (big);
    EXPECT_TRUE (record.truncated);
    EXPECT_EQ (record.numNotes, PlayableItemRecord::maxNotes);
    const auto rebuilt = record.toItem();
    EXPECT_EQ (rebuilt.getNoteCount (true), PlayableItemRecord::maxNotes);
    EXPECT_EQ (rebuilt.getMidiNoteAt (0).pitch, 0);

    // The same record is filled again, so the flag and the old notes must not carry over from the
    // large item.
    record.fillFrom (PlayableItem (60, 1.0f));
    EXPECT_FALSE (record.truncated);
    EXPECT_EQ (record.toItem().getPitches (true), (std::vector<int> { 60 }));
}

// The audio thread's side of the hand-over: no allocation, whatever the item holds.
TEST (PlayableItemMailbox, PostingAnItemAllocatesNothing)
{
    PlayableItemMailbox mailbox ([] (const PlayableItem*) {});
    PlayableItem item ({ 36, 48, 55, 60, 64, 67, 71, 74 }, 0.8f);
    item.setProperty ("chord", "Cmaj9");

    // Counting starts after the mailbox and the item are built, since their construction may
    // allocate.
    harvex::test::ScopedAllocationCounter counter;
    for (int i = 0; i < 100; ++i)
    {
        mailbox.post (&item);
        mailbox.post (nullptr);
    }
    EXPECT_EQ (counter.getCount(), 0u);
}

TEST (PlayableItemMailbox, TheMessageThreadReceivesWhatTheAudioThreadPosted)
{
    int deliveries = 0;
    int lastGeneration = -1;
    PlayableItemMailbox mailbox (
        [&] (const PlayableItem* item)
        {
            EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
            ASSERT_NE (item, nullptr);
            ++deliveries;
            // Every item arrived whole: its notes all carry the same generation in their velocity.
            const auto velocities = item->getVelocities();
            ASSERT_EQ (velocities.size(), 4u);
            for (auto v : velocities)
                EXPECT_EQ (v, velocities.front());
            lastGeneration = juce::roundToInt (velocities.front() * 1000.0f);
        });

    // Each post carries its number as the velocity: post 7 has 0.007, and the callback turns it
    // back into 7 by multiplying by 1000 and rounding.
    constexpr int numPosts = 1000;
    std::thread producer (
        [&]
        {
            PlayableItem item;
            for (int i = 1; i <= numPosts; ++i)
            {
                item.replaceNotes ({ 60, 64, 67, 71 }, (float) i / 1000.0f);
                mailbox.post (&item);
            }
        });
    // Joining first means that all posts are finished before the message loop runs, so the item
    // left to deliver is number 1000.
    producer.join();

    // The drain timer delivers without being asked; a generous bound, it runs every 30 ms.
    for (int i = 0; i < 400 && lastGeneration != numPosts; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    EXPECT_EQ (lastGeneration, numPosts);
    // Posts may overwrite each other before a delivery, so only a lower bound is certain.
    EXPECT_GE (deliveries, 1);
    EXPECT_FALSE (mailbox.deliverPending());
}
