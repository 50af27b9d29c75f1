/*
 * Runs the browser inside a real editor on a real processor, from an input to what the user sees
 * or hears: chords played in, an audio file, a pressed tile, and a scale synced from a second
 * manager. SetUp prepares the processor and opens the editor. The tests then alternate
 * processBlock calls with pump, because notes travel through audio blocks while tiles and pages
 * follow in posted work. The hub, the state and the processor come from the fixture and are shared
 * by the editor and the test, so either side can be set and the other one read.
 */
#include "support/ui/BrowserViewFixtures.h"
#include "ui/browser/GrandBrowser.h"
#include "ui/shell/DesktopEditor.h"
#include "ui/shell/SyncPopup.h"

#include <juce_audio_formats/juce_audio_formats.h>

// After the fixtures: it opens a namespace harvex::testing, which hides ::testing inside harvex.
#include "detection/SynthesizedAudio.h"

namespace harvex::test
{
namespace
{
    /** The instrument with its editor open at 1000 x 700, as a host shows it, and its audio running. */
    class BrowserInEditor : public BrowserViewFixture<::testing::Test>
    {
    protected:
        void SetUp() override
        {
            // This has to come before the editor opens, since the quick tour covers the main view
            // while its setting is on.
            hub.getSchema().guide.setValue (hub, false, false);
            // Installed before createEditorIfNeeded, which can then build a DesktopEditor; the
            // cast gives null for any other type and the assertion below stops the test.
            installDesktopEditor (processor);
            // The rate and block size match the 512-sample buffer that block() sends through.
            processor.setRateAndBufferSizeDetails (48000.0, 512);
            processor.prepareToPlay (48000.0, 512);
            editor.reset (dynamic_cast<DesktopEditor*> (processor.createEditorIfNeeded()));
            ASSERT_NE (editor, nullptr);
            pump();
        }

        void TearDown() override
        {
            // The editor goes first, because its deleter still calls the processor. The pump at
            // the end gives work posted during the shutdown a chance to finish.
            editor.reset();
            processor.releaseResources();
            pump (10);
        }

        GrandBrowser& browserView()
        {
            auto* view = dynamic_cast<GrandBrowser*> (editor->getMainView()->getBrowser());
            EXPECT_NE (view, nullptr);
            return *view;
        }

        /** One block through the processor; returns the pitch classes it sent out as note-ons. */
        std::vector<int> block (juce::MidiBuffer in = {})
        {
            // processBlock reads the buffer as input as well as writing to it, so the previous
            // block's output must not be fed back in.
            buffer.clear();
            processor.processBlock (buffer, in);
            std::vector<int> on;
            // processBlock changes the MIDI buffer in place, so after the call it holds the
            // output. 0x90 in the high nibble is a note-on for whichever channel; one with
            // velocity 0 means note-off and is left out.
            for (const auto meta : in)
                if ((meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                    on.push_back (meta.data[1] % 12);
            // Sorting first brings equal values together, as std::unique needs. Notes 60, 64, 67
            // and 72 give 0, 4, 7, 0 and end up as 0, 4, 7.
            std::sort (on.begin(), on.end());
            on.erase (std::unique (on.begin(), on.end()), on.end());
            return on;
        }

        /** Holds the chord past the naming delay, then lets it go. */
        void play (const std::vector<int>& pitches)
        {
            juce::MidiBuffer on, off;
            for (auto p : pitches)
            {
                // All notes share sample 0, so the chord starts and ends as a whole and no partial
                // chord is held in between.
                on.addEvent (juce::MidiMessage::noteOn (1, p, (juce::uint8) 100), 0);
                off.addEvent (juce::MidiMessage::noteOff (1, p), 0);
            }
            block (on);
            // 25 blocks of 512 samples at 48000 Hz are about 267 ms of audio, and the pumps let
            // real time pass along with them.
            for (int i = 0; i < 25; ++i)
            {
                block();
                pump (10);
            }
            block (off);
            pump (10);
        }

        static juce::StringArray tileNames (BaseChordItemsComponent& row)
        {
            juce::StringArray names;
            for (const auto& tile : row.getContainer().getChordItems())
                names.add (tile->getChord()->getName (false));
            return names;
        }

        // The processor has to drop its pointer to the editor before the editor is destroyed. It
        // is a member of the base fixture, so it is still there when this runs.
        struct EditorDeleter
        {
            HarvexAudioProcessor* processor;
            void operator() (DesktopEditor* e) const
            {
                processor->editorBeingDeleted (e);
                delete e;
            }
        };

        std::unique_ptr<DesktopEditor, EditorDeleter> editor{nullptr, EditorDeleter{&processor}};
        juce::AudioBuffer<float> buffer{2, 512};
    };

    TEST_F (BrowserInEditor, MidiPlayedOnTheDetectPageShowsTheDetectedChordsAsTiles)
    {
        auto& view = browserView();
        ASSERT_TRUE (view.detectPanel.isVisible());
        EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 178, 1000, 101));
        EXPECT_EQ (view.detectPanel.row.getHint(), "Click the record button to start the detection");

