/*
 * Tests the chord editor as a loop between three places: the keys of the editor layer, the working
 * chord built from them and the slot in the progression model. Keys set by a test reach the chord
 * and the slot through an asynchronous update, and the model's change message then reloads the
 * slot into the keys. refresh and pump run these two stages by hand, in that order. The slot to
 * edit is named by two indices in the model, which must be set before the editor loads.
 */
#include "ui/builder/VoicingEditor.h"

#include "core/HarvexManager.h"
#include "support/ui/BrowserViewFixtures.h"
#include "ui/explorer/ExplorerFixtures.h"

namespace harvex::test
{
namespace
{
    class VoicingEditorTest : public BrowserViewFixture<KitTest>
    {
    protected:
        static constexpr int layer = HarvexKeyState::editorLayer;

        ProgressionModel& progression{hub.getProgressionModel()};
        HarvexKeyState& keys{hub.getKeyState()};

        // Overrides the set-up of the fixture, so it has to call it first. From then on the third
        // slot of pattern 0 is the one being edited.
        void SetUp() override
        {
            KitTest::SetUp();
            progression.isEditingTabNum = 0;
            progression.isEditingIndex = 2;
        }

        std::unique_ptr<VoicingEditor> openEditor()
        {
            auto editor = std::make_unique<VoicingEditor> (processor.getKeyboardState(), hub);
            editor->setBounds (0, 0, 1000, 405);
            // Reads the editing indices, so a test that wants a chord in the slot at opening has
            // to add it before calling openEditor.
            editor->loadEditedSlot();
            return editor;
        }

        /** The keyboard's part: set the editor's keys (and velocities), then ask for a refresh. */
        void playKeys (VoicingEditor& editor, const std::vector<int>& notes, const std::vector<float>& velocities = {})
        {
            // Clears the layer first, or keys from an earlier call would still sound in the new
            // chord. Velocities are set before the keys go on, and a note without one gets 0.7.
            keys.setAllKeys (layer, false, true);
            for (size_t i = 0; i < notes.size(); ++i)
                keys.setVelocity (notes[i], i < velocities.size() ? velocities[i] : 0.7f);
            keys.setKeys (notes, layer, true);
            refresh (editor);
        }

        static void refresh (VoicingEditor& editor)
        {
            // handleUpdateNowIfNeeded does nothing unless an update is pending, so one is
            // requested first and then run at once.
            editor.triggerAsyncUpdate();
            editor.handleUpdateNowIfNeeded();
            pump(); // the model's "General" reloads the slot
        }

        ChordPtr slotChord (int idx = 2) const { return progression.getSlot (idx, 0)->getChord(); }

        std::vector<int> editorKeys() const
        {
            auto k = keys.getLayerNotes (layer, true);
            // Sorted, so that the comparisons do not depend on the order in which the layer lists
            // its notes.
            std::sort (k.begin(), k.end());
            return k;
        }

        // Returns void because a fatal assertion needs it. The sizes are asserted first to keep
        // the index valid in both vectors; a failure there ends this helper but not the test that
        // called it.
        static void expectVelocities (const Chord& chord, const std::vector<float>& expected)
        {
            const auto v = chord.getVelocities();
            ASSERT_EQ (v.size(), expected.size());
            for (size_t i = 0; i < v.size(); ++i)
                EXPECT_NEAR (v[i], expected[i], 0.01f) << i;
        }
    };

