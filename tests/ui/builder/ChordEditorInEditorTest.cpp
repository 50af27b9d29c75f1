/*
 * Runs the chord editor inside a complete plugin editor: piano clicks build a chord, the
 * progression model stores it, and the playback engine sends it out as MIDI. The fixture's
 * openEditor() has to come first, since it fills the pointers that clickKey() and the tests use,
 * and closeEditor() comes last. Between those two a test may close the chord editor and open it
 * again from a slot, after which it must fetch the voicing editor anew.
 */
#include "ui/builder/VoicingEditor.h"

#include "ui/builder/ProgressionBuilder2.h"

#include "core/HarvexManager.h"
#include "support/ui/BrowserViewFixtures.h"
#include "ui/explorer/ExplorerFixtures.h"
#include "ui/explorer/KeyboardPanel.h"
#include "ui/shell/DesktopEditor.h"
#include "ui/shell/DesktopUI.h"

#include <set>

namespace harvex::test
{
namespace
{
    /** The open editor of an instance, with the chord editor opened on a slot as EDIT does it. */
    template <class Base>
    class ChordEditorFixture : public BrowserViewFixture<Base>
    {
    protected:
        // Prepares the processor at 48 kHz with blocks of 512 samples, the block size that the
        // playback test later renders. The guide is switched off before the editor is created.
        void openEditor (int slotIdx)
        {
            this->hub.getSchema().guide.setValue (this->hub, false, false);
            installDesktopEditor (this->processor);
            this->processor.setRateAndBufferSizeDetails (48000.0, 512);
            this->processor.prepareToPlay (48000.0, 512);
            editor.reset (this->processor.createEditorIfNeeded());
            // The reference cast throws std::bad_cast if the created editor is not a
            // DesktopEditor, which is why installDesktopEditor() runs before
            // createEditorIfNeeded().
            main = dynamic_cast<DesktopEditor&> (*editor).getMainView();
            ASSERT_NE (main, nullptr);
            panel = dynamic_cast<KeyboardPanel*> (main->getKeyboardPanel());
            ASSERT_NE (panel, nullptr);

            auto& progression = this->hub.getProgressionModel();
            // Pattern and slot are written before the editor is opened, so that it already finds
            // its target when it opens.
            progression.isEditingTabNum = 0;
            progression.isEditingIndex = slotIdx;
            this->hub.setChordEditorOpen (true);
            voicingEditor = dynamic_cast<VoicingEditor*> (main->getChordEditor());
            ASSERT_NE (voicingEditor, nullptr);
            pump();
        }

        void closeEditor()
        {
            // JUCE expects the processor to hear of the deletion while the editor still exists, so
            // this call has to precede the reset.
            this->processor.editorBeingDeleted (editor.get());
            editor.reset();
        }

        /** A click on a key of the panel's piano, as the mouse makes it. */
        void clickKey (int note)
        {
            auto& keyboard = panel->carbonKeyboard.keyboard;
            // Takes the key's horizontal centre but picks the height by colour: 40 for a black key
            // such as 61, 90 for a white one such as 60. Black keys overlap the upper part of
            // their white neighbours, so a white key is hit lower down.
            const auto at =
                keyboard.getRectangleForKey (note).getCentre().withY (MidiKeyboard::isBlackKey (note) ? 40.0f : 90.0f);
            keyboard.mouseDown (mouseEventAt (keyboard, at, at));
            // The release carries empty modifiers, because no mouse button is held any more at
            // that point.
            keyboard.mouseUp (mouseEventAt (keyboard, at, at, {}));
            pump();
        }

        // Owns the component tree that the three raw pointers below point into, so they are stale
        // once closeEditor() has run.
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        DesktopUI* main = nullptr;
        KeyboardPanel* panel = nullptr;
        // Valid only while the chord editor is open. After closing, getChordEditor() returns null,
        // so each reopening has to assign this again.
        VoicingEditor* voicingEditor = nullptr;
    };

    using ChordEditorInEditorTest = ChordEditorFixture<testing::Test>;