        // triggerClick posts the click instead of running it, so the recording state can be read
        // only after the pump.
        view.detectPanel.startButton.triggerClick();
        pump();
        ASSERT_TRUE (state.analyserState.isRecording.get());
        EXPECT_EQ (view.detectPanel.row.getHint(), "Waiting for Input");

        // 60, 64, 67 are C, E, G and 57, 60, 64 are A, C, E. Each chord is released before the
        // next begins, so they are detected as two.
        play ({60, 64, 67});
        play ({57, 60, 64});
        pump (50);

        EXPECT_EQ (tileNames (view.detectPanel.row), juce::StringArray ({"C maj", "A min"}));
        EXPECT_EQ (view.detectPanel.row.getHint(), "");
        EXPECT_TRUE (view.detectPanel.clearButton.isEnabled());
        EXPECT_TRUE (view.detectPanel.previewButton.isEnabled());
    }

    TEST_F (BrowserInEditor, AnAudioFileChosenOnTheDetectPageReplacesTheResults)
    {
        auto& view = browserView();
        // An earlier result is needed here: it makes the page ask before replacing, and its name
        // shows whether the replacement has happened.
        hub.getAnalyse().setItems ({std::make_shared<RecordedItem> (chord ("D min"))}, true, false);
        pump();
        ASSERT_EQ (tileNames (view.detectPanel.row), juce::StringArray ({"D min"}));

        const auto file = home.folder.getChildFile ("Music/take.wav");
        file.getParentDirectory().createDirectory();
        {
            // The scope ends before the file is analysed, because destroying the writer is what
            // completes the WAV header and closes the file.
            constexpr double rate = 44100.0;
            std::vector<float> audio;
            // Roots are pitch classes and both triads are major: 0 gives C maj and 7 gives G maj,
            // the names expected at the end.
            for (const auto& [root, minor] : std::vector<std::pair<int, bool>>{{0, false}, {7, false}})
            {
                // Silence before, between and after sets the triads apart. In all there are 3 x
                // 0.6 + 2 x 1.5 = 4.8 seconds of audio.
                harvex::testing::appendSilence (audio, 0.6, rate);
                harvex::testing::appendTones (audio, harvex::testing::triadWithBass (root, minor), 1.5, rate);
            }
            harvex::testing::appendSilence (audio, 0.6, rate);

            juce::WavAudioFormat wav;
            auto stream = file.createOutputStream();
            ASSERT_NE (stream, nullptr);
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 1, 16, {}, 0));
            ASSERT_NE (writer, nullptr);
            // The writer owns the stream once it has been created. Releasing earlier would leak
            // the stream on failure, and not releasing would delete it twice.
            stream.release();
            const float* channels[] = {audio.data(), nullptr};
            ASSERT_TRUE (writer->writeFromFloatArrays (channels, 1, (int) audio.size()));
        }

        // The chooser's answer asks first, in the main view.
        view.detectPanel.confirmAudioFile (file);
        auto* popup = dynamic_cast<ConfirmPopup*> (editor->getMainView()->getPopup());
        ASSERT_NE (popup, nullptr);
        EXPECT_EQ (popup->message, "This will replace your current detection. Continue?");
        // While the question is open the old result must still be there.
        EXPECT_EQ (tileNames (view.detectPanel.row), juce::StringArray ({"D min"}));

        popup->yesButton.triggerClick();
        pump (50);
        // The analysis gets up to 30 seconds. The tiles follow later than the result, so the loop
        // after it polls for up to 20 x 20 = 400 ms until the old name is gone.
        ASSERT_TRUE (hub.getAudioAnalyser().waitForFileAnalysis (30000));
        for (int i = 0; i < 20 && tileNames (view.detectPanel.row).contains ("D min"); ++i)
            pump (20);