    TEST_F (VoicingEditorTest, TheLayoutPlacesEveryChildWhereTheEditorsBoundsSay)
    {
        auto editor = openEditor();
        EXPECT_EQ (editor->closeButton.getBounds(), juce::Rectangle<int> (966, 6, 23, 23));
        // The two arrows and the label touch each other: 579 + 20 = 599 and 599 + 72 = 671.
        EXPECT_EQ (editor->controlBlock.getBounds(), juce::Rectangle<int> (801, 10, 145, 52));
        EXPECT_EQ (editor->inversionUpButton.getBounds(), juce::Rectangle<int> (671, 0, 20, 45));
        EXPECT_EQ (editor->inversionLabel.getBounds(), juce::Rectangle<int> (599, 0, 72, 45));
        EXPECT_EQ (editor->inversionDownButton.getBounds(), juce::Rectangle<int> (579, 0, 20, 45));
        EXPECT_EQ (editor->circleOfFifths.getBounds(), juce::Rectangle<int> (13, 139, 172, 172));
        EXPECT_EQ (editor->redoButton.getBounds(), juce::Rectangle<int> (93, 10, 70, 26));
        EXPECT_EQ (editor->velocityButton.getBounds(), juce::Rectangle<int> (420, 10, 70, 26));
        EXPECT_EQ (editor->searchField.getBounds(), juce::Rectangle<int> (306, 284, 130, 26));
        EXPECT_EQ (editor->noteSuggestionsRow.getBounds(), juce::Rectangle<int> (220, 71, 726, 75));
        EXPECT_EQ (editor->searchHintLabel.getBounds(), juce::Rectangle<int> (238, 304, 708, 75));
        EXPECT_EQ (editor->bottomShadow.getBounds(), juce::Rectangle<int> (0, 403, 1000, 2));

        // A shorter editor shrinks the last row first.
        editor->setSize (1000, 340);
        // The row's hint starts at y 304, and 340 - 304 leaves 36 of the usual 75 px. The row
        // above it keeps its full height.
        EXPECT_EQ (editor->searchResultsRow.getHeight(), 36);
        EXPECT_EQ (editor->circleSuggestionsRow.getHeight(), 75);
    }

    TEST_F (VoicingEditorTest, TheWorkingChordTakesItsOctaveAndBasePitchFromTheLowestKey)
    {
        auto editor = openEditor();

        // A null type means that type and root are not checked for this row; the -1 beside it is
        // then unused.
        struct Row
        {
            std::vector<int> keys;
            int octave, base;
            std::vector<int> relative;
            const char* type;
            int root;
        };
        // The base is the lowest key taken down to its C, and the octave is base / 12 - 2. For 59
        // that gives 48 and octave 2, and the key itself becomes interval 59 - 48 = 11. For 45 the
        // base is 36 and the octave 1.
        const Row rows[] = {
            {{60, 64, 67}, 3, 60, {0, 4, 7}, "maj", 0},
            {{59, 60, 64, 67}, 2, 48, {11, 12, 16, 19}, nullptr, -1},
            {{62}, 3, 60, {2}, "?", 2}, // a single key: the ad hoc type on that key
            {{45, 57}, 1, 36, {9, 21}, nullptr, -1},
        };

        for (const auto& row : rows)
        {
            playKeys (*editor, row.keys);
            const auto& chord = editor->getWorkingChord();
            ASSERT_NE (chord, nullptr);
            EXPECT_EQ (chord->getOctave(), row.octave) << row.keys.front();
            EXPECT_EQ (chord->getVoicing()->relativePitch, row.base) << row.keys.front();
            EXPECT_EQ (chord->getVoicing()->intervals, row.relative) << row.keys.front();
            EXPECT_EQ (chord->getVoicing()->kind, "edit");
            // Base plus interval has to give back the pressed keys, such as 48 + 11 = 59; no
            // voicing rule may move them.
            EXPECT_EQ (chord->getPitches (true), row.keys) << "the chord sounds the keys themselves";
            if (row.type != nullptr)
            {
                EXPECT_EQ (chord->getType()->name, row.type);
                EXPECT_EQ (chord->getRoot()->pitchClass, row.root);
            }
        }

        // Each note keeps the velocity its key was given.
        playKeys (*editor, {60, 64, 67}, {0.2f, 0.5f, 0.9f});
        expectVelocities (*editor->getWorkingChord(), {0.2f, 0.5f, 0.9f});
        // The slot's chord is checked beside the working chord, as velocities could be lost on the
        // way into the model.
        expectVelocities (*slotChord(), {0.2f, 0.5f, 0.9f});
    }

