/*
 * Exercises the navigation bar, the set pickers, the five pages and the view that holds them by
 * operating the real components and reading back the shared state. The fixture points the sets
 * folder into the test's home folder, and user sets come from real files followed by a reload.
 * Combo box choices are sent synchronously and can be checked on the next line, while triggerClick
 * and the model's messages travel over the message loop and need pump() first. Where a test sets
 * page and set through the model, the page comes first. Choosers, confirmations and program
 * launches are replaced through hooks on the components, so the tests decide when a user would
 * have answered.
 */
#include "data/ChordSetTables.h"
#include "support/ui/BrowserViewFixtures.h"
#include "theory/MusicDatabase.h"
#include "ui/browser/GrandBrowser.h"
#include "ui/browser/ResultList.h"
#include "ui/browser/UserChordSetFiles.h"
#include "ui/shell/kit/Palette.h"
#include "ui/shell/kit/PopupLinks.h"

namespace harvex::test
{
namespace
{
    const char* const setUuid = "0f8e3b6a-51c2-4d7e-9a10-3c4b5d6e7f80";

    // A small set file with two chords, C major (60, 64, 67) and A minor (57, 60, 64). It carries
    // no name, so the names the tests expect, such as "Keys1", come from the file.
    juce::String version2 (const juce::String& uuid)
    {
        return "<CHORDSET version=\"2\" uuid=\"" + uuid +
               "\"><CHORD><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/><NOTE MIDI=\"67\"/></CHORD>"
               "<CHORD><NOTE MIDI=\"57\"/><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/></CHORD></CHORDSET>";
    }

    /** Counts the browser model's page announcements, which arrive on the message loop. */
    struct TabMessages : juce::ActionListener
    {
        // Other messages of the model add 0, so the count stands for page changes alone.
        void actionListenerCallback (const juce::String& m) override { count += m == "SelectedBrowserTab" ? 1 : 0; }
        int count = 0;
    };

    // Walks the menu without entering submenus: a folder of sets counts as one entry under its own
    // name, and its sets do not appear. Separators and section headers are left out, so the result
    // can be compared with a plain list of entries.
    std::vector<juce::String> topLevelTexts (juce::PopupMenu& menu)
    {
        std::vector<juce::String> texts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator && ! it.getItem().isSectionHeader)
                texts.push_back (it.getItem().text);
        return texts;
    }

