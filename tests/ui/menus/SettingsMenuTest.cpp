/*
 * Checks the settings menu as a whole: the height and place of its rows, its three sections, the
 * search, and the rows that choose a folder. The selected section and the switches of the
 * expandable blocks live in the session state, so the tests write there and then read the layout
 * back from the menu. A search takes the place of the section view until it is given an empty
 * text. For the folder rows, recorders stand in for the program launcher and the folder dialog,
 * and a test hands the chosen folder to the menu itself. The menu then stores the path, updates
 * the row and tells its view.
 */
#include "ui/menus/SettingsMenu.h"

#include "ui/menus/Arpeggio.h"
#include "ui/menus/BindController.h"

#include "SideMenuFixtures.h"
#include "support/ui/RecordingContext.h"
#include "ui/menus/SettingsLocation.h"
#include "ui/resources/IconFont.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex::test
{
namespace
{
    using SettingsMenuTest = SideMenuFixture;

    // Writes the same property that a click on a section button writes, so the menu follows it in
    // the same way.
    void selectSection (HarvexState& state, int section)
    {
        state.displayState.selectedSideMenuPanel = section;
    }

    TEST_F (SettingsMenuTest, SectionHeightsWithEachBlockOnAndOff)
    {
        // The heights follow from 608 with each block closed. Opening expressions adds 195 - 20 =
        // 175 and gives 783, arpeggio adds 145 for 753 and strumming 65 for 673. With the three
        // open it is 608 + 385 = 993.
        struct Row
        {
            bool expressions, arpeggio, strumming;
            int playbackHeight;
        };

        // Closed blocks are 20 high; open, expressions 195, arpeggio 165 and strumming 85.
        const Row rows[] = {{false, false, false, 608},
                            {true, false, false, 783},
                            {false, true, false, 753},
                            {false, false, true, 673},
                            {true, true, true, 993}};

        for (const auto& row : rows)
        {
            state.expressionState.isExpressionOn = row.expressions;
            state.arpState.isArpOn = row.arpeggio;
            state.strumState.isStrumOn = row.strumming;

            selectSection (state, SettingsMenu::playbackSection);
            EXPECT_EQ (menu().getContentHeight(), row.playbackHeight)
                << row.expressions << row.arpeggio << row.strumming;

            // The other sections hold no block.
            selectSection (state, SettingsMenu::preferencesSection);
            // The block switches keep their values from above, so the same 551 and 262 in each
            // pass show that the blocks do not count here.
            EXPECT_EQ (menu().getContentHeight(), 551);
            selectSection (state, SettingsMenu::sessionSection);
            EXPECT_EQ (menu().getContentHeight(), 262);
        }
    }

    TEST_F (SettingsMenuTest, ABlockSwitchedOnElsewhereGrowsItsRowAndMovesTheRowsBelow)
    {
        menu().resized();
        const auto arpeggio = rowBounds ("Arpeggio"), strumming = rowBounds ("Strumming");
        const auto humanize = rowBounds ("Humanize"), above = rowBounds ("Expressions");
        EXPECT_EQ (arpeggio.getHeight(), 20);
        EXPECT_NE (dynamic_cast<Arpeggio*> (menu().findRowComponent ("Arpeggio")), nullptr);
        EXPECT_NE (dynamic_cast<BindController*> (menu().findRowComponent ("Binding")), nullptr);
        EXPECT_EQ (rowBounds ("Binding").getHeight(), 44);

        // As the header's live panel does it: straight into the state.
        state.arpState.isArpOn = true;
        // Opening takes the row from 20 to 165, so the rows below move down by 145 and the one
        // above stays.
        EXPECT_EQ (rowBounds ("Arpeggio"), arpeggio.withHeight (165));
        EXPECT_EQ (rowBounds ("Strumming"), strumming.translated (0, 145));
        EXPECT_EQ (rowBounds ("Humanize"), humanize.translated (0, 145));
        EXPECT_EQ (rowBounds ("Expressions"), above);
        EXPECT_EQ (menu().getHeight(), 608 + 145);

        // With another section shown the height still follows, and PLAYBACK shows it when chosen.
        selectSection (state, SettingsMenu::sessionSection);
        menu().resized();
        // Both changes happen while the rows are hidden. Back on PLAYBACK, arpeggio is 20 high
        // again and strumming 85, so Humanize sits 85 - 20 = 65 below its first place.
        state.arpState.isArpOn = false;
        state.strumState.isStrumOn = true;
        EXPECT_FALSE (rowShown ("Strumming"));
        selectSection (state, SettingsMenu::playbackSection);
        menu().resized();
        EXPECT_EQ (rowBounds ("Strumming").getHeight(), 85);
        EXPECT_EQ (rowBounds ("Humanize"), humanize.translated (0, 65));
    }

    TEST_F (SettingsMenuTest, SectionButtonsShowTheirSectionAndItsRows)
    {
        menu().resized();
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ (menu().getSectionButton (s).getBounds(), juce::Rectangle<int> (10 + 90 * (s - 1), 5, 80, 25));

        EXPECT_EQ (menu().getSectionButton (1).getButtonText(), "PLAYBACK");
        EXPECT_EQ (menu().getSectionButton (2).getTooltip(), "USER Settings");
        EXPECT_EQ (shownRowNames()[0], "Playback");
        EXPECT_EQ (rowBounds ("Playback"), juce::Rectangle<int> (10, 40, 260, 25));
        // 77 is the first row's top of 40 plus its height of 25 and a gap of 12.
        EXPECT_EQ (rowBounds ("Daw Sync"), juce::Rectangle<int> (10, 77, 260, 25));

        menu().getSectionButton (SettingsMenu::sessionSection).triggerClick();
        pump();
        EXPECT_EQ (state.displayState.selectedSideMenuPanel.get(), 3);
        EXPECT_EQ (shownRowNames(), juce::StringArray ({"Import", "Export", "Clear", "Sync", "MIDI Chord Markers",
                                                        "Export Full Pattern On Drag"}));
        EXPECT_EQ (menu().getHeight(), 262) << "the side menu gave the menu its new height";
        EXPECT_TRUE (menu().getSectionButton (3).getToggleState());
        EXPECT_FALSE (menu().getSectionButton (1).getToggleState());
        // The tolerance is needed because JUCE keeps a component's alpha in eight bits, so a half
        // reads back as a value close to 0.5.
        EXPECT_NEAR (menu().getSectionButton (3).getAlpha(), 1.0f, 0.01f);
        EXPECT_NEAR (menu().getSectionButton (1).getAlpha(), 0.5f, 0.01f);

        // A stored section outside 1 to 3: the buttons, none chosen, and no row.
        selectSection (state, 7);
        menu().resized();
        EXPECT_TRUE (shownRowNames().isEmpty());
        EXPECT_EQ (menu().getContentHeight(), 40);
        for (int s = 1; s <= 3; ++s)
        {
            EXPECT_TRUE (menu().getSectionButton (s).isVisible());
            EXPECT_FALSE (menu().getSectionButton (s).getToggleState());
            EXPECT_NEAR (menu().getSectionButton (s).getAlpha(), 0.5f, 0.01f);
        }
    }

    TEST_F (SettingsMenuTest, SearchMatchesRowNamesAcrossCaseAndSections)
    {
        // The text is matched as a part of the name, whatever its case. "sync" finds rows of two
        // sections, while "blink effect" finds none, because the space counts and blinkEffect has
        // no space.
        struct Row
        {
            const char* text;
            std::vector<const char*> rows;
        };

        const Row rows[] = {
            {"font", {"Font", "Font Size"}},
            {"FONT", {"Font", "Font Size"}},
            {"sync", {"Daw Sync", "Sync"}},
            {"blink", {"blinkEffect"}},
            {"effect", {"blinkEffect"}},
            {"blink effect", {}},
            {"zzz", {}},
        };

        for (const auto& row : rows)
        {
            menu().filterRows (row.text);

            juce::StringArray expected;
            for (auto* name : row.rows)
                expected.add (name);

            EXPECT_EQ (shownRowNames(), expected) << row.text;

            // Each row found adds its height and a gap of 12 to a base of 40. For "font" that is
            // 40 + 37 + 37 = 114.
            int height = 40;
            for (auto* r : menu().getFilteredRows())
                height += r->height + 12;
            EXPECT_EQ (menu().getContentHeight(), height) << row.text;
            EXPECT_FALSE (menu().getSectionButton (1).isVisible()) << row.text;
        }

        EXPECT_EQ (menu().getContentHeight(), 40) << "nothing found, nothing shown";

        menu().filterRows ("font");
        // With the section buttons hidden the rows begin at 5 and not at 40, and the second
        // follows at 5 + 25 + 12 = 42.
        EXPECT_EQ (rowBounds ("Font"), juce::Rectangle<int> (10, 5, 260, 25));
        EXPECT_EQ (rowBounds ("Font Size"), juce::Rectangle<int> (10, 42, 260, 25));

        // An empty text brings the selected section back.
        selectSection (state, SettingsMenu::preferencesSection);
        menu().filterRows ({});
        EXPECT_TRUE (menu().getSectionButton (1).isVisible());
        EXPECT_TRUE (rowShown ("Font"));
        EXPECT_FALSE (rowShown ("Sync"));
        EXPECT_EQ (menu().getContentHeight(), 551);
    }

    TEST_F (SettingsMenuTest, TheFullPatternSwitchIsShownAndFollowsTheState)
    {
        auto& toggle = menu().getExportPatternToggle();
        EXPECT_EQ (toggle.getButtonText(), "EXPORT FULL PATTERN ON DRAG (ARP. & EXP.)");
        EXPECT_FALSE (toggle.getToggleState());

        toggle.triggerClick();
        pump();
        EXPECT_TRUE (state.triggerState.exportFullPatternOnDrag.get());
        EXPECT_TRUE (toggle.getToggleState());

        state.triggerState.exportFullPatternOnDrag = false; // a cleared state, a sync
        EXPECT_FALSE (toggle.getToggleState());

        menu().filterRows ("pattern");
        EXPECT_TRUE (toggle.isVisible());
    }

    //==============================================================================
    struct RecordingLauncher : LinkLauncher
    {
        // Keeps the argument list as it was handed over and starts no process. Returning true
        // tells the caller that the start succeeded.
        bool runProgram (const juce::StringArray& commandLine) override
        {
            programs.push_back (commandLine);
            return true;
        }
        bool openInBrowser (const juce::URL&) override { return false; }
        std::vector<juce::StringArray> programs;
    };

    // Puts recorders in place of starting a program and opening a folder dialog, so a test can see
    // what was asked for without either of them appearing.
    class FolderRowTest : public SettingsMenuTest
    {
    protected:
        void SetUp() override
        {
            SettingsMenuTest::SetUp();
            menu().launcher = &launcher;
            // The function that would receive the result is dropped, so a chooser gives no answer
            // by itself. Tests play the answer by calling chordSetsFolderChosen or
            // soundsFolderChosen.
            menu().launchChooser = [this] (juce::FileChooser& chooser, std::function<void (const juce::FileChooser&)>)
            { launched.push_back (&chooser); };
        }

        // Writes the setting alone, so a test that looks at the row's text afterwards calls
        // refreshPath first.
        void storeSetsFolder (const juce::String& path) { hub.getSchema().setsFolderPath.setValue (hub, path, false); }

        static void writeXml (const juce::File& file, const char* text)
        {
            // Needed for a file in a subfolder, such as deeper/two.xml, whose folder does not
            // exist yet. A failed assertion below ends this helper and not the calling test.
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithText (text));
        }

        RecordingLauncher launcher;
        // These are plain addresses. A chooser is owned by its row and goes when the next one
        // replaces it, so older entries may be counted but not followed.
        std::vector<juce::FileChooser*> launched;
    };

    TEST_F (FolderRowTest, LayoutOfARowAsTheMenuPlacesIt)
    {
        selectSection (state, SettingsMenu::preferencesSection);
        menu().resized();
        auto& row = menu().getChordSetsLocation();

        EXPECT_EQ (row.getBounds().getWidth(), 260);
        EXPECT_EQ (row.getHeight(), 40);
        // The field and the buttons take the lower 20 of the row's 40. Of the width of 260 the
        // buttons take 20 each at the right, which leaves 220.
        EXPECT_EQ (row.pathField.getBounds(), juce::Rectangle<int> (0, 20, 220, 20));
        EXPECT_EQ (row.setButton.getBounds(), juce::Rectangle<int> (220, 20, 20, 20));
        EXPECT_EQ (row.openButton.getBounds(), juce::Rectangle<int> (240, 20, 20, 20));
        EXPECT_EQ (row.openButton.getTooltip(), "Open Source Folder");
        EXPECT_EQ (row.setButton.getTooltip(), "Set Source Folder");
        EXPECT_EQ (row.pathField.getTooltip(), "Chordsets folder");
        EXPECT_EQ (menu().getSoundsLocation().pathField.getTooltip(), "Sounds folder");
        EXPECT_FALSE (row.pathField.isEnabled());
        EXPECT_EQ (row.pathField.getText(), hub.getSchema().setsFolderPath.getValue (hub));

        // Narrower than its buttons: they share what there is and the field gets nothing.
        row.setSize (30, 10);
        // At a width of 30 the open button keeps its 20 at the right, the set button gets the
        // remaining 10 and the field nothing. With a height of 10 they start at the top.
        EXPECT_EQ (row.openButton.getBounds(), juce::Rectangle<int> (10, 0, 20, 10));
        EXPECT_EQ (row.setButton.getBounds(), juce::Rectangle<int> (0, 0, 10, 10));
        EXPECT_EQ (row.pathField.getWidth(), 0);
    }

    // A path too long for its field shows its end after an ellipsis, never a letter cut in half,
    // and the whole path is the field's tooltip; the two buttons show different icons.
    TEST_F (FolderRowTest, ALongPathShowsItsEndAfterAnEllipsisAndWhollyAsTooltip)
    {
        const auto font = getRegularFont (12.0f);
        const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
        const juce::String path ("/home/someone/Documents/Quindle Works/Harvex2/Sets");
        EXPECT_EQ (SettingsLocation::shortenPath (path, font, 1000.0f), path) << "fits: whole";
        const auto shortened = SettingsLocation::shortenPath (path, font, 120.0f);
        EXPECT_TRUE (shortened.startsWith (ellipsis)) << shortened;
        // The substring drops the ellipsis, which is one character, and what is left has to be a
        // true end of the path.
        EXPECT_TRUE (path.endsWith (shortened.substring (1))) << shortened;
        EXPECT_LE (font.getStringWidthFloat (shortened), 120.0f);
        // The shortened text is an ellipsis and n letters, so a substring of that length from the
        // end of the path holds n + 1 letters. With this one letter more the text has to be wider
        // than 120, which rules out cutting too much.
        EXPECT_GT (font.getStringWidthFloat (ellipsis + path.substring (path.length() - shortened.length())), 120.0f)
            << "as much of the end as fits";
        EXPECT_EQ (SettingsLocation::shortenPath (path, font, 2.0f), juce::String()) << "no room for anything";

        selectSection (state, SettingsMenu::preferencesSection);
        storeSetsFolder (home.folder.getChildFile ("a folder with a rather long name inside the home folder")
                             .getChildFile ("Sets")
                             .getFullPathName());
        auto& row = menu().getChordSetsLocation();
        row.refreshPath();
        menu().resized();
        row.setVisible (true);

        const auto runs = recordPaint (row).textRuns (true);
        // The field begins at 20, so a run below that height is the path and not the caption above
        // it.
        const auto drawn =
            std::find_if (runs.begin(), runs.end(), [] (const auto& r) { return r.bounds.getY() > 20.0f; });
        ASSERT_NE (drawn, runs.end());
        EXPECT_TRUE (drawn->text.startsWith (ellipsis)) << drawn->text;
        EXPECT_TRUE (drawn->text.endsWith ("Sets")) << drawn->text;
        EXPECT_FALSE (drawn->cut) << drawn->text;
        EXPECT_LE (drawn->box.getRight(), (float) row.pathField.getRight());

        // The pointer is the display's, which tests beside this one move: put it away first.
        const auto whole = row.pathField.getText();
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (
            row.localPointToGlobal (juce::Point<int> (row.pathField.getX(), row.getHeight() + 40)).toFloat());
        EXPECT_TRUE (row.getTooltip().isEmpty()) << "away from the field";
        // The row's tooltip depends on where the pointer is, so it is asked for once away from the
        // field and once at its centre.
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (
            row.localPointToGlobal (row.pathField.getBounds().getCentre()).toFloat());
        EXPECT_EQ (row.getTooltip(), "Chordsets folder: " + whole);

        EXPECT_NE (row.openButton.glyph, row.setButton.glyph);
        // Two different characters could still carry the same picture, so the glyphs behind them
        // are compared as well.
        EXPECT_NE (icons::getShippedGlyph (row.openButton.glyph[0]), icons::getShippedGlyph (row.setButton.glyph[0]))
            << "not two pictures of the same folder";
    }

    TEST_F (FolderRowTest, OpenStartsTheFileBrowserOnlyForAFolderThatExists)
    {
        auto& row = menu().getChordSetsLocation();
        // A shell would split this name at the space and the semicolon and could expand the tilde,
        // so it shows whether the path arrives whole.
        const auto folder = home.folder.getChildFile ("my sets; rm -rf ~");
        ASSERT_TRUE (folder.createDirectory());

        storeSetsFolder (folder.getFullPathName());
        row.openButton.triggerClick();
        pump();
        ASSERT_EQ (launcher.programs.size(), 1u);
        EXPECT_EQ (launcher.programs[0], juce::StringArray ("xdg-open", folder.getFullPathName()))
            << "the path is one argument, never a shell's text";

        const juce::String nothingToOpen[] = {"", "relative/sets", folder.getChildFile ("missing").getFullPathName(),
                                              home.folder.getChildFile ("a file").getFullPathName()};
        // The last path exists but is a plain file, so a check for existence alone would not be
        // enough.
        home.folder.getChildFile ("a file").replaceWithText ("x");

        for (const auto& path : nothingToOpen)
        {
            storeSetsFolder (path);
            menu().openFolder (row);
            EXPECT_EQ (launcher.programs.size(), 1u) << path;
        }
    }

    TEST_F (FolderRowTest, ChooseStartsAtTheStoredFolderAndANewChooserReplacesTheOld)
    {
        auto& row = menu().getSoundsLocation();
        const auto folder = home.folder.getChildFile ("Sounds");
        hub.getSchema().soundsFolderPath.setValue (hub, folder.getFullPathName(), false);

        row.setButton.triggerClick();
        pump();
        ASSERT_EQ (launched.size(), 1u);
        ASSERT_NE (row.chooser, nullptr);
        EXPECT_EQ (launched[0], row.chooser.get());
        EXPECT_EQ (row.chooser->getResult(), juce::File()) << "nothing chosen yet";

        menu().chooseFolder (row);
        // The row still holds the first chooser here. Asking again puts a new one in its place,
        // and the newest address has to be the one the row holds.
        ASSERT_EQ (launched.size(), 2u);
        EXPECT_EQ (launched[1], row.chooser.get());

        // A stored text that is not a full path makes no file: the chooser starts nowhere in particular.
        hub.getSchema().soundsFolderPath.setValue (hub, "Sounds", false);
        menu().chooseFolder (row);
        EXPECT_EQ (launched.size(), 3u);

        // Cancelling: the chooser goes, nothing is written, nothing is told.
        const auto before = hub.getSchema().soundsFolderPath.getValue (hub);
        const auto notes = hub.getPendingNotifications().size();
        // An empty file stands for a cancelled dialog. The value that must survive is the relative
        // text stored just before.
        menu().soundsFolderChosen ({});
        EXPECT_EQ (row.chooser, nullptr);
        EXPECT_EQ (hub.getSchema().soundsFolderPath.getValue (hub), before);
        EXPECT_EQ (hub.getPendingNotifications().size(), notes);
        EXPECT_EQ (view->soundsFolderChanges, 0);
    }

    TEST_F (FolderRowTest, AChosenSetsFolderIsStoredShownCountedAndReloaded)
    {
        const auto folder = home.folder.getChildFile ("New Sets");
        // One session and two chordsets are to be counted. As one chordset lies in a subfolder,
        // the search has to go deeper than the folder itself, and notes.txt is left out.
        writeXml (folder.getChildFile ("session.xml"), "<Harvex version=\"2.2.0\"/>");
        writeXml (folder.getChildFile ("one.xml"),
                  "<CHORDSET version=\"2\" uuid=\"5b1c0e0e8b7a4a4fb2a3c4d5e6f70812\"/>");
        writeXml (folder.getChildFile ("deeper/two.xml"), "<CHORDSET name=\"old\"/>");
        writeXml (folder.getChildFile ("notes.txt"), "not a set");

        auto& row = menu().getChordSetsLocation();
        // Opens a chooser first, so that the null pointer below shows that the choice dropped it.
        menu().chooseFolder (row);
        menu().chordSetsFolderChosen (folder);

        EXPECT_EQ (row.chooser, nullptr);
        EXPECT_EQ (hub.getSchema().setsFolderPath.getValue (hub), folder.getFullPathName());
        EXPECT_EQ (row.pathField.getText(), folder.getFullPathName());
        EXPECT_EQ (view->chordSetsFolderChanges, 1);

        juce::StringArray texts;
        for (const auto& n : hub.getPendingNotifications())
            texts.add (n.text);
        EXPECT_TRUE (texts.contains ("1 session files found.")) << texts.joinIntoString (" | ");
        EXPECT_TRUE (texts.contains ("2 chordset files found.")) << texts.joinIntoString (" | ");
        EXPECT_EQ (hub.getSetsFolder(), folder);

        // Cancelling the next choice keeps all of it.
        menu().chordSetsFolderChosen ({});
        EXPECT_EQ (hub.getSchema().setsFolderPath.getValue (hub), folder.getFullPathName());
        EXPECT_EQ (view->chordSetsFolderChanges, 1);
    }

    TEST_F (FolderRowTest, AChosenSoundsFolderWithoutSamplesIsStoredAndRescanned)
    {
        const auto folder = home.folder.getChildFile ("Empty Sounds");
        ASSERT_TRUE (folder.createDirectory());

        // Taken before the choice, since notes may already be waiting, so the later check is about
        // growth and not about an exact number.
        const auto notes = hub.getPendingNotifications().size();
        menu().soundsFolderChosen (folder);

        EXPECT_EQ (hub.getSchema().soundsFolderPath.getValue (hub), folder.getFullPathName());
        EXPECT_EQ (menu().getSoundsLocation().pathField.getText(), folder.getFullPathName());
        EXPECT_GT (hub.getPendingNotifications().size(), notes) << "the scan reports what it found";
        EXPECT_EQ (view->soundsFolderChanges, 1);
    }

} // namespace
} // namespace harvex::test
