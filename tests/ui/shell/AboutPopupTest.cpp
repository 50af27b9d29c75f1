/*
 * Checks the About box and the header through their bounds, painted text and input handlers.
 * Layout tests build a component straight on the hub and set its bounds by hand. Tests of page
 * switching, closing and links hand the box to a popup host, which owns it and counts the close
 * requests it receives. Those tests keep references into the box, so the host has to outlive them,
 * and a page is opened through its navigation entry before its links are clicked.
 */
#include "ui/shell/AboutPopup.h"
#include "ShellFixtures.h"
#include "core/HarvexManager.h"
#include "core/settings/SettingsPaths.h"
#include "ui/shell/Header.h"

namespace harvex::test
{
namespace
{
    class AboutPopupTest : public KitTest
    {
    protected:
        // GoogleTest builds the fixture anew for each test, so no state carries over. As a member
        // the hub also outlives the popups and hosts, which are locals of the test bodies.
        HarvexManager hub{nullptr};
    };

    // One object plays both roles, so a guide request from the box lands in guides while the
    // inherited counter shows whether the box also asked to close.
    struct GuideRecorder : TestPopupHost, GuideHost
    {
        void showGuide (const juce::String& name) override { guides.add (name); }
        juce::StringArray guides;
    };

    TEST_F (AboutPopupTest, LayoutAndVersion)
    {
        AboutPopup about (hub);
        about.setBounds (0, 0, 1000, 700);
        // The columns meet without a gap: the navigation runs from x = 180 to 360 and the pages
        // from 360 to 800, both from y = 170 to 470.
        EXPECT_EQ (about.navPanel.getBounds(), juce::Rectangle<int> (180, 170, 180, 300));
        EXPECT_EQ (about.creditsPage.getBounds(), juce::Rectangle<int> (360, 170, 440, 300));
        EXPECT_EQ (about.legalPage.getBounds(), juce::Rectangle<int> (360, 170, 440, 300));
        // With entries 50 high, y = 100 is the third place, which agrees with selectedPage 2 in
        // the next test.
        EXPECT_EQ (about.navPanel.legal.getBounds(), juce::Rectangle<int> (0, 100, 180, 50));
        EXPECT_EQ (about.helpPage.welcome.getBounds(), juce::Rectangle<int> (40, 20, 400, 50));
        EXPECT_EQ (about.helpPage.manual.getBounds(), juce::Rectangle<int> (40, 190, 400, 30));
        EXPECT_EQ (about.helpPage.videos.getBounds(), juce::Rectangle<int> (40, 220, 400, 30));
        EXPECT_EQ (about.helpPage.forum.getBounds(), juce::Rectangle<int> (40, 250, 400, 30));
        // In a page of 440 x 300 this leaves 30 at the left, top and right, and 10 at the bottom
        // (30 + 260 = 290).
        EXPECT_EQ (about.legalPage.textBox.getBounds(), juce::Rectangle<int> (30, 30, 380, 260));
        // Without an area the button cannot be clicked; the ways out tested below are a click
        // outside the frame and Escape.
        EXPECT_TRUE (about.closeButton.getBounds().isEmpty());

        EXPECT_EQ (getAboutVersionText (juce::AudioProcessor::wrapperType_VST3), "Harvex 2.2.0 VST3");
        // A wrapper type that has no label of its own falls back to "Unknown", and standalone is
        // such a case.
        EXPECT_EQ (getAboutVersionText (juce::AudioProcessor::wrapperType_Standalone), "Harvex 2.2.0 Unknown");

        // The context collects the text that paint draws, so these checks do not depend on pixels.
        RecordingContext r (about.getLocalBounds());
        juce::Graphics g (r);
        about.paint (g);
        EXPECT_TRUE (r.allText().contains ("About"));
        EXPECT_TRUE (r.allText().contains ("Harvex 2.2.0"));
    }

    TEST_F (AboutPopupTest, OpensOnCreditsAndTheEntriesSwitchPages)
    {
        TestPopupHost host;
        host.show (std::make_unique<AboutPopup> (hub));
        // The cast to a reference throws if the host holds another type, which ends the test
        // instead of going on with a null pointer.
        auto& about = dynamic_cast<AboutPopup&> (*host.shown);

        EXPECT_TRUE (about.creditsPage.isVisible());
        EXPECT_FALSE (about.helpPage.isVisible());
        EXPECT_FALSE (about.legalPage.isVisible());
        EXPECT_TRUE (about.navPanel.credits.getToggleState());

        clickWithMouse (about.navPanel.legal);
        EXPECT_TRUE (about.legalPage.isVisible());
        EXPECT_FALSE (about.creditsPage.isVisible());
        EXPECT_TRUE (about.navPanel.legal.getToggleState());
        EXPECT_FALSE (about.navPanel.credits.getToggleState());
        // A second click on the entry already chosen must neither deselect it nor change the page.
        clickWithMouse (about.navPanel.legal);
        EXPECT_EQ (about.selectedPage, 2);

        const auto& box = about.legalPage.textBox;
        EXPECT_TRUE (box.isReadOnly());
        EXPECT_FALSE (box.isCaretVisible());
        EXPECT_FALSE (box.isPopupMenuEnabled());
        EXPECT_TRUE (box.getText().startsWith ("VST PlugIn Technology by Steinberg Media Technologies.\n\n"));
        EXPECT_TRUE (box.getText().contains ("dawgdic"));
    }

