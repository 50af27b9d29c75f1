/*
 * Runs the guided tour on a HarvexManager and checks when it appears, which controls close it and
 * where its links lead. Guides are built one after another on the same hub, so what one writes to
 * the setting decides whether the next opens by itself. Links are followed through a recording
 * launcher, so no program or browser starts. The last test compares the visible links before and
 * after the manual file exists, then paints the page and looks for its part names.
 */
#include "ui/shell/Guide.h"
#include "core/HarvexManager.h"
#include "core/settings/SettingsPaths.h"
#include "core/settings/SettingsTestSupport.h"
#include "support/ui/KitFixtures.h"

namespace harvex::test
{
namespace
{
    // Notes each request in place of carrying it out. Both methods return true, so the caller
    // takes the launch as having worked.
    struct RecordingLauncher : LinkLauncher
    {
        bool runProgram (const juce::StringArray& commandLine) override
        {
            // One launch becomes one entry, so size() counts launches. The path is expected as the
            // last argument, which is why the test compares the end of the entry.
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
        // Declared before the hub, so the home is in place when the hub is built and outlives it.
        TemporaryHome home;
        HarvexManager hub{nullptr};
        // Read from the hub at each call, so a change made by a guide shows up at once.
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
        EXPECT_EQ (guide.manualLink.getBounds(), juce::Rectangle<int> (316, 347, 500, 51));
        EXPECT_EQ (guide.exitButton.getBounds(), juce::Rectangle<int> (355, 600, 140, 30));
        EXPECT_EQ (guide.actionButton.getBounds(), juce::Rectangle<int> (510, 602, 100, 30));

        // Escape with a modifier is another key press: it is refused and the tour stays open.
        EXPECT_FALSE (
            guide.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_TRUE (guide.isVisible());
        EXPECT_TRUE (guide.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_FALSE (guide.isVisible());
        // A closed tour reports page -1, which keeps it apart from the first page, 0.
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

        // The setting is now off, so a new guide starts hidden and has no name until show() gives
        // it one.
        Guide guide (hub);
        guide.setBounds (0, 0, 1000, 700);
        EXPECT_FALSE (guide.isVisible());
        EXPECT_EQ (guide.getGuideName(), "");

        // Asking by name works with the setting off, and closing the tour again leaves it off.
        guide.show ("QuickTour2.0");
        EXPECT_TRUE (guide.isVisible());
        clickWithMouse (guide.actionButton); // "Close"
        EXPECT_FALSE (guide.isVisible());
        EXPECT_FALSE (setting());

        guide.show ("SomeOtherTour");
        EXPECT_FALSE (guide.isVisible()) << "an unknown walkthrough has no pages";
    }

    // The manual is the one file the settings program installs; a ".PDF" is not taken for a
    // document.
    TEST_F (GuideTest, LinksOpenTheirTargets)
    {
        Guide guide (hub);
        EXPECT_EQ (guide.manualLink.target, harvex_settings_data::getManualFile().getFileName());

        // TemporaryFile supplies an unused path, not a file, so a directory can be created under
        // that name.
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
        // The same button is asked again once the file exists, so the lookup has to happen in
        // openTarget() and not when the button is built.
        manual.openTarget();
        ASSERT_EQ (launcher.programs.size(), 1);
        EXPECT_TRUE (launcher.programs[0].endsWith (folder.getChildFile (manual.target).getFullPathName()));

        ASSERT_TRUE (folder.getChildFile ("Manual.PDF").replaceWithText ("pdf"));
        // The launcher is shared with the first button, so a count that stays at 1 means this one
        // added no launch.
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

        RecordingContext v ({0, 0, 500, 51});
        juce::Graphics gv (v);
        guide.manualLink.paintButton (gv, false, false);
        EXPECT_TRUE (v.allText().contains ("Manual"));
        EXPECT_EQ (guide.manualLink.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    }
} // namespace
} // namespace harvex::test

namespace harvex::test
{
namespace
{
    // The tour shows only links with somewhere to go: the user guide once it is installed, no web
    // address that does not exist; its page sketches the editor and names its five parts.
    TEST_F (GuideTest, TheTourLinksOnlyWhatExistsOverASketchOfTheEditor)
    {
        // Collects the targets of the visible link buttons among the direct children; a hidden
        // link counts as not offered.
        const auto listed = [] (Guide& guide)
        {
            juce::StringArray targets;
            for (auto* child : guide.getChildren())
                if (auto* link = dynamic_cast<GuideButton*> (child); link != nullptr && link->isVisible())
                    targets.add (link->target);
            return targets;
        };

        {
            Guide guide (hub);
            guide.setBounds (0, 0, 1000, 700);
            EXPECT_TRUE (listed (guide).isEmpty()) << "the user guide is not installed";
        }

        const auto manual =
            getInstalledDocumentsFolder().getChildFile (harvex_settings_data::getManualFile().getFileName());
        ASSERT_TRUE (manual.getParentDirectory().createDirectory());
        ASSERT_TRUE (manual.replaceWithText ("pdf"));
        // Built after the file is written. Comparing the whole array also rules out a second
        // visible link.
        Guide guide (hub);
        guide.setBounds (0, 0, 1000, 700);
        EXPECT_EQ (listed (guide), juce::StringArray (manual.getFileName()));

        RecordingContext r ({0, 0, 1000, 700});
        juce::Graphics g (r);
        guide.paint (g);
        const auto text = r.allText();
        for (const auto& part : getQuickTourParts())
            EXPECT_TRUE (text.contains (part.name)) << part.name;
        EXPECT_FALSE (text.contains (".example"));
    }
} // namespace
} // namespace harvex::test
