/*
 * Builds a header on a bare hub and checks that both live panels sit in their places and that one
 * of them follows a state change.
 */
#include "core/HarvexManager.h"
#include "support/ui/KitFixtures.h"
#include "ui/menus/LiveSettingsPanel.h"
#include "ui/menus/LiveStatusPanel.h"
#include "ui/shell/Header.h"

namespace harvex::test
{
namespace
{
    using HeaderLivePanelsTest = KitTest;

    TEST_F (HeaderLivePanelsTest, TheHeaderBuildsBothLivePanelsInTheirPlacesBehindTheSettingsButton)
    {
        HarvexManager hub{nullptr};
        Header header (hub);
        header.setBounds (0, 5, 1000, 45);

        auto* status = dynamic_cast<LiveStatusPanel*> (header.getLiveStatusPanel());
        auto* settings = dynamic_cast<LiveSettingsPanel*> (header.getLiveSettingsPanel());
        ASSERT_NE (status, nullptr);
        ASSERT_NE (settings, nullptr);
        EXPECT_TRUE (status->isVisible() && settings->isVisible());
        // Bounds are relative to the header, so its own y of 5 does not appear. The first panel
        // ends at 124 + 390 = 514, which leaves a gap of 10 before the second.
        EXPECT_EQ (status->getBounds(), juce::Rectangle<int> (124, 0, 390, 45));
        EXPECT_EQ (settings->getBounds(), juce::Rectangle<int> (524, 0, 426, 45));
        // The last child is drawn in front, so the button stays above the panels.
        EXPECT_EQ (header.getIndexOfChildComponent (&header.settingsButton), header.getNumChildComponents() - 1);

        // The header's panel follows the state like any other view of it.
        hub.getState().humanizeState.isHumanizeOn = true;
        // Runs the loop briefly so that an update posted as a message can reach the toggle.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        EXPECT_TRUE (settings->humanizeToggle.getToggleState());
    }
} // namespace
} // namespace harvex::test