    TEST_F (AboutPopupTest, ClicksOnTheFrameKeepItAndOutsideClose)
    {
        TestPopupHost host;
        host.show (std::make_unique<AboutPopup> (hub));
        auto& about = *host.shown;

        // The rows probe the frame's edges, which count as inside: x = 180 and 800 keep the box,
        // 179 and 801 close it; y = 500 keeps it, 501 closes it.
        struct Case
        {
            float x, y;
            bool closes;
        } cases[] = {{800, 300, false}, {180, 100, false}, {500, 500, false},
                     {801, 300, true},  {179, 300, true},  {500, 501, true}};

        for (const auto& c : cases)
        {
            // Each row compares with the count before its own click. The host merely counts and
            // keeps the box, so the rows after a close request can still click on it.
            const int before = host.closeRequests;
            about.mouseDown (mouseAt (about, {c.x, c.y}));
            EXPECT_EQ (host.closeRequests - before, c.closes ? 1 : 0) << c.x << ", " << c.y;
        }

        const int before = host.closeRequests;
        // Escape with Shift held is left unused. Of the two key presses just the plain one asks to
        // close, hence one request in total.
        EXPECT_FALSE (
            about.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_TRUE (about.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (host.closeRequests, before + 1);
    }

    // The help links: the tour goes to the main view's guide; the manual is the one file the
    // settings program installs.
    TEST_F (AboutPopupTest, HelpLinksShowTheTourAndNameTheInstalledManual)
    {
        GuideRecorder host;
        host.show (std::make_unique<AboutPopup> (hub));
        auto& about = dynamic_cast<AboutPopup&> (*host.shown);
        clickWithMouse (about.navPanel.help);
        clickWithMouse (about.helpPage.welcome);
        EXPECT_EQ (host.guides, juce::StringArray ("QuickTour2.0"));
        EXPECT_EQ (host.closeRequests, 0) << "the About box stays behind the guide";

        EXPECT_EQ (about.helpPage.manual.documentName, harvex_settings_data::getManualFile().getFileName());
        EXPECT_EQ (about.helpPage.manual.documentName, "QuindleWorks_Harvex2_Manual.pdf");
        EXPECT_TRUE (LinkLauncher::isPlainWebAddress (about.helpPage.forum.url));
        EXPECT_TRUE (LinkLauncher::isPlainWebAddress (about.helpPage.videos.url));
    }

    TEST_F (AboutPopupTest, HeaderPlacesItsChildren)
    {
        Header header (hub);
        // The header takes ownership of both panels, so plain components will do. They go in
        // before setBounds, so that the layout has something to place.
        header.setLivePanels (std::make_unique<juce::Component>(), std::make_unique<juce::Component>());
        header.setBounds (0, 5, 1000, 45);
        EXPECT_EQ (header.logoButton.getBounds(), juce::Rectangle<int> (8, 1, 110, 40));
        EXPECT_EQ (header.getLiveStatusPanel()->getBounds(), juce::Rectangle<int> (124, 0, 390, 45));
        // Gaps of 10 separate the parts: the status panel ends at 514, this one at 950, and the
        // settings button starts at 960.
        EXPECT_EQ (header.getLiveSettingsPanel()->getBounds(), juce::Rectangle<int> (524, 0, 426, 45));
        EXPECT_EQ (header.settingsButton.getBounds(), juce::Rectangle<int> (960, 6, 30, 30));
        EXPECT_EQ (header.settingsButton.getTooltip(), "Settings");
        // JUCE paints children in index order, so the last index is the front one.
        EXPECT_EQ (header.getIndexOfChildComponent (&header.settingsButton), header.getNumChildComponents() - 1)
            << "in front";

        // The settings button keeps 10 from the right edge (1160 + 30 = 1190 of 1200) while the
        // logo stays at the left.
        header.setBounds (0, 5, 1200, 45);
        EXPECT_EQ (header.settingsButton.getBounds(), juce::Rectangle<int> (1160, 6, 30, 30));
        EXPECT_EQ (header.logoButton.getBounds(), juce::Rectangle<int> (8, 1, 110, 40));
    }
} // namespace
} // namespace harvex::test