    TEST_F (VoicingEditorTest, OpeningOnAnEmptySlotStoresARestAsOneUndoableStep)
    {
        ASSERT_TRUE (progression.getSlot (2, 0)->isEmpty());
        auto editor = openEditor();
        // Runs the update left by opening, if one is pending, and then the messages it leads to.
        editor->handleUpdateNowIfNeeded();
        pump();

        ASSERT_NE (slotChord(), nullptr);
        EXPECT_TRUE (slotChord()->isRest());
        EXPECT_TRUE (editor->getWorkingChord()->isRest());
        EXPECT_TRUE (editor->noteHintLabel.isVisible());
        EXPECT_FALSE (editor->velocityButton.isEnabled());

        // The reload that follows the undo leaves the slot as the undo made it.
        progression.getUndoManager().undo();
        pump();
        EXPECT_TRUE (progression.getSlot (2, 0)->isEmpty());
        // If the reload stored a rest again, that new action would discard the redo history, so a
        // step left to redo shows that nothing was written.
        EXPECT_TRUE (progression.getUndoManager().canRedo());
        EXPECT_TRUE (editorKeys().empty());
    }

    TEST_F (VoicingEditorTest, ASaveIsOneUndoStepThatRestoresTheChordAndTheEditingIndices)
    {
        progression.addSlot (chord ("A min"), 2, 0, false, false);
        // Kept as pitches rather than as a pointer, since the slot gets another chord during the
        // test.
        const auto before = slotChord()->getPitches (true);
        auto editor = openEditor();
        EXPECT_EQ (editorKeys(), before) << "the editor's keys show the slot's chord";
        EXPECT_TRUE (editor->undoButton.isEnabled());

        playKeys (*editor, {60, 64, 67});
        EXPECT_EQ (slotChord()->getPitches (true), (std::vector<int>{60, 64, 67}));
        EXPECT_EQ (slotChord()->getName (false), "C maj");

        // The editor closes (or another slot is edited); one undo brings both back.
        progression.isEditingIndex = -1;
        progression.isEditingTabNum = -1;
        progression.getUndoManager().undo();
        pump();
        EXPECT_EQ (slotChord()->getPitches (true), before);
        EXPECT_EQ (progression.isEditingIndex.load(), 2);
        EXPECT_EQ (progression.isEditingTabNum.load(), 0);
        EXPECT_EQ (editorKeys(), before) << "and the editor reloads the slot";
        EXPECT_TRUE (editor->redoButton.isEnabled());

        // Nothing is saved while the indices name no slot.
        progression.isEditingIndex = 9;
        playKeys (*editor, {62, 65});
        EXPECT_EQ (slotChord()->getPitches (true), before);
    }

    // A chord put in under Db major reads Db; a new voicing of it keeps that whatever scale is
    // selected, and a new root is written in the selected scale.
    TEST_F (VoicingEditorTest, ANewVoicingKeepsTheSpellingOfItsRoot)
    {
        // The scale selected while the chord is added decides how its root is written, so this
        // comes before addSlot. The change to E major follows only then.
        hub.setSelectedScale (getScaleByName ("C#/Db Major scale"));
        progression.addSlot (chord ("C#/Db maj"), 2, 0, false, false);
        hub.setSelectedScale (getScaleByName ("E Major scale"));
        const auto e = getScaleByName ("E Major scale");
        EXPECT_EQ (slotChord()->getNameInScale (e, false), "Db maj");

        auto editor = openEditor();
        // Still a chord on pitch class 1, now with the root doubled at 73. Rebuilding it from the
        // keys alone would lose the flat and spell it C# in E major.
        playKeys (*editor, {61, 65, 68, 73});
        EXPECT_EQ (slotChord()->getPitches (true), (std::vector<int>{61, 65, 68, 73}));
        EXPECT_EQ (slotChord()->getNameInScale (e, false), "Db maj");

        // The root moves to pitch class 3, so there is no earlier spelling to keep, and E major
        // writes that note as D#.
        playKeys (*editor, {63, 67, 70});
        EXPECT_EQ (slotChord()->getNameInScale (e, false), "D# maj") << "another root is written in the selected scale";
    }

