/*
 * Opens the whole editor and checks the connections between its views, which tests of a single
 * view cannot reach. Each test acts on one part, such as a key press, a tile or a menu callback,
 * and reads the result in another part or in the shared state. The views, the selection and the
 * progression model all hang on the same hub, so the selection is emptied before the tiles go.
 * Many effects arrive through the message loop, hence the pump() calls between an action and its
 * checks.
 */
#include "EditorFixtures.h"
#include "support/ui/BrowserViewFixtures.h"
#include "ui/browser/ChordTiles.h"
#include "ui/browser/GrandBrowser.h"
#include "ui/browser/ResultList.h"
#include "ui/builder/ProgressionBuilder2.h"
#include "ui/explorer/KeyboardPanel.h"
#include "ui/explorer/ModulationExplorer.h"
#include "ui/explorer/ModulationMenus.h"
#include "ui/models/MultiSelectModel.h"

namespace harvex::test
{
namespace
{
    /** The instrument with its editor open, as a host shows it; the views are reached through it. */
    class MainViewWiring : public EditorFixture<::testing::Test>
    {
    protected:
        void SetUp() override
        {
            openEditor();
            // Lets the work queued by opening the editor finish, so that each test starts from a
            // settled view.
            pump();
        }

        void TearDown() override
        {
            // The selection is given tile pointers, so it is emptied first, before the loose tiles
            // are destroyed and before the editor closes with its own tiles.
            LassoableSelection::of (hub).deselectAll();
            looseTiles.clear();
            closeEditor();
        }

        // The cast is dereferenced unchecked: the tests rely on the editor having a builder of
        // this type.
        ProgressionBuilder2& builder() { return *dynamic_cast<ProgressionBuilder2*> (view().getBuilder()); }

        /** A chord-set tile, as the browser's rows make them. */
        ChordItem& chordSetTile (const char* name)
        {
            // The index passed is the count before insertion, so the first tile gets 0.
            looseTiles.push_back (std::make_unique<ChordItem> (&hub, chord (name), (int) looseTiles.size(),
                                                               ChordItemLocation::chordSet, nullptr));
            // The vector stores pointers, so this reference stays valid when later tiles make it
            // grow.
            return *looseTiles.back();
        }

        std::vector<std::unique_ptr<ChordItem>> looseTiles;
    };

    // One note read back from a file. The pitch class runs from 0 for C to 11 for B, the times are
    // in MIDI ticks, and off is -1 when the note has no matching note-off.
    struct DraggedNote
    {
        int pitchClass;
        double on, off;
    };

    /** Drags out what the description and source name; the file it would hand the host, read back. */
    std::vector<DraggedNote> dragOut (DesktopUI& view, const juce::String& description, juce::Component* source,
                                      juce::String& fileName)
    {
        juce::StringArray files;
        bool canMove = true;
        // A refused drag returns an empty list and leaves fileName as it was, so callers must not
        // read the name after a refusal.
        if (! view.prepareDragOutFiles ({juce::var (description), source, {}}, files, canMove))
            return {};

        const juce::File written (files[0]);
        fileName = written.getFileName();
        juce::FileInputStream in (written);
        juce::MidiFile midi;
        if (! midi.readFrom (in) || midi.getNumTracks() == 0)
            return {};

        // The notes are taken from the last track, so a file with a separate leading track for
        // tempo or names is read correctly too. MidiFile leaves the timestamps in ticks.
        juce::MidiMessageSequence notes (*midi.getTrack (midi.getNumTracks() - 1));
        // Pairing fills in noteOffObject, from which the loop below reads where each note ends.
        notes.updateMatchedPairs();
        std::vector<DraggedNote> result;
        for (const auto* e : notes)
            if (e->message.isNoteOn())
                result.push_back ({e->message.getNoteNumber() % 12, e->message.getTimeStamp(),
                                   e->noteOffObject != nullptr ? e->noteOffObject->message.getTimeStamp() : -1.0});
        return result;
    }

