#include "data/ExpressionLibrary.h"
#include "support/ui/BrowserViewFixtures.h"
#include "ui/menus/ExpressionModes.h"
#include "ui/menus/LiveSettingsPanel.h"
#include "ui/menus/LiveStatusPanel.h"

namespace harvex::test
{
namespace
{
    /** The header's two live panels side by side on the header's ground, as the editor places them. */
    struct LiveStrip : KitGround
    {
        explicit LiveStrip (HarvexManager& m)
            : status (m)
            , settings (m)
        {
            addAndMakeVisible (status);
            addAndMakeVisible (settings);
        }

        void resized() override
        {
            status.setBounds (4, 0, 390, 45);
            settings.setBounds (404, 0, 426, 45);
        }

        LiveStatusPanel status;
        LiveSettingsPanel settings;
    };

    using DisplayLivePanels = BrowserViewFixture<DisplayTest>;

    TEST_F (DisplayLivePanels, EachArticulationModeAndTheRecordingDim)
    {
        LiveStrip strip (hub);
        showOnDesktop (strip, 834, 45);
        hub.getAnalyser().getMidiNotesLabel().setText ("C E G");
        hub.getAnalyser().getMidiChordLabel().setText ("C maj");
        clock.advance (ControlPanel::pollIntervalMs);

        auto shoot = [&] (const juce::String& name)
        {
            pump (20);
            auto picture = snapshot (strip);
            writeScreenshot (picture, "live-panels-" + name);
            return picture;
        };

        auto& s = state;
        const auto off = shoot ("all-off");

        s.arpState.isArpOn = true;
        const auto arp = shoot ("arpeggio");
        EXPECT_TRUE (strip.settings.arpeggioBlock.isVisible());

        s.arpState.isArpOn = false;
        s.strumState.isStrumOn = true;
        s.displayState.selectedArticulationPanel = LiveSettingsPanel::strummingPanel;
        shoot ("strumming");

        s.strumState.isStrumOn = false;
        s.expressionState.expressionSetUuid = getFirstExpressionSetOfCategory (expressionModes::grooves);
        s.expressionState.isExpressionOn = true;
        shoot ("expressions-performances");

        s.expressionState.expressionSetUuid = getFirstExpressionSetOfCategory (expressionModes::phrases);
        shoot ("expressions-phrases");
        EXPECT_TRUE (strip.settings.expressionBlock.playModeSelector.isShowing());

        s.triggerState.scaleLock = true;
        s.voicingState.isVoicingPreviewOn = true;
        s.humanizeState.isHumanizeOn = true;
        const auto allOn = shoot ("all-features-on");
        // The one golden: every text fitted, the accent of the toggles that are on, the phrase layout.
        if (haveFonts())
            expectGoldenPicture (allOn, "live-panels");

        s.analyserState.isRecording = true;
        const auto recording = shoot ("recording");

        const auto brightness = [] (const juce::Image& image, juce::Rectangle<int> area)
        {
            float brightest = 0.0f;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    brightest = juce::jmax (brightest, image.getPixelAt (x, y).getBrightness());
            return brightest;
        };

        // The brightest text of a block: an articulation that is on lights its block, recording dims it again.
        const juce::Rectangle<int> articulationBlock (404 + 1, 22, 188, 19), humanizeBlock (404 + 365, 22, 60, 19);
        EXPECT_GT (brightness (arp, articulationBlock), brightness (off, articulationBlock) * 1.2f);
        EXPECT_LT (brightness (recording, humanizeBlock), brightness (allOn, humanizeBlock));
    }

    /** Moves the pointer, so its suite runs alone; puts it back off every window at the end. */
    class PointerDisplayLivePanels : public DisplayLivePanels
    {
    protected:
        void TearDown() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            juce::Desktop::setMousePosition ({4000, 4000});
            pump (10);
            DisplayLivePanels::TearDown();
        }
    };

    TEST_F (PointerDisplayLivePanels, SwitchingAFeatureOnUnderThePointerOpensItsMenuButOpeningTheEditorDoesNot)
    {
        LiveSettingsPanel panel (hub);
        showOnDesktop (panel, 426, 45);
        auto& humanizeBox = panel.humanizeBlock.profileSelector.display.comboBox;

        const auto over = panel.localPointToGlobal (juce::Point<int> (395, 30));
        juce::Desktop::setMousePosition (over);
        pump (20);
        ASSERT_TRUE (isMouseOverComponent (panel.humanizeBlock)) << "the pointer did not move";

        {
            // A panel built with the pointer already resting on a block drops nothing open.
            LiveSettingsPanel second (hub);
            second.setBounds (panel.getBounds());
            second.refresh();
            EXPECT_FALSE (second.humanizeBlock.profileSelector.display.comboBox.isPopupActive());
        }

        // The switch (from here or any view), then the panel's refresh: the menu opens at once.
        state.humanizeState.isHumanizeOn = true;
        panel.handleUpdateNowIfNeeded();
        EXPECT_TRUE (humanizeBox.isPopupActive());
        juce::PopupMenu::dismissAllActiveMenus();
        pump (20);

        // Elsewhere, switching a feature on opens nothing.
        juce::Desktop::setMousePosition (panel.localPointToGlobal (juce::Point<int> (100, 10)));
        pump (20);
        state.triggerState.scaleLock = true;
        panel.handleUpdateNowIfNeeded();
        EXPECT_FALSE (panel.keysLockBlock.modeSelector.display.comboBox.isPopupActive());
    }
} // namespace
} // namespace harvex::test
