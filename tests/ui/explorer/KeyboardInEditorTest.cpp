#include "ui/explorer/KeyboardPanel.h"

#include "ExplorerFixtures.h"
#include "ui/shell/DesktopEditor.h"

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
        hub.getSchema().openGLRendering.setValue (hub, false, false);
        installDesktopEditor (processor);
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        state.audioState.playbackSoundId = 54; // the fixture's installed sound
        ASSERT_GE (hub.getSoundManager().loadCurrentSound().filesLoaded, 1);

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto* main = dynamic_cast<DesktopEditor&> (*editor).getMainView();
        ASSERT_NE (main, nullptr);
        auto* panel = dynamic_cast<KeyboardPanel*> (main->getKeyboardPanel());
        ASSERT_NE (panel, nullptr);
        auto& keyboard = panel->carbonKeyboard.keyboard;
        const auto at = keyboard.getRectangleForKey (60).getCentre().withY (90.0f);
        keyboard.mouseDown (mouseEventAt (keyboard, at, at));

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        buffer.clear();
        processor.processBlock (buffer, midi);
        bool noteOn = false;
        for (const auto meta : midi)
            noteOn = noteOn || ((meta.data[0] & 0xf0) == 0x90 && meta.data[1] == 60 && meta.data[2] > 0);
        EXPECT_TRUE (noteOn) << "the note reaches the MIDI output in the first block";
        EXPECT_TRUE (processor.getKeyboardState().isNoteOn (1, 60)) << "and sounds at the output, so it is drawn down";

        bool sounding = false;
        for (int i = 0; i < 8 && ! sounding; ++i)
        {
            sounding = buffer.getMagnitude (0, 0, 512) > 0.0f;
            midi.clear();
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
        EXPECT_TRUE (sounding) << "the preview instrument plays it";

        keyboard.mouseUp (mouseEventAt (keyboard, at, at, {}));
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }
} // namespace
} // namespace harvex::test