    // Gives the chord that starts at a tick. Starts less than one tick away count, which allows
    // for rounding in the file. Sorting makes the result independent of note order: F, A, C is 5,
    // 9, 0 and comes out as 0, 5, 9. Doubled notes are kept, so an octave doubling would make the
    // comparison fail.
    std::vector<int> pitchClassesStartingAt (const std::vector<DraggedNote>& notes, double tick)
    {
        std::vector<int> classes;
        for (const auto& n : notes)
            if (std::abs (n.on - tick) < 1.0)
                classes.push_back (n.pitchClass);
        std::sort (classes.begin(), classes.end());
        return classes;
    }

    TEST_F (MainViewWiring, ChordTilesDraggedOutOfTheWindowBecomeMidiFilesOfTheirChords)
    {
        auto& progression = hub.getProgressionModel();
        progression.insertChordsAt ({chord ("C maj")}, 0, true);
        progression.setSlotTiming (0, 0, 2.0f, 1, true); // a slot of four beats at the default speed
        pump();
        auto* slotTile = builder().getMatrixList().getHolder (0, 0)->getTile();
        ASSERT_NE (slotTile, nullptr);
        auto& browserTile = chordSetTile ("F maj");
        // Expected pitch classes in sorted order, to match what pitchClassesStartingAt() returns.
        const std::vector<int> c{0, 4, 7}, f{0, 5, 9};

        // One tile alone: its chord at the default length, whatever its slot says.
        juce::String name;
        const auto single = dragOut (view(), "ChordItem", &browserTile, name);
        EXPECT_EQ (name, "Harvex-Chord.mid");
        ASSERT_EQ (pitchClassesStartingAt (single, 0.0), f);
        // The default length is read from the file and not written down as a number. The single
        // tile starts at tick 0, so its note-off time is its length.
        const auto defaultLength = single.front().off;
        EXPECT_GT (defaultLength, 0.0);

        // This tile does belong to a slot with its own timing, yet dragged alone it must come out
        // as long as the loose one.
        const auto slotAlone = dragOut (view(), "ChordItem", slotTile, name);
        ASSERT_EQ (pitchClassesStartingAt (slotAlone, 0.0), c);
        EXPECT_DOUBLE_EQ (slotAlone.front().off, defaultLength);

        // A selection: its tiles in selection order, a slot's tile with its slot's length.
        auto& selection = LassoableSelection::of (hub);
        // The order of these two calls matters: the slot's chord is expected at tick 0 and the
        // loose tile's after it.
        selection.addToSelection (slotTile);
        selection.addToSelection (&browserTile);
        // If the slot had the default length, the check below could not tell which of the two
        // lengths was used, so the test first makes sure that they differ.
        const auto slotLength = hub.getTransformer().getParametersForSlot (progression.getSlot (0, 0)).lengthInTicks;
        ASSERT_NE (slotLength, defaultLength);
        // No source is passed, since this description takes its tiles from the selection.
        const auto both = dragOut (view(), "ChordItemMulti", nullptr, name);
        EXPECT_EQ (name, "Harvex-Chords.mid");
        EXPECT_EQ (pitchClassesStartingAt (both, 0.0), c);
        // The second chord starts where the first ends, so finding F here proves that the first
        // took its slot's length.
        EXPECT_EQ (pitchClassesStartingAt (both, slotLength), f);

        // A tile drag without its tile, or with nothing selected, hands the host no file.
        EXPECT_TRUE (dragOut (view(), "ChordItem", nullptr, name).empty());
        selection.deselectAll();
        EXPECT_TRUE (dragOut (view(), "ChordItemMulti", nullptr, name).empty());
    }