    TEST_F (VoicingEditorTest, AKeysReleaseThatChangesNothingAddsNoUndoStep)
    {
        progression.addSlot (chord ("A min"), 2, 0, false, false);
        const auto before = slotChord()->getPitches (true);
        auto editor = openEditor();
        auto& undo = progression.getUndoManager();

        playKeys (*editor, {60, 64, 67}); // the press
        refresh (*editor);                // the release: the same keys
        // A second step for the release would make this undo land on the same C major again
        // instead of on the A minor from before.
        undo.undo();
        pump();
        EXPECT_EQ (slotChord()->getPitches (true), before) << "one undo takes the edit back";

        // New velocities on the same keys are an edit of their own.
        undo.redo();
        pump();
        // Only the first and last velocity matter as a change here: the pitches are equal, so a
        // comparison of keys alone would miss this edit.
        playKeys (*editor, {60, 64, 67}, {0.3f, 0.5f, 0.9f});
        expectVelocities (*slotChord(), {0.3f, 0.5f, 0.9f});
        undo.undo();
        pump();
        expectVelocities (*slotChord(), {0.7f, 0.7f, 0.7f});
        EXPECT_EQ (slotChord()->getPitches (true), (std::vector<int>{60, 64, 67}));
    }

    TEST_F (VoicingEditorTest, InversionStepsMoveEachVelocityWithItsVoiceWithinTheChordsLimit)
    {
        auto editor = openEditor();
        playKeys (*editor, {60, 64, 67}, {0.2f, 0.5f, 0.9f});
        ASSERT_EQ (slotChord()->getInversion(), 0);

        // The lowest voice goes up an octave and takes its velocity along: 60 with 0.2 becomes 72
        // at the end, giving 0.5, 0.9, 0.2.
        editor->rotateInversion (1);
        pump();
        EXPECT_EQ (slotChord()->getInversion(), 1);
        EXPECT_EQ (slotChord()->getPitches (true), (std::vector<int>{64, 67, 72}));
        expectVelocities (*slotChord(), {0.5f, 0.9f, 0.2f});
        EXPECT_EQ (editorKeys(), (std::vector<int>{64, 67, 72}));
        EXPECT_TRUE (editor->inversionUpButton.isEnabled());

        editor->rotateInversion (1);
        pump();
        EXPECT_EQ (slotChord()->getInversion(), 2);
        EXPECT_FALSE (editor->inversionUpButton.isEnabled()) << "a three-tone chord stops at inversion 2";
        EXPECT_TRUE (editor->inversionDownButton.isEnabled());

        // Four steps down lead from 2 through 0 to -2, the lower limit for three tones, where the
        // down button goes off.
        for (int i = 0; i < 4; ++i)
        {
            editor->rotateInversion (-1);
            pump();
        }
        EXPECT_EQ (slotChord()->getInversion(), -2);
        EXPECT_FALSE (editor->inversionDownButton.isEnabled());
        EXPECT_TRUE (editor->inversionUpButton.isEnabled());

        // Back at the bottom voice order, the first velocity is the lowest note's again.
        for (int i = 0; i < 2; ++i)
        {
            editor->rotateInversion (1);
            pump();
        }
        EXPECT_EQ (slotChord()->getInversion(), 0);
        expectVelocities (*slotChord(), {0.2f, 0.5f, 0.9f});
    }

