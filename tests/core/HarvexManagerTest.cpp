#include "core/HarvexManager.h"

#include <gtest/gtest.h>

#include <thread>

using harvex::PlayableItem;

namespace
{
struct Counter : harvex::HarvexState::StateListener
{
    void stateChanged (const juce::Identifier&, const juce::Identifier&) override
    {
        ++count;
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    }
    int count = 0;
    bool onMessageThread = false;
};
} // namespace

// The audio thread hands the played item over; the message thread writes it into the state.
TEST (HarvexManager, LastPlayedItemReachesTheStateOnTheMessageThread)
{
    harvex::HarvexManager manager (nullptr);
    auto& state = manager.getState();
    Counter changes;
    state.addStateListener (&changes, state.triggerState);

    std::thread audio (
        [&]
        {
            PlayableItem item;
            for (int i = 0; i < 100; ++i)
            {
                item.clearNotes();
                item.addPitches ({48 + i % 12, 60}, 1.0f);
                manager.getLastPlayedItemMailbox().post (&item);
            }
        });
    audio.join();
    EXPECT_EQ (changes.count, 0); // nothing written off the message thread

    for (int i = 0; i < 200 && changes.count == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    EXPECT_EQ (changes.count, 1);
    EXPECT_TRUE (changes.onMessageThread);
    ASSERT_NE (state.triggerState.getLastPlayableItem(), nullptr);
    EXPECT_EQ (state.triggerState.getLastPlayableItem()->getPitches (true), (std::vector<int>{48 + 99 % 12, 60}));
    state.removeStateListener (&changes, state.triggerState);
}