    TEST_F (MainViewWiring, DeleteRemovesTheSelectedTilesAsOneUndoStepUnlessAChordIsBeingEdited)
    {
        auto& progression = hub.getProgressionModel();
        progression.insertChordsAt ({chord ("C maj"), chord ("A min"), chord ("F maj")}, 0, true);
        pump();
        auto& list = builder().getMatrixList();
        auto& selection = LassoableSelection::of (hub);
        // Replaces the selection. The tiles are looked up by slot at each call, because a pointer
        // kept from before an edit might no longer be the tile shown.
        const auto select = [&] (std::initializer_list<int> slots)
        {
            selection.deselectAll();
            for (auto slot : slots)
                selection.addToSelection (list.getHolder (0, slot)->getTile());
        };
        const auto names = [&]
        {
            juce::StringArray found;
            // The last filled index is inclusive. getSlot() takes the slot first and the pattern
            // second, the reverse of getHolder() above.
            for (int i = 0; i <= progression.getLastFilledSlotIdx (0); ++i)
                found.add (progression.getSlot (i, 0)->getChord()->getName (false));
            return found.joinIntoString (" ");
        };
        const juce::KeyPress del (juce::KeyPress::deleteKey), backspace (juce::KeyPress::backspaceKey);

        // Nothing selected, or a chord being edited: the key is taken and nothing goes.
        EXPECT_TRUE (view().keyPressed (del));
        select ({0});
        // A tile stays selected here, so the editing flag alone is what protects the chord.
        state.displayState.isEditingChord = true;
        EXPECT_TRUE (view().keyPressed (backspace));
        state.displayState.isEditingChord = false;
        ASSERT_EQ (names(), "C maj A min F maj");

        // With Shift, Ctrl or Alt it is no delete at all.
        EXPECT_FALSE (
            view().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_EQ (names(), "C maj A min F maj");

        select ({0, 2});
        EXPECT_TRUE (view().keyPressed (del));
        pump();
        // The names are joined from slot 0 on, so finding this one alone also shows that the
        // remaining chord has closed up from slot 1.
        EXPECT_EQ (names(), "A min");

        // A single undo() must restore both chords; with one step per tile, only one of them would
        // return.
        progression.getUndoManager().undo();
        pump();
        EXPECT_EQ (names(), "C maj A min F maj") << "one undo brings both back";
    }

    TEST_F (MainViewWiring, CtrlAndADigitClickTheQuickNavigationButtons)
    {
        // X gives some digits with Ctrl held as control characters (Ctrl+3 as Escape); the key code stays.
        struct Row
        {
            // The digit is passed as the key code and the text as the typed character. The four
            // flags are the whole state expected after the press, not just the one that is
            // switched on.
            char digit;
            juce::juce_wchar text;
            bool matrix, pads, chordEditor, modulation;
        };

        // The order of the rows matters because state carries over: each press must also close
        // what the row before opened, and the last one closes everything.
        const Row rows[] = {
            {'2', '2', true, false, false, false},  // EDIT
            {'4', 0x1c, false, true, false, false}, // PAD
            {'3', 0x1b, false, false, true, false}, // CHORD
            {'5', '5', false, false, false, true},  // MOD
            {'1', '1', false, false, false, false}, // MAIN
        };

        for (const auto& row : rows)
        {
            // With text 0x1b, a handler that looked at the character would see Escape for Ctrl+3.
            // The key code is still '3', and that is what has to be matched.
            EXPECT_TRUE (view().keyPressed (juce::KeyPress (row.digit, juce::ModifierKeys::ctrlModifier, row.text)));
            // The buttons' effects need the message loop to run before the state is read.
            pump (30);
            EXPECT_EQ (state.progressionState.isMatrixOpen.get(), row.matrix) << row.digit;
            EXPECT_EQ (state.progressionState.isPadOpen.get(), row.pads) << row.digit;
            EXPECT_EQ (state.displayState.isEditingChord.get(), row.chordEditor) << row.digit;
            EXPECT_EQ (state.modulationState.isModulationOpen.get(), row.modulation) << row.digit;
        }

        // Without Ctrl a digit is the instrument's, not the view's.
        EXPECT_FALSE (view().keyPressed (juce::KeyPress ('2', {}, '2')));
    }

    TEST_F (MainViewWiring, AScaleChosenInTheModulationExplorerStopsTheListFollowingTheTarget)
    {
        auto* list = dynamic_cast<ResultList*> (view().getResultList());
        ASSERT_NE (list, nullptr);
        // The list has to be following at the start, or the check after the choice would pass
        // without any wiring.
        ASSERT_TRUE (list->followTarget);

        view().toggleModulationExplorer (true);
        auto* explorer = dynamic_cast<ModulationExplorer*> (view().getModulationExplorer());
        ASSERT_NE (explorer, nullptr);
        ASSERT_NE (explorer->onScaleChosen, nullptr) << "the main view hands the explorer its list";
        // Called directly to test the connection by itself, before a real choice is made through
        // the selector below.
        explorer->onScaleChosen();
        EXPECT_FALSE (list->followTarget);

        // The choice itself still becomes the selected scale.
        const auto minor = getScaleByName ("A Minor scale");
        // The synchronous notification runs the selector's handler before this call returns, so
        // the state can be checked on the next line.
        explorer->scaleSelector.setSelectedId (getScaleMenuId (*minor), juce::sendNotificationSync);
        EXPECT_EQ (state.displayState.selectedScale.get(), minor->getScaleId());
    }
    TEST_F (MainViewWiring, ANewChordSetsFolderChosenInTheSideMenuFillsTheBrowsersUserPicker)
    {
        // The new folder holds one set inside a sub-folder. The file's name without its extension
        // is what the picker is expected to list.
        const auto folder = home.folder.getChildFile ("Other Sets");
        ASSERT_TRUE (folder.getChildFile ("Ballads").createDirectory());
        ASSERT_TRUE (folder.getChildFile ("Ballads/Night Drive.xml")
                         .replaceWithText ("<CHORDSET version=\"2\" uuid=\"5a1f0c2e-7b3d-4e8f-9c6a-2d4b8e1f3a70\">"
                                           "<CHORD><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/><NOTE MIDI=\"67\"/></CHORD>"
                                           "</CHORDSET>"));
        auto* browser = dynamic_cast<GrandBrowser*> (view().getBrowser());
        ASSERT_NE (browser, nullptr);
        const auto listed = [browser]
        {
            juce::StringArray texts;
            // The second argument makes the iterator go into sub-menus, where the sets of a
            // sub-folder are listed.
            for (juce::PopupMenu::MenuItemIterator it (*browser->navBar.userSetSelector.display.comboBox.getRootMenu(),
                                                       true);
                 it.next();)
                texts.add (it.getItem().text);
            return texts;
        };
        // Makes sure the name is not there beforehand, so finding it later must come from the new
        // folder.
        ASSERT_FALSE (listed().contains ("Night Drive"));

        // Calls the handler for a chosen folder without opening a file dialog. The picker is read
        // straight afterwards with no pump(), so it has to be refilled within this call.
        view().getSideMenuPanel().getSettingsMenu().chordSetsFolderChosen (folder);
        EXPECT_TRUE (listed().contains ("Night Drive"));
        EXPECT_TRUE (listed().contains ("Ballads")) << "under its sub-folder";
    }
    TEST_F (MainViewWiring, TheSelectionsToolbarGoesBehindTheOpenMatrixAndPadsAndComesBackAfter)
    {
        hub.getProgressionModel().insertChordsAt ({chord ("C maj"), chord ("A min")}, 0, true);
        pump();
        auto& list = builder().getMatrixList();
        auto& selection = LassoableSelection::of (hub);
        selection.addToSelection (list.getHolder (0, 0)->getTile());
        selection.addToSelection (list.getHolder (0, 1)->getTile());
        // Delivers the pending selection change now, without waiting for the message loop.
        MultiSelectModel::of (hub).getChordItems().dispatchPendingMessages();
        // Moves the test clock forward instead of sleeping, so that the toolbar is up before its
        // depth is examined.
        clock.advance (440.0);
        auto* toolbar = view().getMultiSelectToolbar();
        ASSERT_NE (toolbar, nullptr);
        ASSERT_TRUE (toolbar->isVisible());
        // JUCE draws children in index order, so 0 is the rearmost and a higher index lies further
        // in front.
        const auto depth = [&] { return view().getIndexOfChildComponent (toolbar); };
        // Both indices are looked up at each call, since moving one child to another depth shifts
        // the indices of others.
        const auto above = [&] { return depth() > view().getIndexOfChildComponent (view().getBuilder()); };
        ASSERT_TRUE (above());

        builder().toggleMatrixPanel (false);
        EXPECT_EQ (depth(), 0) << "behind the open matrix";
        // The same call toggles the panel back, and the toolbar must return in front of the
        // builder, not merely leave index 0.
        builder().toggleMatrixPanel (false);
        EXPECT_TRUE (above()) << "back over the compact builder";

        builder().togglePadPanel (false);
        EXPECT_EQ (depth(), 0) << "behind the open pads";
        builder().togglePadPanel (false);
        EXPECT_TRUE (above());
    }
    TEST_F (MainViewWiring, AChordEditedFromThePadsShowsItsPatternAndPlaysTheEditorsKeysOnTheOutputChannel)
    {
        auto& progression = hub.getProgressionModel();
        progression.insertChordsAt ({chord ("C maj")}, 0, true);
        progression.ensureTabExists (1, true);
        progression.selectTab (1);
        progression.insertChordsAt ({chord ("D min"), chord ("G maj")}, 0, true);
        // Goes back to the first pattern, so that a later selection of 1 can only come from
        // opening the editor.
        progression.selectTab (0);
        // Set before the editor opens, to show that the keyboards pick up the current channel at
        // that moment.
        state.triggerState.outputMIDIChannel = 5;
        pump();

        // The pads bind the first pattern; the edit corner of the second pattern's tile opens the editor.
        builder().togglePadPanel (false);
        ASSERT_TRUE (state.progressionState.isPadOpen.get());
        auto* tile = builder().padPanel.grid.getHolder (1, 1)->getTile();
        ASSERT_NE (tile, nullptr);
        tile->openChordEditor();
        pump();

        // Opening the editor closes the pads, so the two are not open together.
        EXPECT_FALSE (state.progressionState.isPadOpen.get());
        ASSERT_TRUE (state.displayState.isEditingChord.get());
        // The pattern being edited and the pattern selected are separate values, and both have to
        // move to 1 here.
        EXPECT_EQ (progression.isEditingTabNum.load(), 1);
        EXPECT_EQ (progression.selectedTabNum.load(), 1) << "the builder shows the pattern being edited";

        auto* panel = dynamic_cast<KeyboardPanel*> (view().getKeyboardPanel());
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->carbonKeyboard.keyboard.getMidiChannel(), 5);
        EXPECT_EQ (panel->fretboard.midiChannel, 5);

        state.triggerState.outputMIDIChannel = 7;
        // The channel was changed while the editor was open; after closing it, both the keyboard
        // and the fretboard must have the new one.
        view().setChordEditorOpen (false);
        EXPECT_EQ (panel->carbonKeyboard.keyboard.getMidiChannel(), 7);
        EXPECT_EQ (panel->fretboard.midiChannel, 7);

        // From the compact builder the selection stays where the user has it.
        progression.selectTab (0);
        builder().getMatrixList().getHolder (0, 0)->getTile()->openChordEditor();
        // Waits as in the pad case above, so that a late change of the selection would be caught
        // by the check.
        pump();
        EXPECT_EQ (progression.selectedTabNum.load(), 0);
    }
} // namespace
} // namespace harvex::test