    // Searches submenus too and returns the first item with the id, or null. The pointer leads
    // into the menu itself, so look the item up again after the menu has been rebuilt instead of
    // keeping it.
    juce::PopupMenu::Item* findItem (juce::PopupMenu& menu, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID == id)
                return &it.getItem();
        return nullptr;
    }

    class BrowserPages : public BrowserViewFixture<KitTest>
    {
    protected:
        void SetUp() override
        {
            BrowserViewFixture<KitTest>::SetUp();
            // The setting has to come before the reload, since the reload reads the user sets from
            // this folder. The folder itself is not created here; addUserSet does that with the
            // first file.
            hub.getSchema().setsFolderPath.setValue (hub, sets.getFullPathName(), false);
            hub.reloadChordSets();
        }

        GrandBrowserModel& browser() { return models.getBrowserModel(); }

        // The first entry of the song table, or null when the table is empty, so begin() is not
        // dereferenced on an empty one. Tests use it where any song set will do.
        ChordSetPtr firstSong() const
        {
            const auto& songs = ChordSetTables::get().songSets;
            return songs.empty() ? nullptr : songs.begin()->second;
        }

        /** A user set file, loaded; returns its set. */
        ChordSetPtr addUserSet (const juce::String& relative, const juce::String& uuid = juce::Uuid().toDashedString())
        {
            // The path may name subfolders, as "Jazz/Bop/Pads.xml" does. Creating the parent makes
            // them, and the sets folder with them.
            const auto file = sets.getChildFile (relative);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (version2 (uuid));
            hub.reloadChordSets();
            const auto& tables = ChordSetTables::get();
            // Found by uuid, since that is what was just written into the file. The uuid table
            // gives the key into userSets, and a file that did not load as a set gives null. The
            // default argument makes a new uuid on every call, so two files added without one
            // count as different sets.
            const auto it = tables.userSetsByUuid.find (juce::Uuid (uuid.removeCharacters ("-")));
            return it == tables.userSetsByUuid.end() ? nullptr : tables.userSets.at (it->second);
        }

        // Writes a file outside the sets folder, as a user would pick one for import, so an import
        // has to copy it to make it a user set.
        juce::File source (const juce::String& name, const juce::String& text)
        {
            const auto file = downloads.getChildFile (name);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
            return file;
        }

        // The texts alone, so a test can count the messages or search them for a file name.
        juce::StringArray notifications() const
        {
            juce::StringArray texts;
            for (const auto& n : hub.getPendingNotifications())
                texts.add (n.text);
            return texts;
        }

        // These are paths only; the folders come into being when a test writes its first file
        // there.
        juce::File sets{home.folder.getChildFile ("My Sets")};
        juce::File downloads{home.folder.getChildFile ("Downloads")};
    };

    //==============================================================================
    TEST_F (BrowserPages, NavBarShrinksTheRightmostPickersFirst)
    {
        BrowserNavBar bar (hub);
        const std::vector<juce::Component*> children{&bar.detectButton, &bar.scalesButton, &bar.songSetSelector,
                                                     &bar.artistSetSelector, &bar.userSetSelector};
        // The children end 54 pixels before the bar's right edge. At width 1000 that is 946: the
        // buttons and the first two pickers get their full widths with gaps of 10, and the user
        // picker gets 946 - 764 = 182. At 300 the edge is 246, so the scales button keeps 246 -
        // 234 = 12 and the pickers get nothing. At 100 the edge lies left of the start at 124, and
        // every width is 0 instead of negative.
        const std::pair<int, std::vector<juce::Rectangle<int>>> cases[] = {
            {1000, {{124, 0, 100, 26}, {234, 0, 100, 26}, {344, 0, 200, 26}, {554, 0, 200, 26}, {764, 0, 182, 26}}},
            {300, {{124, 0, 100, 26}, {234, 0, 12, 26}, {246, 0, 0, 26}, {246, 0, 0, 26}, {246, 0, 0, 26}}},
            {100, {{124, 0, 0, 26}, {124, 0, 0, 26}, {124, 0, 0, 26}, {124, 0, 0, 26}, {124, 0, 0, 26}}}};

        for (const auto& [width, expected] : cases)
        {
            bar.setBounds (0, 1, width, 26);
            // Bounds are relative to the bar, so the expected y is 0 although the bar itself sits
            // at y 1.
            for (size_t i = 0; i < children.size(); ++i)
                EXPECT_EQ (children[i]->getBounds(), expected[i]) << "width " << width << " child " << i;
        }

        EXPECT_EQ (bar.detectButton.getButtonText(), "DETECT");
        EXPECT_EQ (bar.scalesButton.getTooltip(), "Go TO Scales Screen");
        EXPECT_EQ (bar.songSetSelector.display.comboBox.getTextWhenNothingSelected(), "Songs");
        EXPECT_EQ (bar.userSetSelector.nextButton.getTooltip(), "Next user chord set");
    }

    TEST_F (BrowserPages, PageButtonsAndSetPickersSwitchThePageAndTheSet)
    {
        BrowserNavBar bar (hub);
        TabMessages messages;
        browser().addActionListener (&messages);

        // DETECT on the detect page does nothing.
        bar.detectButton.triggerClick();
        // triggerClick only posts the click. Without running the loop the count would be 0 whether
        // or not the button did something.
        pump();
        EXPECT_EQ (messages.count, 0);
        EXPECT_TRUE (bar.detectButton.getToggleState());

        // SCALES clears the detection results, also when it is on the scales page already.
        hub.getAnalyse().setItems ({std::make_shared<RecordedItem> (chord ("C maj"))}, true, false);
        // Makes sure there is something to clear; otherwise the check for empty results after the
        // click would prove nothing.
        ASSERT_FALSE (hub.getAnalyse().getResults().empty());
        bar.scalesButton.triggerClick();
        pump();
        EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "scales");
        EXPECT_TRUE (hub.getAnalyse().getResults().empty());
        // One message in all: the click on DETECT announced no page, the click on SCALES announced
        // one.
        EXPECT_EQ (messages.count, 1);

        // A song set: the page switches first, then the set; refresh shows it in its picker only.
        const auto song = firstSong();
        ASSERT_NE (song, nullptr);
        // The picker's item ids are the sets' index values, which is why the id chosen here can be
        // compared with the set directly below.
        bar.songSetSelector.display.comboBox.setSelectedId (song->index, juce::sendNotificationSync);
        EXPECT_EQ (bar.lastSelectedId, song->index);
        EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "song");
        EXPECT_EQ (state.browserState.chordSetUUID.get(), song->uuid);

        bar.refresh();
        EXPECT_EQ (bar.songSetSelector.getSelectedId(), song->index);
        // Id 0 is a combo box with nothing selected. The pickers of the other set pages have to be
        // emptied, or two sets would seem to be current at once.
        EXPECT_EQ (bar.artistSetSelector.getSelectedId(), 0);
        EXPECT_EQ (bar.userSetSelector.getSelectedId(), 0);
        EXPECT_FALSE (bar.detectButton.getToggleState());
        EXPECT_FALSE (bar.scalesButton.getToggleState());

        // Export and Delete only on the user page.
        auto& userMenu = *bar.userSetSelector.display.comboBox.getRootMenu();
        // The song page is current here, so the user picker has no set of its own that the two
        // commands could act on.
        EXPECT_FALSE (findItem (userMenu, UserSetSelector::exportId)->isEnabled);
        EXPECT_FALSE (findItem (userMenu, UserSetSelector::deleteId)->isEnabled);
        const auto mine = addUserSet ("Mine.xml");
        ASSERT_NE (mine, nullptr);
        // The picker built its menu before Mine.xml existed, so it needs rebuilding to offer the
        // new set. userMenu still refers to the combo box's own menu and shows the new items.
        bar.userSetSelector.rebuildMenu();
        browser().setBrowserTab (BrowserPage::user);
        browser().setChordSetUuid (mine->uuid);
        bar.refresh();
        EXPECT_EQ (bar.userSetSelector.getSelectedId(), mine->index);
        EXPECT_TRUE (findItem (userMenu, UserSetSelector::exportId)->isEnabled);
        EXPECT_TRUE (findItem (userMenu, UserSetSelector::deleteId)->isEnabled);

        // The model holds a pointer to a local of this test and lives on after it, so the listener
        // has to be taken off before the scope ends.
        browser().removeActionListener (&messages);
    }

    TEST_F (BrowserPages, ASetPageWithoutItsSetFallsBackToDetect)
    {
        BrowserNavBar bar (hub);
        for (const auto* tab : {"song", "artist", "user"})
        {
            // Written straight into the state, past the model, so the fallback seen below is the
            // work of refresh(). A default juce::Uuid is a new random value, not the null one, so
            // this is the case of a set that cannot be found. Both values are set again in each
            // round because refresh() moves the tab to "detect".
            state.browserState.selectedBrowserTab = tab;
            state.browserState.chordSetUUID = juce::Uuid(); // no set has it
            bar.refresh();
            EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "detect") << tab;
        }
    }

    TEST_F (BrowserPages, SongAndArtistMenusInNaturalOrderWithCommunityLast)
    {
        SongSetSelector songs;
        const auto texts = topLevelTexts (*songs.display.comboBox.getRootMenu());
        ASSERT_FALSE (texts.empty());
        // Natural order compares runs of digits as numbers, so "Top 2" comes before "Top 10".
        // Equal neighbours are allowed, as two sets may share a name.
        for (size_t i = 1; i < texts.size(); ++i)
            EXPECT_LE (texts[i - 1].compareNatural (texts[i]), 0) << texts[i - 1] << " / " << texts[i];

        // Every song set is reachable under its own id and name.
        for (const auto& [id, set] : ChordSetTables::get().songSets)
        {
            // The search goes through submenus, so it does not matter at which level the menu
            // places a set.
            auto* item = findItem (*songs.display.comboBox.getRootMenu(), id);
            ASSERT_NE (item, nullptr) << set->name;
            EXPECT_EQ (item->text, set->name);
        }

        ArtistSetSelector artists;
        // Whether the tables hold community sets decides what is expected below: with at least
        // one, the community entry must come last; with none, the last entry must be something
        // else.
        bool hasCommunity = false;
        for (const auto& [id, set] : ChordSetTables::get().artistSets)
            hasCommunity = hasCommunity || set->type == "community";
        const auto artistTexts = topLevelTexts (*artists.display.comboBox.getRootMenu());
        ASSERT_FALSE (artistTexts.empty());
        EXPECT_EQ (artistTexts.back() == "{Harvex}Community", hasCommunity);
        // The entry must appear with its prefix and not a second time as a plain folder name.
        EXPECT_EQ (std::count (artistTexts.begin(), artistTexts.end(), "Community"), 0);
    }

    //==============================================================================
    TEST_F (BrowserPages, UserMenuListsSetsStatesAndFoldersWithCommandsDisabledWithoutASelection)
    {
        // Added with 10 before 2, and plain text order would also put 10 first, so the expected
        // list holds only if the picker sorts by number.
        addUserSet ("Top 10.xml");
        addUserSet ("Top 2.xml");
        addUserSet ("Jazz/Bop/Pads.xml");
        // Three files that are no chord sets: a saved state, which gets an entry of its own kind,
        // and a broken and a foreign XML file, neither of which may appear in the menu.
        sets.getChildFile ("Session.xml").replaceWithText ("<Harvex version=\"2.2.0\"/>");
        sets.getChildFile ("Broken.xml").replaceWithText ("<CHORDSET");
        sets.getChildFile ("Picture.xml").replaceWithText ("<svg/>");

        UserSetSelector picker (&hub);
        auto& menu = *picker.display.comboBox.getRootMenu();
        const auto texts = topLevelTexts (menu);
        // The order is commands, folders, states, then sets. A nested folder is one entry with its
        // relative path, "Jazz/Bop", not a menu inside a menu. The state's name follows a
        // character from Unicode's private use area, which is built from its number.
        const std::vector<juce::String> expected{"Import Chord Set(s)",
                                                 "Open Folder",
                                                 "Refresh List",
                                                 "Export Chord Set",
                                                 "Delete Chord Set",
                                                 "Jazz/Bop",
                                                 juce::String ("{light(") + juce::String::charToString (0xF8A0) +
                                                     ")}Session",
                                                 "Top 2",
                                                 "Top 10"};
        EXPECT_EQ (texts, expected);
        EXPECT_FALSE (findItem (menu, UserSetSelector::exportId)->isEnabled);
        EXPECT_FALSE (findItem (menu, UserSetSelector::deleteId)->isEnabled);

        // The state file loads as a state, with id -1 and no command.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text.endsWith ("Session"))
            {
                // The id matches no set, so choosing the entry cannot be taken for choosing one;
                // the entry's own action does the loading. The comparison above has already
                // established that the entry is there.
                EXPECT_EQ (it.getItem().itemID, -1);
                EXPECT_TRUE (it.getItem().action != nullptr);
            }
    }

    // A set a save of the progression wrote shows the save's and the pattern's names, not its file's.
    TEST_F (BrowserPages, AUserSetSavedFromAPatternShowsItsNameNotItsFile)
    {
        struct Case
        {
            const char *file, *title;
        };
        // The title is split only if the file lies in a folder of the same name and continues with
        // a dash, a number, a dash and some text. "Walk Set/Walk Set-12-Verse-B" drops the 12 and
        // keeps the later dash: "Walk Set: Verse-B". With x in place of the number, with nothing
        // after the last dash, in another folder or at the top level, the file name stays as it
        // is.
        for (const auto& c : {Case{"Walk Set/Walk Set-1-Pattern 1.xml", "Walk Set: Pattern 1"},
                              Case{"Walk Set/Walk Set-12-Verse-B.xml", "Walk Set: Verse-B"},
                              Case{"Walk Set/Walk Set-Session-2027-01-01.xml", nullptr}, // a state copy, not a set
                              Case{"Walk Set/Walk Set-x-Pattern 1.xml", "Walk Set-x-Pattern 1"},
                              Case{"Walk Set/Walk Set-2-.xml", "Walk Set-2-"},
                              Case{"Other/Walk Set-1-Pattern 1.xml", "Walk Set-1-Pattern 1"},
                              Case{"Walk Set-1-Pattern 1.xml", "Walk Set-1-Pattern 1"}})
        {
            const auto set = addUserSet (c.file);
            ASSERT_NE (set, nullptr) << c.file;
            // A null title leaves the title open; for that row it is enough that the file loads.
            if (c.title != nullptr)
                EXPECT_EQ (getUserSetTitle (*set), juce::String (c.title)) << c.file;
        }

        // Starts again with an empty folder, so the set shown in the picker is the only user set
        // on disk.
        sets.deleteRecursively();
        const auto saved = addUserSet ("Walk Set/Walk Set-1-Pattern 1.xml");
        ASSERT_NE (saved, nullptr);
        BrowserNavBar bar (hub);
        bar.userSetSelector.rebuildMenu();
        browser().setBrowserTab (BrowserPage::user);
        browser().setChordSetUuid (saved->uuid);
        bar.refresh();
        EXPECT_EQ (bar.userSetSelector.getSelectedId(), saved->index);
        EXPECT_EQ (bar.userSetSelector.display.comboBox.getText(), "Walk Set: Pattern 1");
    }

    TEST_F (BrowserPages, ImportingThreeFilesEndsWithTheLastOnTheUserPage)
    {
        // Takes the name Pads in advance, so that the import of another Pads.xml has to find a
        // free one and must not overwrite this file.
        addUserSet ("Pads.xml");
        BrowserNavBar bar (hub);
        // Three cases in one import: a name already taken, a file without a version that gives its
        // chord as intervals, and a plain new set. The last decides which set is current
        // afterwards.
        const juce::Array<juce::File> chosen{source ("Pads.xml", version2 (setUuid)),
                                             source ("Old.xml", "<CHORDSET name=\"Old\"><VOICINGS><INTERVALS "
                                                                "note0=\"0\" note1=\"3\" note2=\"7\"/></VOICINGS>"
                                                                "</CHORDSET>"),
                                             source ("Keys1.xml", version2 (juce::Uuid().toDashedString()))};
        // Called with the files directly, which is what a chooser would deliver, so no dialog
        // opens.
        bar.userSetSelector.importFiles (chosen);

        EXPECT_TRUE (sets.getChildFile ("Pads2.xml").existsAsFile());
        EXPECT_TRUE (sets.getChildFile ("Old.xml").existsAsFile());
        EXPECT_TRUE (sets.getChildFile ("Keys1.xml").existsAsFile());
        EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "user");

        const auto current = browser().getCurrentChordSet();
        ASSERT_NE (current, nullptr);
        EXPECT_EQ (current->name, "Keys1");
        EXPECT_EQ (bar.userSetSelector.getSelectedId(), current->index);
        // The menu has to contain the new set as well; a selected id without an item would show
        // nothing.
        EXPECT_NE (findItem (*bar.userSetSelector.display.comboBox.getRootMenu(), current->index), nullptr);

        // Imported again: a copy of its own with another uuid.
        bar.userSetSelector.importFiles ({chosen[2]});
        const auto again = browser().getCurrentChordSet();
        ASSERT_NE (again, nullptr);
        // Pads became Pads2, but a name ending in a digit is set off with an underscore first, as
        // Keys12 would read as another number. The uuid has to differ because sets are found by
        // it, and two sets with the same one could not be told apart.
        EXPECT_EQ (again->name, "Keys1_2");
        EXPECT_NE (again->uuid, current->uuid);
    }

    TEST_F (BrowserPages, CancelledOrRefusedImportsChangeNothingAndOtherXmlIsNamed)
    {
        const auto mine = addUserSet ("Mine.xml");
        ASSERT_NE (mine, nullptr);
        BrowserNavBar bar (hub);
        browser().setBrowserTab (BrowserPage::user);
        browser().setChordSetUuid (mine->uuid);

        // Cancelled: the picker goes back to the current user set, or to nothing on another set.
        bar.userSetSelector.show (UserSetSelector::importId);
        bar.userSetSelector.importFiles ({});
        EXPECT_EQ (bar.userSetSelector.getSelectedId(), mine->index);

        // The tab is still "user", but the current set is now a song. There is no user set to go
        // back to, so the picker must end up empty.
        browser().setChordSetUuid (firstSong()->uuid);
        bar.userSetSelector.show (UserSetSelector::importId);
        bar.userSetSelector.importFiles ({});
        EXPECT_EQ (bar.userSetSelector.getSelectedId(), 0);

        bar.userSetSelector.importFiles ({source ("Drawing.xml", "<svg/>")});
        // Refused before anything is copied: no file is left in the sets folder, the message names
        // the file, and the current set is the same as before.
        EXPECT_FALSE (sets.getChildFile ("Drawing.xml").exists());
        EXPECT_TRUE (notifications().joinIntoString ("\n").contains ("Drawing.xml is not a chord set"));
        EXPECT_EQ (browser().getCurrentChordSet(), firstSong());
    }

    TEST_F (BrowserPages, DeleteAsksByNameThenGoesToTheScalesPage)
    {
        const auto set = addUserSet ("Jazz/Pads.xml");
        ASSERT_NE (set, nullptr);
        BrowserNavBar bar (hub);
        juce::String asked;
        std::function<void()> yes;
        // Stands in for the question to the user. It stores the callback instead of calling it, so
        // the test can look at the state between the question and the answer.
        bar.userSetSelector.confirm = [&] (const juce::String& message, std::function<void()> onYes)
        {
            asked = message;
            yes = std::move (onYes);
            return true;
        };

        // Without a current set nothing is asked.
        bar.userSetSelector.handleCommand (UserSetSelector::deleteId);
        EXPECT_TRUE (asked.isEmpty());

        browser().setBrowserTab (BrowserPage::user);
        browser().setChordSetUuid (set->uuid);
        bar.userSetSelector.handleCommand (UserSetSelector::deleteId);
        // The question uses the set's name, without the folder Jazz and without the extension.
        EXPECT_EQ (asked, "Delete \"Pads\" ?");
        ASSERT_TRUE (yes != nullptr);
        EXPECT_TRUE (sets.getChildFile ("Jazz/Pads.xml").existsAsFile()) << "nothing before YES";

        yes();
        // Pads was the only file in Jazz, so the emptied subfolder goes with it. The sets folder
        // must remain even though it is now empty too.
        EXPECT_FALSE (sets.getChildFile ("Jazz").exists());
        EXPECT_TRUE (sets.isDirectory());
        EXPECT_TRUE (ChordSetTables::get().userSets.empty());
        pump(); // the posted SCALES click
        EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "scales");
        // The scales page shows no set, and a uuid left behind would point to one that no longer
        // exists.
        EXPECT_TRUE (state.browserState.chordSetUUID.get().isNull());
    }

    TEST_F (BrowserPages, ADeleteOrExportThatFailsSaysSoAndChangesNothing)
    {
        const auto set = addUserSet ("Pads.xml");
        ASSERT_NE (set, nullptr);
        BrowserNavBar bar (hub);
        browser().setBrowserTab (BrowserPage::user);
        browser().setChordSetUuid (set->uuid);
        bool deleted = false;
        // Set to see whether the picker reports a deletion; after a failed one it must stay
        // silent.
        bar.userSetSelector.onSetDeleted = [&] { deleted = true; };

        // The export copies the file and remembers where it went.
        const auto target = downloads.getChildFile ("Out.xml");
        downloads.createDirectory();
        bar.userSetSelector.exportTo (target);
        EXPECT_EQ (target.loadFileAsString(), sets.getChildFile ("Pads.xml").loadFileAsString());
        EXPECT_EQ (hub.getString ("chordSetExportPath"), target.getFullPathName());

        // The file goes away behind the plug-in's back.
        sets.getChildFile ("Pads.xml").deleteFile();
        // A marker in the target shows whether a failing export touches a file that is already
        // there.
        target.replaceWithText ("keep");
        bar.userSetSelector.exportTo (target);
        EXPECT_EQ (target.loadFileAsString(), "keep");
        bar.userSetSelector.deleteCurrentSet();
        EXPECT_FALSE (deleted);
        // One message for the failed export and one for the failed delete. The successful export
        // before them adds none.
        EXPECT_EQ (notifications().size(), 2) << notifications().joinIntoString ("\n");
        EXPECT_EQ (browser().getCurrentChordSet(), set) << "the tables stay as they were";
    }

    TEST_F (BrowserPages, RefreshAndOpenFolderKeepThePickerOnTheCurrentUserSet)
    {
        const auto set = addUserSet ("Pads.xml");
        BrowserNavBar bar (hub);
        browser().setBrowserTab (BrowserPage::user);
        browser().setChordSetUuid (set->uuid);

        // Records the command line instead of starting a program. The arguments are joined with a
        // bar, so the comparison also shows where one argument ends and the next begins, even if
        // the path contains spaces.
        struct Launcher : LinkLauncher
        {
            bool runProgram (const juce::StringArray& c) override
            {
                runs.add (c.joinIntoString ("|"));
                return true;
            }
            bool openInBrowser (const juce::URL&) override { return false; }
            juce::StringArray runs;
        } launcher;
        bar.userSetSelector.launcher = &launcher;

        // show() and then handleCommand() repeat what choosing from the menu does: the picker
        // first displays the command, and handling it has to put the current set back.
        bar.userSetSelector.show (UserSetSelector::openFolderId);
        bar.userSetSelector.handleCommand (UserSetSelector::openFolderId);
        EXPECT_EQ (launcher.runs, juce::StringArray ("xdg-open|" + sets.getFullPathName()));
        EXPECT_EQ (bar.userSetSelector.getSelectedId(), set->index);

        // A new file in the folder shows after Refresh List.
        sets.getChildFile ("Later.xml").replaceWithText (version2 (juce::Uuid().toDashedString()));
        bar.userSetSelector.show (UserSetSelector::refreshId);
        bar.userSetSelector.handleCommand (UserSetSelector::refreshId);
        // "Later" sorts before "Pads", yet the selected id must remain that of Pads after the list
        // has been read again.
        EXPECT_EQ (bar.userSetSelector.getSelectedId(), set->index);
        const auto texts = topLevelTexts (*bar.userSetSelector.display.comboBox.getRootMenu());
        EXPECT_NE (std::find (texts.begin(), texts.end(), "Later"), texts.end());

        // A missing folder is not handed on.
        launcher.runs.clear();
        // With the folder gone there is nothing to open, so the command must end before it reaches
        // the launcher.
        sets.deleteRecursively();
        bar.userSetSelector.handleCommand (UserSetSelector::openFolderId);
        EXPECT_TRUE (launcher.runs.isEmpty());
    }

    //==============================================================================
    TEST_F (BrowserPages, TranspositionIdsBothWays)
    {
        const auto song = firstSong();
        browser().setBrowserTab (BrowserPage::song);
        browser().setChordSetUuid (song->uuid);
        ChordSetPanel panel (&hub);
        panel.setBounds (0, 0, 946, 74);

        // The id is the number of semitones plus 25, which moves -24 to 24 onto 1 to 49 and keeps
        // clear of 0, the id for no selection. So -12 becomes 13 and 7 becomes 32.
        const std::tuple<int, int, const char*> shown[] = {
            {0, 25, "0"}, {7, 32, "+7"}, {-12, 13, "-12"}, {24, 49, "+24"}, {-24, 1, "-24"}};
        for (const auto& [semitones, id, text] : shown)
        {
            state.browserState.selectedTransposition = semitones;
            // The transposition is written to the state directly, so refresh() is what carries it
            // into the picker.
            panel.refresh();
            EXPECT_EQ (panel.transpositionSelector.getSelectedId(), id) << semitones;
            EXPECT_EQ (panel.transpositionSelector.display.comboBox.getText(), text) << semitones;
        }

        // The way back takes 25 off again: 13 gives -12 and 32 gives 7.
        panel.transpositionSelector.display.comboBox.setSelectedId (13, juce::sendNotificationSync);
        EXPECT_EQ (state.browserState.selectedTransposition.get(), -12);
        panel.transpositionSelector.display.comboBox.setSelectedId (32, juce::sendNotificationSync);
        EXPECT_EQ (state.browserState.selectedTransposition.get(), 7);

        EXPECT_EQ (panel.transpositionSelector.getBounds(), juce::Rectangle<int> (12, 11, 66, 26));
        EXPECT_EQ (panel.targetSelector.getBounds(), juce::Rectangle<int> (82, 11, 30, 26));
        EXPECT_EQ (panel.previewButton.getBounds(), juce::Rectangle<int> (82, 40, 30, 26));
        // The row starts at 124, right of the controls, and takes the rest of the panel: 946 - 124
        // = 822.
        EXPECT_EQ (panel.row.getBounds(), juce::Rectangle<int> (124, 0, 822, 74));
        EXPECT_FALSE (panel.row.isEmpty());
    }

    TEST_F (BrowserPages, ForcingIntoAScaleLocksTheTranspositionAndOffGivesItBack)
    {
        browser().setBrowserTab (BrowserPage::song);
        browser().setChordSetUuid (firstSong()->uuid);
        // Starts away from 0, so that the 0 expected after forcing proves a reset.
        state.browserState.selectedTransposition = 5;
        ChordSetPanel panel (&hub);
        auto& box = panel.targetSelector.display.comboBox;

        const auto types = ChordSetTargets::sevenDegreeTypes();
        ASSERT_FALSE (types.empty());
        const auto d = getNoteByName ("D");
        // A force id is made from the root's pitch class and the type's position in
        // sevenDegreeTypes(), here D and the first type. The search through the submenus below
        // must find exactly that item.
        const auto forceD = ChordSetTargets::forceId (d->pitchClass, 0);
        ASSERT_NE (findItem (*box.getRootMenu(), forceD), nullptr);
        EXPECT_EQ (findItem (*box.getRootMenu(), forceD)->text, types[0]->name);

        box.setSelectedId (forceD, juce::sendNotificationSync);
        EXPECT_EQ (state.browserState.selectedTargetMode.get(), "force");
        EXPECT_EQ (state.browserState.selectedTransposition.get(), 0);
        EXPECT_EQ (state.browserState.selectedTargetScaleId.get(), (ScaleId{d->uuid, types[0]->uuid}));

        panel.refresh();
        EXPECT_EQ (panel.targetSelector.getSelectedId(), forceD);
        EXPECT_FALSE (panel.transpositionSelector.isEnabled());
        // Items 2 and 3 are the select and transpose targets. While a scale is forced they are
        // locked together with the transposition, and item 1, OFF, is the way out.
        EXPECT_FALSE (box.isItemEnabled (2));
        EXPECT_FALSE (box.isItemEnabled (3));
        EXPECT_EQ (panel.targetSelector.display.findColour (0x0C01210C), panel.findColour (palette::orange));

        // OFF has to clear both the mode and the scale; the controls are given back at the next
        // refresh.
        box.setSelectedId (1, juce::sendNotificationSync);
        EXPECT_EQ (state.browserState.selectedTargetMode.get(), "");
        EXPECT_TRUE (state.browserState.selectedTargetScaleId.get().isNull());
        panel.refresh();
        EXPECT_TRUE (panel.transpositionSelector.isEnabled());
        EXPECT_TRUE (box.isItemEnabled (2));
        EXPECT_EQ (panel.targetSelector.display.findColour (0x0C01210C),
                   juce::Colours::white.withAlpha ((juce::uint8) 76));
    }

    TEST_F (BrowserPages, TargetIdsFromTheStateForEveryNoteAndMode)
    {
        const auto types = ChordSetTargets::sevenDegreeTypes();
        // With fewer than two types, the first and the last position tried below would be the
        // same.
        ASSERT_GE (types.size(), 2u);

        for (const auto& note : allNotes())
            for (size_t c : {(size_t) 0, types.size() - 1})
            {
                const ScaleId id{note->uuid, types[c]->uuid};
                EXPECT_EQ (ChordSetTargets::targetIdFromState ("force", id),
                           ChordSetTargets::forceId (note->pitchClass, (int) c))
                    << note->name << " " << types[c]->name;
            }

        // The three other targets have fixed ids whatever the scale: 1 is OFF, 2 select and 3
        // transpose.
        const ScaleId cMajor{getNoteByName ("C")->uuid, types[0]->uuid};
        EXPECT_EQ (ChordSetTargets::targetIdFromState ("select", cMajor), 2);
        EXPECT_EQ (ChordSetTargets::targetIdFromState ("transpose", cMajor), 3);
        EXPECT_EQ (ChordSetTargets::targetIdFromState ("", cMajor), 1);
        EXPECT_EQ (ChordSetTargets::targetIdFromState ("select", ScaleId{}), 1) << "select without a scale is OFF";
        // A scale with a root but no type is incomplete, so force falls back to OFF instead of
        // making an id for an unknown type.
        EXPECT_EQ (ChordSetTargets::targetIdFromState ("force", ScaleId{cMajor.rootNoteUuid, juce::Uuid::null()}), 1);
    }

    TEST_F (BrowserPages, ThePlayButtonNeedsResultsOnlyOnTheDetectPage)
    {
        ChordsPreviewButton button (&hub);
        EXPECT_FALSE (button.isEnabled()) << "detect page without results";

        hub.getAnalyse().setItems ({std::make_shared<RecordedItem> (chord ("C maj"))}, true, false);
        pump();
        EXPECT_TRUE (button.isEnabled());

        state.browserState.selectedBrowserTab = "song";
        // The uuid is new and belongs to no set, so the page has no chords. The results are
        // cleared as well, so nothing from the detection can be what keeps the button enabled.
        state.browserState.chordSetUUID = juce::Uuid(); // an empty set
        hub.getAnalyse().setItems ({}, true, false);
        pump();
        EXPECT_TRUE (button.isEnabled());
    }

    //==============================================================================
    TEST_F (BrowserPages, DetectPageLayoutViewsAndThreshold)
    {
        hub.getAudioAnalyser().setLiveSilenceIndex (4);
        auto panel = std::make_unique<DetectPanel> (&hub);
        panel->setBounds (0, 0, 946, 74);
        pump();

        // The slider and the meter lie above the source picker, and the meter is 2 pixels narrower
        // on either side: 12 + 2 = 14 and 100 - 4 = 96.
        const std::pair<juce::Component*, juce::Rectangle<int>> layout[] = {{&panel->thresholdSlider, {12, 0, 100, 6}},
                                                                            {&panel->meter, {14, 6, 96, 4}},
                                                                            {&panel->sourceSelector, {12, 11, 100, 26}},
                                                                            {&panel->startButton, {12, 40, 30, 26}},
                                                                            {&panel->clearButton, {47, 40, 30, 26}},
                                                                            {&panel->previewButton, {82, 40, 30, 26}},
                                                                            {&panel->row, {124, 0, 822, 74}}};
        for (const auto& [child, bounds] : layout)
            EXPECT_EQ (child->getBounds(), bounds);

        // The stored index shows as 6 minus it, and opening again leaves it.
        EXPECT_EQ (panel->thresholdSlider.getValue(), 2.0);
        EXPECT_EQ (hub.getAudioAnalyser().getLiveSilenceIndex(), 4);
        // Building the panel sets the slider from the stored index. If that counted as a user's
        // change, opening the page could write a value back, so the index is read again
        // afterwards.
        panel = std::make_unique<DetectPanel> (&hub);
        pump();
        EXPECT_EQ (hub.getAudioAnalyser().getLiveSilenceIndex(), 4);
        // Slider and index run in opposite directions and add up to 6: 0 gives 6, 6 gives 0, and 3
        // is its own counterpart.
        for (const auto& [value, index] : {std::pair<double, int>{0.0, 6}, {6.0, 0}, {3.0, 3}})
        {
            panel->thresholdSlider.setValue (value, juce::sendNotificationSync);
            EXPECT_EQ (hub.getAudioAnalyser().getLiveSilenceIndex(), index) << value;
        }

        // The instrument follows the stored source: MIDI hides meter and slider.
        EXPECT_EQ (panel->sourceSelector.getSelectedId(), DetectPanel::midiId);
        EXPECT_FALSE (panel->meter.isVisible());
        EXPECT_FALSE (panel->thresholdSlider.isVisible());
        panel->sourceSelector.display.comboBox.setSelectedId (DetectPanel::audioId, juce::sendNotificationSync);
        EXPECT_TRUE (panel->meter.isVisible());
        EXPECT_TRUE (panel->thresholdSlider.isVisible());
        EXPECT_EQ (state.analyserState.analyserSource.get(), "audio");

        // A source written elsewhere shows too.
        state.analyserState.analyserSource = "midi";
        // Checked without a refresh or pump, so the panel has to follow the state as soon as it is
        // written.
        EXPECT_EQ (panel->sourceSelector.getSelectedId(), DetectPanel::midiId);
        EXPECT_FALSE (panel->meter.isVisible());
    }

    TEST_F (BrowserPages, TheAudioEffectOpensInTheAudioView)
    {
        // A processor of its own with its own hub, so the fixture's view models do not serve it
        // and have to be installed here before the panel is built.
        HarvexAudioProcessor effect{PluginVariant::audioEffect};
        auto& effectHub = effect.getManager();
        BrowserViewModels::install (effectHub);
        DetectPanel panel (&effectHub);
        EXPECT_EQ (panel.sourceSelector.getSelectedId(), DetectPanel::audioId);
        EXPECT_TRUE (panel.meter.isVisible());
        // The source must be in the state too; a panel that merely displayed audio would leave the
        // stored source behind.
        EXPECT_EQ (effectHub.getState().analyserState.analyserSource.get(), "audio");
    }

    TEST_F (BrowserPages, AnAudioFileIsAnalysedOnlyAfterTheUserConfirms)
    {
        DetectPanel panel (&hub);
        int asked = 0;
        juce::String message;
        std::function<void()> yes;
        // Keeps the callback back, so that the test can check that nothing is pending before the
        // user has agreed.
        panel.confirm = [&] (const juce::String& m, std::function<void()> onYes)
        {
            ++asked;
            message = m;
            yes = std::move (onYes);
            return true;
        };

        // An empty File is what a cancelled chooser leaves.
        panel.confirmAudioFile (juce::File());
        EXPECT_EQ (asked, 0) << "a cancelled chooser asks nothing";

        // The file is not created. The analysis can therefore only fail, and the name in its
        // complaint shows which path it was given.
        const auto file = downloads.getChildFile ("take one.wav");
        panel.confirmAudioFile (file);
        EXPECT_EQ (asked, 1);
        EXPECT_EQ (message, "This will replace your current detection. Continue?");
        EXPECT_FALSE (hub.getAudioAnalyser().isFileAnalysisPending());
        ASSERT_TRUE (yes != nullptr);

        juce::StringArray lines;
        // Collects the log lines, since the refusal may appear in the log or as a notification,
        // and either is accepted below.
        struct Capture : juce::Logger
        {
            explicit Capture (juce::StringArray& l)
                : lines (l)
            {
            }
            void logMessage (const juce::String& m) override { lines.add (m); }
            juce::StringArray& lines;
        } capture (lines);
        // The current logger is global and JUCE keeps just the pointer, so it has to be reset
        // before capture goes out of scope.
        juce::Logger::setCurrentLogger (&capture);
        yes();
        // Waits up to 5 seconds for the analysis to end. The pump after it delivers what was
        // posted to the message loop meanwhile.
        hub.getAudioAnalyser().waitForFileAnalysis (5000);
        pump (50);
        juce::Logger::setCurrentLogger (nullptr);
        // The missing file is refused by name, so exactly this path was requested.
        EXPECT_TRUE (lines.joinIntoString ("\n").contains ("take one.wav") ||
                     notifications().joinIntoString ("\n").contains ("take one.wav"))
            << lines.joinIntoString ("\n") << notifications().joinIntoString ("\n");
    }

    TEST_F (BrowserPages, OpenAudioFileKeepsTheSourceAndOpensAChooser)
    {
        DetectPanel panel (&hub);
        int launches = 0;
        // Replaces the launch, so no dialog opens and the calls are counted. The panel still makes
        // and keeps the chooser, which getOpenChooser() shows.
        panel.launchChooser = [&] (juce::FileChooser&) { ++launches; };

        for (const auto source : {DetectPanel::midiId, DetectPanel::audioId})
        {
            panel.sourceSelector.display.comboBox.setSelectedId (source, juce::sendNotificationSync);
            // The command shares the list with the two sources, so choosing it must put the picker
            // back on the source that was set before. Both sources are tried, since going back to
            // a fixed one would pass for one of them only.
            panel.sourceSelector.display.comboBox.setSelectedId (DetectPanel::openFileId, juce::sendNotificationSync);
            EXPECT_EQ (panel.sourceSelector.getSelectedId(), source);
            EXPECT_NE (panel.getOpenChooser(), nullptr);
        }
        EXPECT_EQ (launches, 2);

        // The arrows never step onto the command.
        panel.sourceSelector.nextButton.triggerClick();
        pump();
        EXPECT_EQ (panel.sourceSelector.getSelectedId(), DetectPanel::audioId);
        EXPECT_EQ (launches, 2);
    }

    TEST_F (BrowserPages, TheDetectRowHintsUntilTheFirstResultAndClearEmptiesIt)
    {
        DetectPanel panel (&hub);
        panel.setBounds (0, 0, 946, 74);
        EXPECT_EQ (panel.row.getHint(), "Click the record button to start the detection");
        EXPECT_FALSE (panel.clearButton.isEnabled());

        // The hint, the button and its tooltip are read right after the state is written, so they
        // have to follow it without the message loop.
        state.analyserState.isRecording = true;
        EXPECT_EQ (panel.row.getHint(), "Waiting for Input");
        EXPECT_TRUE (panel.startButton.getToggleState());
        EXPECT_EQ (panel.startButton.getTooltip(), "Stop analysis");
        state.analyserState.isRecording = false;
        EXPECT_EQ (panel.startButton.getTooltip(), "Start analysis");

        hub.getAnalyse().setItems (
            {std::make_shared<RecordedItem> (chord ("C maj")), std::make_shared<RecordedItem> (chord ("G maj"))}, true,
            false);
        pump();
        EXPECT_EQ (panel.row.getHint(), "");
        // Two recorded items make two tiles, and once there are results the hint must give way to
        // them.
        EXPECT_EQ (panel.row.getContainer().getChordItems().size(), 2u);
        EXPECT_TRUE (panel.clearButton.isEnabled());

        // Set by hand, so the test can tell whether clearing the detection also ends a mapping.
        state.mappingState.isMapped = true;
        state.mappingState.source = 3;
        panel.clearButton.triggerClick();
        pump();
        EXPECT_TRUE (hub.getAnalyse().getItems().empty());
        EXPECT_FALSE (panel.clearButton.isEnabled());
        EXPECT_TRUE (panel.row.isEmpty());
        EXPECT_FALSE (state.mappingState.isMapped.get()) << "keys mapped from the scale explorer are released too";
    }

    //==============================================================================
    TEST_F (BrowserPages, ScalesPageFiltersAndResets)
    {
        // Set before the panel is built, to show that a new panel takes over the filter it finds
        // in the state.
        state.filterState.noteFilter = "D";
        auto panel = std::make_unique<ScalesPanel> (&hub);
        panel->setBounds (0, 0, 946, 74);
        EXPECT_EQ (panel->noteFilter.display.comboBox.getText(), "D");
        EXPECT_TRUE (panel->resetButton.isEnabled());
        EXPECT_EQ (panel->noteFilter.getBounds(), juce::Rectangle<int> (124, 10, 174, 26));
        EXPECT_EQ (panel->typeFilter.getBounds(), juce::Rectangle<int> (124, 42, 174, 26));
        EXPECT_EQ (panel->searchField.getBounds(), juce::Rectangle<int> (310, 11, 233, 26));
        EXPECT_EQ (panel->resetButton.getBounds(), juce::Rectangle<int> (312, 44, 174, 26));

        // No note has this name, so the picker falls back to its first item, which stands for no
        // filter.
        state.filterState.noteFilter = "H#";
        panel = std::make_unique<ScalesPanel> (&hub);
        EXPECT_EQ (panel->noteFilter.getSelectedId(), 1);
        state.filterState.noteFilter = "";

        panel = std::make_unique<ScalesPanel> (&hub);
        EXPECT_FALSE (panel->resetButton.isEnabled());
        // Typed one letter at a time. The filter must follow after each of them, and it is read
        // after a pump.
        panel->searchField.editor.insertTextAtCaret ("m");
        pump();
        EXPECT_EQ (state.filterState.textFilter.get(), "m");
        panel->searchField.editor.insertTextAtCaret ("a");
        pump();
        EXPECT_EQ (state.filterState.textFilter.get(), "ma");
        EXPECT_FALSE (panel->resetButton.isEnabled()) << "the text filter alone does not enable it";
        EXPECT_TRUE (panel->searchField.clearButton.isVisible());

        // Item 1 clears the filter, so the entries of the list start at 2: id 2 is scaleTypes[0],
        // and below id 3 in the note picker is allNotes()[1].
        panel->typeFilter.display.comboBox.setSelectedId (2, juce::sendNotificationSync);
        pump();
        EXPECT_EQ (state.filterState.typeFilter.get(), MusicDatabase::get().scaleTypes[0]->name);
        EXPECT_TRUE (panel->resetButton.isEnabled());
        panel->typeFilter.display.comboBox.setSelectedId (1, juce::sendNotificationSync);
        EXPECT_EQ (state.filterState.typeFilter.get(), "");

        panel->noteFilter.display.comboBox.setSelectedId (3, juce::sendNotificationSync);
        EXPECT_EQ (state.filterState.noteFilter.get(), allNotes()[1]->name);
        panel->resetButton.triggerClick();
        pump();
        // Reset empties all three filters in the state and puts the pickers back on item 1, but
        // leaves the typed text in its field. The field and the text filter therefore differ until
        // the next edit.
        EXPECT_EQ (state.filterState.noteFilter.get(), "");
        EXPECT_EQ (state.filterState.textFilter.get(), "");
        EXPECT_EQ (panel->searchField.editor.getText(), "ma") << "the field keeps its text";
        EXPECT_EQ (panel->noteFilter.getSelectedId(), 1);
        EXPECT_FALSE (panel->resetButton.isEnabled());
    }

    TEST_F (BrowserPages, TypeMenuHasAHeaderPerRunOfTheSameParentScale)
    {
        ScalesPanel panel (&hub);
        std::vector<juce::String> headers;
        for (juce::PopupMenu::MenuItemIterator it (*panel.typeFilter.display.comboBox.getRootMenu()); it.next();)
            if (it.getItem().isSectionHeader)
                headers.push_back (it.getItem().text);

        std::vector<juce::String> runs;
        juce::String previous;
        for (const auto& type : MusicDatabase::get().scaleTypes)
        {
            // A header opens whenever the parent scale changes, so a parent that comes back later
            // gets a second one: A, A, B, A makes three runs. The test for empty is needed for the
            // first type, whose parent could equal the initial empty string. Only the first letter
            // is raised to upper case.
            if (runs.empty() || type->parentScale != previous)
                runs.push_back (type->parentScale.substring (0, 1).toUpperCase() + type->parentScale.substring (1));
            previous = type->parentScale;
        }
        EXPECT_EQ (headers, runs);
    }

    //==============================================================================
    TEST_F (BrowserPages, BrowserLayoutAndPageSwitchEffects)
    {
        const auto song = firstSong();
        browser().setBrowserTab (BrowserPage::song);
        browser().setChordSetUuid (song->uuid);
        // The page, the set and the target are in place before the view is built, because the test
        // is about what its construction leaves alone.
        state.browserState.selectedTargetMode = "select";
        state.browserState.selectedTargetScaleId =
            hub.getSelectedScale() != nullptr
                ? hub.getSelectedScale()->getScaleId()
                : ScaleId{getNoteByName ("C")->uuid, MusicDatabase::get().scaleTypes[0]->uuid};

        GrandBrowser view (&hub);
        view.setBounds (0, 0, 1000, 101);
        EXPECT_EQ (view.navBar.getBounds(), juce::Rectangle<int> (0, 1, 1000, 26));
        // Lies in the strip the pages leave free, between 946 and 1000.
        EXPECT_EQ (view.bindIndicator.getBounds(), juce::Rectangle<int> (953, 57, 34, 18));
        for (auto* page : std::initializer_list<juce::Component*>{&view.detectPanel, &view.scalesPanel, &view.songPanel,
                                                                  &view.artistPanel, &view.userPanel})
            EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (0, 27, 946, 74));

        // Built on the song page: that page shows, the target stays, no list refresh is due.
        EXPECT_TRUE (view.songPanel.isVisible());
        EXPECT_FALSE (view.detectPanel.isVisible());
        EXPECT_EQ (state.browserState.selectedTargetMode.get(), "select");
        EXPECT_FALSE (view.isResultListRefreshPending());
        pump();
        EXPECT_FALSE (view.songPanel.row.isEmpty());
        // The view hands out the row of the visible page; the selection and the context menu
        // depend on getting the right one.
        EXPECT_EQ (view.getCurrentTileRow(), &view.songPanel.row);
        EXPECT_EQ (view.getCurrentChords().size(), view.songPanel.row.getChords().size());

        // To the scales page: the target goes, playback stops, the list is refreshed after the update.
        browser().openScalesTab();
        pump();
        EXPECT_TRUE (view.scalesPanel.isVisible());
        EXPECT_FALSE (view.songPanel.isVisible());
        EXPECT_EQ (state.browserState.selectedTargetMode.get(), "");
        EXPECT_TRUE (state.browserState.selectedTargetScaleId.get().isNull());
        // The refresh is put off when the page changes and has already run by the end of the pump,
        // so nothing may be pending here.
        EXPECT_FALSE (view.isResultListRefreshPending());
        EXPECT_EQ (view.getCurrentTileRow(), nullptr);
        EXPECT_TRUE (view.getCurrentChords().empty());
        EXPECT_TRUE (view.navBar.scalesButton.getToggleState());
    }

    TEST_F (BrowserPages, TargetsStayOnSetPagesAndANewSetStartsUntransposed)
    {
        GrandBrowser view (&hub);
        view.setBounds (0, 0, 1000, 101);
        pump();
        // Any complete scale will do; it must come through the change of page unaltered.
        const ScaleId target{getNoteByName ("E")->uuid, MusicDatabase::get().scaleTypes[0]->uuid};
        state.browserState.selectedTargetMode = "transpose";
        state.browserState.selectedTargetScaleId = target;

        const auto& artists = ChordSetTables::get().artistSets;
        ASSERT_FALSE (artists.empty());
        // Goes from the detect page to an artist set through the picker, as a user would. Unlike
        // the change to the scales page in the test above, this one must keep the target.
        view.navBar.artistSetSelector.display.comboBox.setSelectedId (artists.begin()->first,
                                                                      juce::sendNotificationSync);
        pump();
        EXPECT_TRUE (view.artistPanel.isVisible());
        EXPECT_EQ (state.browserState.selectedTargetMode.get(), "transpose");
        EXPECT_EQ (state.browserState.selectedTargetScaleId.get(), target);
        EXPECT_EQ (view.navBar.artistSetSelector.getSelectedId(), artists.begin()->first);

        // A transposition chosen for one set must not carry over to the next, so 4 has to become 0
        // as soon as the set changes, without waiting for the loop.
        state.browserState.selectedTransposition = 4;
        browser().setChordSetUuid (firstSong()->uuid);
        EXPECT_EQ (state.browserState.selectedTransposition.get(), 0);
    }

    TEST_F (BrowserPages, RightClickMenuAndLassoFollowThePage)
    {
        GrandBrowser view (&hub);
        view.setBounds (0, 0, 1000, 101);
        pump();

        // Builds the menu anew on every call, so each check sees the page as it is then. The menu
        // needs a name because topLevelTexts takes a non-const reference.
        const auto texts = [&view]
        {
            auto menu = view.buildContextMenu();
            return topLevelTexts (menu);
        };

        EXPECT_TRUE (texts().empty()) << "detect page with nothing detected";
        hub.getAnalyse().setItems (
            {std::make_shared<RecordedItem> (std::vector<NotePtr>{getNoteByName ("D"), getNoteByName ("F#")})}, true,
            false);
        pump();
        EXPECT_EQ (texts(), std::vector<juce::String>{"Select All Notes"});
        hub.getAnalyse().setItems ({std::make_shared<RecordedItem> (chord ("C maj"))}, true, false);
        pump();
        EXPECT_EQ (texts(), (std::vector<juce::String>{"Select All Chords", "Select All Notes"}));

        // Select All Notes with only chord tiles leaves the selection as it was.
        auto& selection = view.getLassoSelection();
        selection.deselectAll();
        // Result 2 is Select All Notes and 1 is Select All Chords. On the set pages, 1 is the
        // single Select All.
        view.handleMenuResult (2);
        EXPECT_EQ (selection.getNumSelected(), 0);
        view.handleMenuResult (1);
        EXPECT_EQ (selection.getNumSelected(), 1);

        // A lasso over the whole detect page finds the tile; on the scales page it finds nothing.
        juce::Array<Lassoable*> found;
        view.findLassoItemsInArea (found, view.getLocalBounds());
        EXPECT_EQ (found.size(), 1);

        browser().openScalesTab();
        pump();
        EXPECT_TRUE (texts().empty());
        // Emptied first, so that the tile found on the detect page cannot be mistaken for a find
        // on the scales page.
        found.clear();
        view.findLassoItemsInArea (found, view.getLocalBounds());
        EXPECT_TRUE (found.isEmpty());

        browser().setBrowserTab (BrowserPage::song);
        browser().setChordSetUuid (firstSong()->uuid);
        pump();
        EXPECT_EQ (texts(), std::vector<juce::String>{"Select All"});
        view.handleMenuResult (1);
        // The earlier tile must not count towards the selection; the number has to be that of the
        // song's chords alone.
        EXPECT_EQ (selection.getNumSelected(), (int) view.songPanel.row.getChords().size());

        // A tab of no page hides every page; its Select All finds no row.
        state.browserState.selectedBrowserTab = "elsewhere";
        // The state was written directly with a tab that is no page, so the view is told to show
        // it here, and the call has to cope with finding none.
        view.showCurrentPage (false);
        for (auto* page : std::initializer_list<juce::Component*>{&view.detectPanel, &view.scalesPanel, &view.songPanel,
                                                                  &view.artistPanel, &view.userPanel})
            EXPECT_FALSE (page->isVisible());
        EXPECT_EQ (texts(), std::vector<juce::String>{"Select All"});
        // Cleared first, as the chords of the song page were still selected and would hide whether
        // Select All did anything.
        selection.deselectAll();
        view.handleMenuResult (1);
        EXPECT_EQ (selection.getNumSelected(), 0);
    }
} // namespace
} // namespace harvex::test
