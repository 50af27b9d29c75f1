/*
 * Checks that a subscription lasts exactly as long as its handle, for button clicks, mouse events
 * and component moves. Each test first lets a handle go out of scope and shows that later events
 * no longer count, then deletes the source before the handle and resets the handle afterwards.
 */
#include "ui/shell/kit/ComponentSubscriptions.h"

#include <gtest/gtest.h>

#include <memory>

namespace harvex
{
namespace
{
    struct Clicks : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++count; }
        int count = 0;
    };

    struct Mice : juce::MouseListener, juce::ComponentListener
    {
        void componentMovedOrResized (juce::Component&, bool, bool) override { ++moves; }
        int moves = 0;
    };

    TEST (ComponentSubscriptionsTest, AButtonListenerLeavesWithItsHandleAndADeletedButtonIsLeftAlone)
    {
        Clicks clicks;
        auto button = std::make_unique<juce::TextButton> ("b");

        {
            auto handle = subscribe (*button, &clicks);
            button->triggerClick();
            // triggerClick() only posts a message, so the click is delivered while this loop runs.
            // It has to run inside the scope, before the handle goes.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        button->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (clicks.count, 1);

        auto handle = subscribe (*button, &clicks);
        button.reset();
        handle.reset(); // the button is gone: nothing to remove, nothing touched
        EXPECT_FALSE (handle.isActive());
    }

    TEST (ComponentSubscriptionsTest, ComponentListenersLeaveWithTheirHandlesAndDeletedSourcesAreLeftAlone)
    {
        Mice mice;
        juce::Component child;
        child.setBounds (0, 0, 10, 10);

        {
            auto m = subscribeMouse (child, &mice, false);
            auto c = subscribeMoves (child, &mice);
            child.setBounds (1, 1, 10, 10);
        }

        child.setBounds (2, 2, 10, 10);
        // The move to (1, 1) was counted under the handle; the one to (2, 2) came after it had
        // gone.
        EXPECT_EQ (mice.moves, 1);

        auto gone = std::make_unique<juce::Component>();
        auto m = subscribeMouse (*gone, &mice, false);
        auto c = subscribeMoves (*gone, &mice);
        gone.reset();
        m.reset();
        c.reset();
        EXPECT_FALSE (m.isActive() || c.isActive());
    }
} // namespace
} // namespace harvex
