/*
 * Checks how a controller stacks collapsible panels, how a header click changes which one is open,
 * and who owns a panel's content. The controller reads each panel's isCollapsed flag when it lays
 * out, so a test that sets the flag by hand must cause a new layout. Header clicks go through the
 * controller, which closes the other panels and animates the change.
 */
#include "ui/builder/CollapsiblePanel.h"
#include "support/ui/KitFixtures.h"

namespace harvex::test
{
namespace
{
    class CollapsiblePanelTest : public KitTest
    {
    protected:
        // Appends three panels with content heights of 108, 72 and 288. The controller gets raw
        // pointers while the fixture keeps ownership, so both lists must be emptied before
        // building again.
        void build (std::vector<bool> collapsed)
        {
            const int heights[] = {108, 72, 288};
            for (size_t i = 0; i < 3; ++i)
            {
                panels.push_back (std::make_unique<CollapsiblePanel> (controller, "Panel " + juce::String ((int) i),
                                                                      collapsed[i], heights[i]));
                controller.addAndMakeVisible (*panels.back());
                controller.panels.push_back (panels.back().get());
            }
            controller.setSize (400, 400);
        }

        std::vector<juce::Rectangle<int>> bounds() const
        {
            std::vector<juce::Rectangle<int>> out;
            for (auto& p : panels)
                out.push_back (p->getBounds());
            return out;
        }

        // Declared before the panels, so it is destroyed after them and outlives its child
        // components.
        CollapsibleController controller;
        std::vector<std::unique_ptr<CollapsiblePanel>> panels;
    };

    using R = juce::Rectangle<int>;
} // namespace

TEST_F (CollapsiblePanelTest, TheOpenPanelTakesWhatIsLeftAndTheOthersTheirHeaders)
{
    struct Row
    {
        std::vector<bool> collapsed;
        std::vector<R> expected;
    };

    // A header is 30 high and the stack starts at y 16. The first open panel fits in full: 30 +
    // 108 = 138. The last would need 30 + 288 = 318 but gets 294.
    for (const auto& row : {Row{{false, true, true}, {R (0, 16, 400, 138), R (0, 154, 400, 30), R (0, 184, 400, 30)}},
                            Row{{true, true, false}, {R (0, 16, 400, 30), R (0, 46, 400, 30), R (0, 76, 400, 294)}},
                            Row{{true, true, true}, {R (0, 16, 400, 30), R (0, 46, 400, 30), R (0, 76, 400, 30)}}})
    {
        panels.clear();
        controller.panels.clear();
        build (row.collapsed);
        // Needed because setSize() does not lay out again when the size is unchanged, as on the
        // second and third pass.
        controller.resized();
        EXPECT_EQ (bounds(), row.expected);
    }

    // A controller too short for the open panel gives it no room, never a negative height.
    panels[0]->isCollapsed = false;
    controller.setSize (400, 40);
    EXPECT_EQ (bounds(), (std::vector<R>{R (0, 16, 400, 0), R (0, 16, 400, 30), R (0, 46, 400, 30)}));
    panels[0]->isCollapsed = true;
    controller.setSize (400, 400);

    // The tall content scrolls inside the room it gets.
    auto* content = new juce::Component();
    panels[2]->setContent (std::unique_ptr<juce::Component> (content));
    panels[2]->isCollapsed = false;
    controller.resized();
    // Of the 294 pixels the header takes 30, leaving 264 for a content of 288, so 24 pixels have
    // to be scrolled.
    EXPECT_EQ (panels[2]->viewport.getHeight(), 294 - 30);
    EXPECT_EQ (content->getHeight(), 288);
    EXPECT_TRUE (panels[2]->viewport.canScrollVertically());
}

TEST_F (CollapsiblePanelTest, AHeaderClickOpensItsPanelAloneAndClosesItAgain)
{
    build ({false, true, true});
    controller.resized();

    controller.onHeaderClicked (*panels[1]);
    EXPECT_TRUE (panels[0]->isCollapsed);
    EXPECT_FALSE (panels[1]->isCollapsed);
    EXPECT_TRUE (panels[2]->isCollapsed);
    // Reads the layout being aimed for, 30 + 72 = 102 high, so it need not wait for the panels to
    // stop moving.
    EXPECT_EQ (controller.getStackedBounds()[1], R (0, 46, 400, 102));

    panels[1]->headerButton.triggerClick();
    // The triggered click arrives as a message, so the loop has to run before the flags change.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (panels[0]->isCollapsed && panels[1]->isCollapsed && panels[2]->isCollapsed);
    // Finishes the animations at their final positions; otherwise bounds() could read a panel
    // halfway.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    EXPECT_EQ (bounds(), (std::vector<R>{R (0, 16, 400, 30), R (0, 46, 400, 30), R (0, 76, 400, 30)}));
}

TEST_F (CollapsiblePanelTest, ContentIsOwnedOnceAndNullChangesNothing)
{
    build ({false, true, true});
    controller.resized();
    // A SafePointer turns null when its component is deleted, which lets the test see the
    // replacement destroy the old content.
    juce::Component::SafePointer<juce::Component> first (new juce::Component());
    panels[0]->setContent (std::unique_ptr<juce::Component> (first.getComponent()));
    EXPECT_EQ (panels[0]->getContent(), first.getComponent());

    panels[0]->setContent (nullptr);
    EXPECT_EQ (panels[0]->getContent(), first.getComponent());

    panels[0]->setContent (std::make_unique<juce::Component>());
    EXPECT_EQ (first.getComponent(), nullptr) << "the previous content is deleted";
    // Alpha 0 hides the button's drawing but leaves it able to take clicks, unlike setVisible
    // (false).
    EXPECT_EQ (panels[0]->headerButton.getAlpha(), 0.0f);
    EXPECT_EQ (panels[0]->headerButton.getTooltip(), "Open/Close Panel");
}

} // namespace harvex::test