    TEST_F (VoicingEditorTest, TheNoteRowFollowsOneThreeAndEightKeys)
    {
        auto editor = openEditor();

        struct Row
        {
            std::vector<int> keys;
            bool filled;
        };
        // One and three keys give suggestions; eight keys and none do not. The hint is shown
        // exactly when the row is empty, and the velocity button goes with the row.
        const Row rows[] = {{{62}, true}, {{60, 64, 67}, true}, {{60, 62, 64, 65, 67, 69, 71, 73}, false}, {{}, false}};

        for (const auto& row : rows)
        {
            playKeys (*editor, row.keys);
            EXPECT_EQ (! editor->noteSuggestionsRow.isEmpty(), row.filled) << row.keys.size();
            EXPECT_EQ (editor->noteHintLabel.isVisible(), ! row.filled) << row.keys.size();
            EXPECT_EQ (editor->velocityButton.isEnabled(), row.filled) << row.keys.size();
        }

        playKeys (*editor, {60, 64, 67});
        for (const auto& c : editor->noteSuggestionsRow.getChords())
        {
            EXPECT_NE (c->getType()->name, "maj") << "the working chord itself is not offered";
            // The suggestions take the octave of the working chord, whose lowest key 60 gives 60 /
            // 12 - 2 = 3.
            EXPECT_EQ (c->getOctave(), 3);
        }
    }

    TEST_F (VoicingEditorTest, ShiftsMoveEveryKeyUnlessOneWouldLeaveTheKeyboard)
    {
        auto editor = openEditor();
        playKeys (*editor, {60, 64}, {0.3f, 0.8f});

        clickWithMouse (editor->controlBlock.octaveDownButton);
        // The click only requests the update, so it is run here before the keys and the slot are
        // compared.
        editor->handleUpdateNowIfNeeded();
        pump();
        EXPECT_EQ (editorKeys(), (std::vector<int>{48, 52}));
        EXPECT_NEAR (keys.getVelocity (48), 0.3f, 0.001f);
        EXPECT_NEAR (keys.getVelocity (52), 0.8f, 0.001f);
        // The old key gives up its velocity too; left behind, it would be a stale value on a key
        // that is no longer part of the chord.
        EXPECT_EQ (keys.getVelocity (60), 0.0f);
        EXPECT_EQ (slotChord()->getPitches (true), (std::vector<int>{48, 52}));
        EXPECT_EQ (editor->controlBlock.shiftValue, -12);

        // 127 is the highest MIDI note. The shift is refused as a whole, so 120 does not move
        // either and the interval between the keys is kept.
        playKeys (*editor, {120, 127});
        clickWithMouse (editor->controlBlock.semitoneUpButton);
        editor->handleUpdateNowIfNeeded();
        EXPECT_EQ (editorKeys(), (std::vector<int>{120, 127})) << "127 cannot go up";
        // The counter is not reset by new keys: -12 from the octave click plus 1 gives -11.
        EXPECT_EQ (editor->controlBlock.shiftValue, -11) << "the counter still counts the click";
    }