    // The user's whole path in one instance: EDIT opens the editor on a slot, three clicks on the
    // piano make a chord, the editor stores it, and the progression then plays it from that slot.
    TEST_F (ChordEditorInEditorTest, AChordMadeOnThePianoIsStoredInItsSlotAndPlaysFromThere)
    {
        openEditor (0);
        EXPECT_EQ (main->getChordEditor()->getBounds(), juce::Rectangle<int> (0, 169, 1000, 405));
        EXPECT_TRUE (state.displayState.isEditingChord.get());

        // Middle C, E and G. Each click adds its key to the chord, so three single clicks end as
        // one chord of three pitches.
        for (const auto note : {60, 64, 67})
            clickKey (note);

        auto& progression = hub.getProgressionModel();
        const auto chordInSlot = progression.getSlot (0, 0)->getChord();
        ASSERT_NE (chordInSlot, nullptr);
        EXPECT_EQ (chordInSlot->getPitches (true), (std::vector<int>{60, 64, 67}));
        EXPECT_EQ (chordInSlot->getName (false), "C maj");
        EXPECT_FALSE (voicingEditor->noteSuggestionsRow.isEmpty());

        // Closing leaves the chord and clears the editor's keys.
        clickWithMouse (voicingEditor->closeButton);
        pump();
        EXPECT_EQ (main->getChordEditor(), nullptr);
        EXPECT_FALSE (state.displayState.isEditingChord.get());
        EXPECT_TRUE (hub.getKeyState().getLayerNotes (HarvexKeyState::editorLayer, true).empty());

        hub.getPlaybackEngine().play ("builder", {});
        std::set<int> played;
        juce::AudioBuffer<float> buffer (2, 512);
        // Renders without an audio device and stops as soon as three different notes have sounded.
        // The limit of 40 blocks is 20480 samples, about 0.43 seconds at 48 kHz, and keeps a
        // silent engine from hanging the test.
        for (int block = 0; block < 40 && played.size() < 3; ++block)
        {
            juce::MidiBuffer midi;
            buffer.clear();
            processor.processBlock (buffer, midi);
            for (const auto meta : midi)
                if ((meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                    played.insert (meta.data[1]);
            pump (1);
        }
        EXPECT_EQ (played, (std::set<int>{60, 64, 67}));
        hub.getPlaybackEngine().stop (PlaybackStopRequest::all, false);
        closeEditor();
    }

    // The slots open the editor: an empty slot's plus on that slot (which then holds a rest and
    // the chord played), a filled slot's edit corner on its chord, whose keys the piano then shows.
    TEST_F (ChordEditorInEditorTest, TheSlotsOpenTheEditorOnThemselvesAndShowWhatItStores)
    {
        // Opened on slot 0 and closed at once, so that every later opening comes from the slots
        // themselves.
        openEditor (0);
        clickWithMouse (voicingEditor->closeButton);
        pump();
        auto* builder = dynamic_cast<ProgressionBuilder2*> (main->getBuilder());
        ASSERT_NE (builder, nullptr);
        auto& progression = hub.getProgressionModel();
        progression.addSlot (chord ("F maj"), 1, 0, false, false);
        pump();

        // Mind the argument order: getHolder() takes the pattern first and the slot second, while
        // getSlot() and addSlot() take the slot first. Holder (0, 3) and slot (3, 0) are the same
        // place.
        auto* empty = builder->getMatrixList().getHolder (0, 3);
        ASSERT_NE (empty, nullptr);
        // triggerClick() posts the click as a message, so the editor exists only after messages
        // have been pumped.
        empty->getPlusButton().triggerClick();
        pump (50);
        voicingEditor = dynamic_cast<VoicingEditor*> (main->getChordEditor());
        ASSERT_NE (voicingEditor, nullptr);
        EXPECT_EQ (progression.isEditingIndex.load(), 3);
        ASSERT_NE (progression.getSlot (3, 0)->getChord(), nullptr);
        EXPECT_TRUE (progression.getSlot (3, 0)->getChord()->isRest());

        for (const auto note : {62, 65, 69})
            clickKey (note);
        EXPECT_EQ (progression.getSlot (3, 0)->getChord()->getName (false), "D min");
        // The holder fetched while it was empty is still the same one; it has gained a tile for
        // the stored chord.
        ASSERT_NE (empty->getTile(), nullptr);
        EXPECT_EQ (empty->getTile()->getChord()->getPitches (true), (std::vector<int>{62, 65, 69}));

        clickWithMouse (voicingEditor->closeButton);
        pump();
        auto* filled = builder->getMatrixList().getHolder (0, 1);
        ASSERT_NE (filled, nullptr);
        ASSERT_NE (filled->getTile(), nullptr);
        filled->getTile()->openChordEditor();
        pump (50);
        voicingEditor = dynamic_cast<VoicingEditor*> (main->getChordEditor());
        ASSERT_NE (voicingEditor, nullptr);
        EXPECT_EQ (progression.isEditingIndex.load(), 1);
        auto keys = hub.getKeyState().getLayerNotes (HarvexKeyState::editorLayer, true);
        // The order of the layer's notes is not relied on, so they are sorted before the
        // comparison with the chord's pitches.
        std::sort (keys.begin(), keys.end());
        EXPECT_EQ (keys, progression.getSlot (1, 0)->getChord()->getPitches (true));
        EXPECT_EQ (voicingEditor->getWorkingChord()->getName (false), "F maj");
        closeEditor();
    }

    class DisplayChordEditorTest : public ChordEditorFixture<DisplayTest>
    {
    };

    TEST_F (DisplayChordEditorTest, TheEditorWithSuggestionsAndASearch)
    {
        openEditor (1);
        showOnDesktop (*editor, 1000, 700);
        // A, C, E and G: a root with three more notes, held as the working chord while both
        // suggestion rows are checked.
        for (const auto note : {57, 60, 64, 67})
            clickKey (note);
        clickWithMouse (*voicingEditor->circleOfFifths.getMinorButton (9));
        pump (150);

        auto picture = snapshot (*editor);
        writeScreenshot (picture, "chord-editor-suggestions");
        EXPECT_FALSE (voicingEditor->noteSuggestionsRow.isEmpty());
        EXPECT_FALSE (voicingEditor->circleSuggestionsRow.isEmpty());

        voicingEditor->searchField.editor.setText ("G# sus", true);
        pump (150);
        picture = snapshot (*editor);
        writeScreenshot (picture, "chord-editor-search");
        EXPECT_FALSE (voicingEditor->searchResultsRow.isEmpty());
        EXPECT_FALSE (voicingEditor->searchHintLabel.isVisible());

        // The search row's first tile names a chord on G#.
        const auto found = voicingEditor->searchResultsRow.getChords();
        // An assertion rather than an expectation, because front() on an empty list is undefined.
        ASSERT_FALSE (found.empty());
        EXPECT_EQ (found.front()->getRoot()->pitchClass, 8);

        // The window is taken off the desktop before closeEditor() deletes the component.
        editor->removeFromDesktop();
        closeEditor();
    }
} // namespace
} // namespace harvex::test
