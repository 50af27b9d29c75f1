/*
 * Drives the whole audio processor without a host: each test prepares it at 48 kHz with 512-sample
 * blocks, opens its desktop editor and calls processBlock by hand. One follows a mouse press from
 * the keyboard to MIDI and on to audio, the other a played chord back to the pixels of the keys.
 * The order of steps matters: the editor kind is installed before the editor is created, and a
 * block has to run before a queued note can reach the output.
 */
#include "ui/explorer/KeyboardPanel.h"

#include "ExplorerFixtures.h"
#include "theory/Chord.h"
#include "ui/shell/DesktopEditor.h"

#include <map>
#include <set>

namespace harvex::test
{
namespace
{
    using KeyboardInEditorTest = BrowserViewFixture<testing::Test>;

    // The processor's own path: a click on the open editor's keyboard queues the note in the
    // keyboard state, the next block sends it to the MIDI output, the preview instrument sounds it,
    // and the output's note is what the keyboard then draws as down.
    TEST_F (KeyboardInEditorTest, AClickOnTheEditorsKeyboardPlaysThroughTheOutputAndThePreviewInstrument)
    {
        installDesktopEditor (processor);
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        state.audioState.playbackSoundId = 54; // the fixture's installed sound
        ASSERT_GE (hub.getSoundManager().loadCurrentSound().filesLoaded, 1);

        // The caller owns the editor that createEditorIfNeeded returns, hence the unique_ptr.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto* main = dynamic_cast<DesktopEditor&> (*editor).getMainView();
        ASSERT_NE (main, nullptr);
        auto* panel = dynamic_cast<KeyboardPanel*> (main->getKeyboardPanel());
        ASSERT_NE (panel, nullptr);
        auto& keyboard = panel->carbonKeyboard.keyboard;
        // Takes the key's centre x but a y low on the key, under the ends of the black keys, so
        // that the press lands on the white key.
        const auto at = keyboard.getRectangleForKey (60).getCentre().withY (90.0f);
        keyboard.mouseDown (mouseEventAt (keyboard, at, at));

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        buffer.clear();
        processor.processBlock (buffer, midi);
        bool noteOn = false;
        // Masking with 0xf0 drops the channel, so a note-on counts on any channel. Velocity must
        // be above 0 because MIDI treats a note-on with velocity 0 as a note-off.
        for (const auto meta : midi)
            noteOn = noteOn || ((meta.data[0] & 0xf0) == 0x90 && meta.data[1] == 60 && meta.data[2] > 0);
        EXPECT_TRUE (noteOn) << "the note reaches the MIDI output in the first block";
        EXPECT_TRUE (processor.getKeyboardState().isNoteOn (1, 60)) << "and sounds at the output, so it is drawn down";

        bool sounding = false;
        // Each pass measures the block already rendered before it clears the buffer and renders
        // the next, so the first look is at the block that carried the note-on. Eight looks of 512
        // samples cover about 85 ms at 48 kHz.
        for (int i = 0; i < 8 && ! sounding; ++i)
        {
            sounding = buffer.getMagnitude (0, 0, 512) > 0.0f;
            midi.clear();
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
        EXPECT_TRUE (sounding) << "the preview instrument plays it";

        keyboard.mouseUp (mouseEventAt (keyboard, at, at, {}));
        // The processor must forget its active editor before the editor is destroyed; JUCE asserts
        // in the editor's destructor otherwise.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }
    // A progression playing through the processor lights the keys it sounds on the open editor's piano.
    TEST_F (KeyboardInEditorTest, APlayingProgressionLightsTheKeysItSounds)
    {
        hub.getSchema().guide.setValue (hub, false, false);
        installDesktopEditor (processor);
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        auto& model = hub.getProgressionModel();
        model.getUndoManager().perform (new ProgressionModel::AddSlotAt (model, 0, 0, getSharedChordByName ("C maj")));

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto& panel = dynamic_cast<KeyboardPanel&> (*dynamic_cast<DesktopEditor&> (*editor).getMainView()->getKeyboardPanel());
        auto& keyboard = panel.carbonKeyboard.keyboard;
        // Renders the keyboard afresh on each call, so the same lambda gives the colour before and
        // after the notes sound, with no window on screen.
        const auto pixelOf = [&keyboard] (int note)
        {
            const auto at = keyboard.getRectangleForKey (note).getCentre().withY (90.0f).toInt();
            return keyboard.createComponentSnapshot (keyboard.getLocalBounds()).getPixelAt (at.x, at.y);
        };
        std::map<int, juce::Colour> before;
        for (int note = 0; note < 128; ++note)
            if (! keyboard.getRectangleForKey (note).isEmpty() && juce::MidiMessage::isMidiNoteBlack (note) == false)
                before[note] = pixelOf (note);

        hub.getPlaybackEngine().play ("builder", {});
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        std::set<int> played;
        // Stops at the first block that holds a note-on, so the whole chord is expected to start
        // within one block. The limit of 40 blocks, about 0.43 s, keeps a silent engine from
        // hanging the test.
        for (int block = 0; block < 40 && played.empty(); ++block)
        {
            midi.clear();
            buffer.clear();
            processor.processBlock (buffer, midi);
            for (const auto meta : midi)
                if (meta.getMessage().isNoteOn())
                    played.insert (meta.getMessage().getNoteNumber());
        }
        ASSERT_FALSE (played.empty()) << "the progression reaches the MIDI output";
        // Taking notes modulo 12 makes the check independent of octave and voicing: 60, 64 and 67
        // become 0, 4 and 7.
        std::set<int> pitchClasses;
        for (auto n : played)
            pitchClasses.insert (n % 12);
        EXPECT_EQ (pitchClasses, (std::set<int>{0, 4, 7}));

        // Runs the keyboard's timer step directly instead of waiting for the message loop to do
        // it.
        keyboard.timerCallback();
        int lit = 0;
        for (auto note : played)
        {
            // Has to come before the lookup below, because operator[] on the map would insert a
            // default colour for a note that was never sampled.
            if (before.count (note) == 0)
                continue;
            EXPECT_NE (pixelOf (note), before[note]) << "note " << note << " is drawn down";
            ++lit;
        }
        EXPECT_GE (lit, 2) << "C and E and G are white keys in view";
        // The map is sorted by note, so its first entry is the lowest sampled key; if that is also
        // the lowest note played, the next one is used.
        const auto unplayed = before.begin()->first == *played.begin() ? std::next (before.begin()) : before.begin();
        EXPECT_EQ (pixelOf (unplayed->first), unplayed->second) << "a key that is not played stays as it was";

        hub.getPlaybackEngine().stop ({}, false);
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }
} // namespace
} // namespace harvex::test