        EXPECT_EQ (tileNames (view.detectPanel.row), juce::StringArray ({"C maj", "G maj"}));
    }

    TEST_F (BrowserInEditor, TheAudioFileChooserOpensWithTheDropMaskOffAndGivesItBack)
    {
        auto& panel = browserView().detectPanel;
        bool maskOffWhileLaunching = false;
        // The replaced launcher opens no dialog and notes the mask setting at the one moment that
        // matters, during the launch.
        panel.launchChooser = [&] (juce::FileChooser&) { maskOffWhileLaunching = processor.isMaskDisabled(); };

        // The synchronous notification runs the whole handler before this call returns, so both
        // mask states can be checked straight away.
        panel.sourceSelector.display.comboBox.setSelectedId (DetectPanel::openFileId, juce::sendNotificationSync);
        EXPECT_TRUE (maskOffWhileLaunching);
        EXPECT_FALSE (processor.isMaskDisabled());
        // Opening a file is an action and not a source, so the selector goes back to MIDI
        // afterwards.
        EXPECT_EQ (panel.sourceSelector.getSelectedId(), DetectPanel::midiId);
    }

    // The tile test left open: a tile of the browser, pressed in the open editor, sounds its chord
    // at the instrument's MIDI output in the next block.
    TEST_F (BrowserInEditor, ATilePressedInTheOpenEditorSoundsAtTheMidiOutput)
    {
        const auto& songs = ChordSetTables::get().songSets;
        ASSERT_FALSE (songs.empty());
        auto& model = models.getBrowserModel();
        model.setBrowserTab (BrowserPage::song);
        // The first set in the tables is as good as another, since the expected notes are read
        // from the tile itself.
        model.setChordSetUuid (songs.begin()->second->uuid);
        pump (50);

        auto& view = browserView();
        ASSERT_TRUE (view.songPanel.isVisible());
        const auto tiles = view.songPanel.row.getContainer().getChordItems();
        ASSERT_FALSE (tiles.empty());
        auto& tile = *tiles.front();

        // Reduced the same way as in block(), so octaves and doubled notes do not count in the
        // comparison.
        std::vector<int> expected;
        for (const auto& note : tile.getChord()->getMidiNotes())
            expected.push_back (note.pitch % 12);
        std::sort (expected.begin(), expected.end());
        expected.erase (std::unique (expected.begin(), expected.end()), expected.end());
        ASSERT_FALSE (expected.empty());

        const auto at = juce::Point<float> (10.0f, 10.0f);
        tile.mouseDown (juce::MouseEvent (
            juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f,
            0.0f, 0.0f, 0.0f, &tile, &tile, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false));
        // No pump comes in between: the notes have to be in the very next block.
        EXPECT_EQ (block(), expected);
    }
    // A scale that another instance syncs over turns this editor's browser to its scales page.
    TEST_F (BrowserInEditor, AScaleArrivingBySyncOpensTheScalesPage)
    {
        // Runs the message loop in slices of 20 ms until the condition holds or the time is up:
        // 5000 ms allows 250 slices. The last call decides the result, so a condition met in the
        // final slice still counts.
        const auto waitFor = [] (const std::function<bool()>& condition, int ms)
        {
            for (int waited = 0; waited < ms && ! condition(); waited += 20)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            return condition();
        };

        // Starting on another page makes the later switch visible.
        state.browserState.selectedBrowserTab = juce::String ("detect");
        pump();
        ASSERT_EQ (browserView().getCurrentPage(), &browserView().detectPanel);

        // A second manager in the same process plays the other instance, and its popup has to find
        // this one before anything can be sent.
        HarvexManager sender (nullptr);
        SyncPopup popup (sender);
        ASSERT_TRUE (waitFor ([&] { return popup.getInstanceCount() == 1; }, 5000));
        const auto scale = getScaleByName ("D Dorian mode");
        ASSERT_NE (scale, nullptr);
        sender.setSelectedScale (scale);
        // Set before sendSync, so that the scale is among the things sent; the toggle's own
        // listeners are not told.
        popup.scaleToggle.setToggleState (true, juce::dontSendNotification);
        popup.sendSync();
        ASSERT_TRUE (waitFor ([&] { return hub.getSelectedScale() == scale; }, 3000));
        pump();

        EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "scales");
        EXPECT_EQ (browserView().getCurrentPage(), &browserView().scalesPanel);
        EXPECT_TRUE (browserView().scalesPanel.isVisible());
    }
} // namespace
} // namespace harvex::test
