#include "ui/shell/Guide.h"
#include "core/HarvexManager.h"
#include "core/settings/SettingsPaths.h"
#include "core/settings/SettingsTestSupport.h"
#include "support/ui/KitFixtures.h"

namespace harvex::test
{
namespace
{
    struct RecordingLauncher : LinkLauncher
    {
        bool runProgram (const juce::StringArray& commandLine) override
        {
            programs.add (commandLine.joinIntoString ("|"));
            return true;
        }
        bool openInBrowser (const juce::URL& address) override
        {
            addresses.add (address.toString (true));
            return true;
        }
        juce::StringArray programs, addresses;
    };

    class GuideTest : public KitTest
    {
    protected:
        TemporaryHome home;
        HarvexManager hub{nullptr};
        bool setting() { return hub.getSchema().guide.getValue (hub); }
    };

    TEST_F (GuideTest, WithTheSettingOnTheTourOpensAndEscapeClosesIt)
    {
        ASSERT_TRUE (setting());
        Guide guide (hub);
        guide.setBounds (0, 0, 1000, 700);

        EXPECT_TRUE (guide.isVisible());
        EXPECT_TRUE (guide.isAlwaysOnTop());
        EXPECT_TRUE (guide.isOpaque());
        EXPECT_EQ (guide.getGuideName(), "QuickTour2.0");
        EXPECT_EQ (guide.getPageIndex(), 0);
        EXPECT_EQ (guide.actionButton.getButtonText(), "Close");
        EXPECT_EQ (guide.exitButton.getButtonText(), "Don't show again");
        EXPECT_FALSE (guide.prevButton.isVisible());
        for (auto* link : {&guide.videoLink, &guide.communityLink, &guide.manualLink, &guide.shopLink})
            EXPECT_TRUE (link->isVisible()) << link->title;

        EXPECT_EQ (guide.videoLink.getBounds(), juce::Rectangle<int> (316, 266, 500, 51));
        EXPECT_EQ (guide.communityLink.getBounds(), juce::Rectangle<int> (316, 347, 500, 51));
        EXPECT_EQ (guide.manualLink.getBounds(), juce::Rectangle<int> (316, 428, 500, 51));
        EXPECT_EQ (guide.shopLink.getBounds(), juce::Rectangle<int> (429, 526, 140, 36));
        EXPECT_EQ (guide.exitButton.getBounds(), juce::Rectangle<int> (355, 600, 140, 30));
        EXPECT_EQ (guide.actionButton.getBounds(), juce::Rectangle<int> (510, 602, 100, 30));

        EXPECT_FALSE (
            guide.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_TRUE (guide.isVisible());
        EXPECT_TRUE (guide.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_FALSE (guide.isVisible());
        EXPECT_EQ (guide.getPageIndex(), -1);
        EXPECT_TRUE (setting()) << "Escape only closes";

        Guide next (hub);
        EXPECT_TRUE (next.isVisible()) << "the next editor shows it again";
    }

    TEST_F (GuideTest, DontShowAgainTurnsTheSettingOffButTheTourCanStillBeAskedFor)
    {
        {
            Guide guide (hub);
            guide.setBounds (0, 0, 1000, 700);
            clickWithMouse (guide.exitButton);
            EXPECT_FALSE (guide.isVisible());
            EXPECT_FALSE (setting());
        }

        Guide guide (hub);
        guide.setBounds (0, 0, 1000, 700);
        EXPECT_FALSE (guide.isVisible());
        EXPECT_EQ (guide.getGuideName(), "");

        guide.show ("QuickTour2.0");
        EXPECT_TRUE (guide.isVisible());
        clickWithMouse (guide.actionButton); // "Close"
        EXPECT_FALSE (guide.isVisible());
        EXPECT_FALSE (setting());

        guide.show ("SomeOtherTour");
        EXPECT_FALSE (guide.isVisible()) << "an unknown walkthrough has no pages";
    }

    // The manual is the one file the settings program installs; a ".PDF" is not taken for a
    // document; the shop is an invisible area that opens its page.
    TEST_F (GuideTest, LinksOpenTheirTargets)
    {
        Guide guide (hub);
        EXPECT_EQ (guide.manualLink.target, harvex_settings_data::getManualFile().getFileName());

        const juce::TemporaryFile folderFile;
        const auto folder = folderFile.getFile();
        ASSERT_TRUE (folder.createDirectory());
        RecordingLauncher launcher;

        GuideButton manual ("Manual", guide.manualLink.target, 0);
        manual.launcher = &launcher;
        manual.documentsFolder = folder;
        manual.openTarget();
        EXPECT_TRUE (launcher.programs.isEmpty()) << "not installed: nothing";

        ASSERT_TRUE (folder.getChildFile (manual.target).replaceWithText ("pdf"));
        manual.openTarget();
        ASSERT_EQ (launcher.programs.size(), 1);
        EXPECT_TRUE (launcher.programs[0].endsWith (folder.getChildFile (manual.target).getFullPathName()));

        ASSERT_TRUE (folder.getChildFile ("Manual.PDF").replaceWithText ("pdf"));
        GuideButton capitals ("Manual", "Manual.PDF", 0);
        capitals.launcher = &launcher;
        capitals.documentsFolder = folder;
        capitals.openTarget();
        EXPECT_EQ (launcher.programs.size(), 1) << "a capital extension is no document";
        EXPECT_TRUE (launcher.addresses.isEmpty()) << "and no plain web address either";

        GuideButton escape ("Manual", "../secret.pdf", 0);
        escape.launcher = &launcher;
        escape.documentsFolder = folder;
        escape.openTarget();
        EXPECT_EQ (launcher.programs.size(), 1) << "a name that leaves the folder opens nothing";

        guide.shopLink.launcher = &launcher;
        guide.shopLink.openTarget();
        EXPECT_EQ (launcher.addresses, juce::StringArray (Guide::shopUrl));
        EXPECT_EQ (guide.shopLink.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

        RecordingContext r ({0, 0, 140, 36});
        juce::Graphics g (r);
        guide.shopLink.paintButton (g, false, false);
        EXPECT_TRUE (r.operations.empty()) << "the shop area draws nothing";

        RecordingContext v ({0, 0, 500, 51});
        juce::Graphics gv (v);
        guide.videoLink.paintButton (gv, false, false);
        EXPECT_TRUE (v.allText().contains ("Video Tutorials"));
    }
} // namespace
} // namespace harvex::test