    TEST_F (VoicingEditorTest, TheCircleAndTheSearchFillTheirRowsAtTheCurrentOctave)
    {
        auto editor = openEditor();
        // Without keys there is no lowest note to take an octave from, so a fixed 2 is used.
        EXPECT_EQ (editor->getCurrentOctave(), 2) << "no keys and no chord";
        playKeys (*editor, {72, 76, 79});
        EXPECT_EQ (editor->getCurrentOctave(), 4);

        clickWithMouse (*editor->circleOfFifths.getMajorButton (2));
        // A copy of the list, kept to compare with after the row has been filled again.
        const auto circled = editor->circleSuggestionsRow.getChords();
        ASSERT_FALSE (circled.empty());
        EXPECT_FALSE (editor->circleHintLabel.isVisible());
        for (const auto& c : circled)
        {
            EXPECT_EQ (c->getRoot()->pitchClass, 2);
            EXPECT_FALSE (c->getType()->isMinor);
            EXPECT_EQ (c->getOctave(), 4);
        }

        // The connector joins the circle to its row once the row holds chords.
        RecordingContext context ({0, 0, 1000, 405});
        juce::Graphics g (context);
        editor->paint (g);
        // The paint makes many fills, so the test looks for one with the right bounds and colour,
        // in no particular order. The line starts at 191, 6 px right of the circle, whose edge is
        // at 13 + 172 = 185.
        bool connector = false;
        for (const auto* op : context.fills())
            connector = connector || (op->bounds == juce::Rectangle<float> (191, 223, 23, 1) &&
                                      op->colour() == look->findColour (100));
        EXPECT_TRUE (connector);

        // The second argument sends the change notification that a typed text would cause; the
        // search runs while the messages are pumped. E# is pitch class 5, the same key as F.
        editor->searchField.editor.setText ("E#maj", true);
        pump();
        const auto found = editor->searchResultsRow.getChords();
        ASSERT_FALSE (found.empty());
        EXPECT_EQ (found.front()->getRoot()->pitchClass, 5);
        EXPECT_EQ (found.front()->getOctave(), 4);
        EXPECT_FALSE (editor->searchHintLabel.isVisible());
        EXPECT_TRUE (editor->searchField.clearButton.isVisible());

        // The next keys move both rows to their octave.
        playKeys (*editor, {48, 52, 55});
        EXPECT_EQ (editor->circleSuggestionsRow.getChords().front()->getOctave(), 2);
        EXPECT_EQ (editor->searchResultsRow.getChords().front()->getOctave(), 2);
        // The rows replace their chords instead of changing them, so a chord taken from a row
        // earlier keeps its octave.
        EXPECT_EQ (circled.front()->getOctave(), 4) << "the chords shown before are the row's own";
    }

    TEST_F (VoicingEditorTest, ClearEmptiesEverythingLeavesARestAndGoesBackToNotesMode)
    {
        progression.addSlot (chord ("G maj"), 2, 0, false, false);
        auto editor = openEditor();
        const auto before = slotChord()->getPitches (true);
        // Fills the circle's row, the search row and the keys and turns on velocity mode, so that
        // each check after Clear has something to see emptied or reset.
        clickWithMouse (*editor->circleOfFifths.getMinorButton (9));
        editor->searchField.editor.setText ("min", true);
        pump();
        // The button has to be enabled for the click to count; three keys from the stored chord
        // make it so.
        ASSERT_TRUE (editor->velocityButton.isEnabled());
        clickWithMouse (editor->velocityButton);
        ASSERT_TRUE (keys.isVelocityEditing());
        EXPECT_TRUE (editor->velocityButton.getToggleState());
        EXPECT_FALSE (editor->notesButton.getToggleState());

        clickWithMouse (editor->clearButton);
        editor->handleUpdateNowIfNeeded();
        pump (50);

        EXPECT_TRUE (editorKeys().empty());
        EXPECT_TRUE (editor->circleSuggestionsRow.isEmpty());
        EXPECT_TRUE (editor->searchResultsRow.isEmpty());
        EXPECT_TRUE (editor->noteSuggestionsRow.isEmpty());
        EXPECT_EQ (editor->circleOfFifths.getSelectedKey(), -1);
        EXPECT_TRUE (editor->searchField.editor.isEmpty());
        EXPECT_TRUE (slotChord()->isRest());
        EXPECT_FALSE (keys.isVelocityEditing()) << "Clear goes back to notes mode";
        EXPECT_TRUE (editor->notesButton.getToggleState());
        EXPECT_FALSE (editor->clearButton.isEnabled()) << "nothing is left to clear";

        // Clear touches the rows, the search text and the mode as well, but adds one step for the
        // slot, so a single undo brings G major back.
        progression.getUndoManager().undo();
        pump();
        EXPECT_EQ (slotChord()->getPitches (true), before) << "the rest goes in one undo";
    }
} // namespace
} // namespace harvex::test
