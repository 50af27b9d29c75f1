/*
 * Builds a progression inside the real editor by dropping chord tiles on slots, then plays it
 * against a scripted host transport. The fixture attaches the play head, prepares the processor
 * and creates the editor, so both tests go through the same views and engine. run() steps the
 * audio blocks and moves the play head itself, which means musical time stands still between
 * calls. One test folds the resulting notes into chords with onsets() and checks their spacing;
 * the other captures a take and reads the exported MIDI file back.
 */
#include "BuilderFixtures.h"
#include "ui/shell/DesktopEditor.h"

namespace harvex::test
{
namespace
{
    // A transport set by hand: getPosition() reports whatever the fields hold at that moment, and
    // run() moves ppq on after a block while playing is true.
    struct ScriptedPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (playing);
            info.setPpqPosition (ppq);
            info.setTimeSignature (TimeSignature{4, 4});
            return info;
        }

        bool playing = false;
        double bpm = 120.0, ppq = 0.0;
    };

    // A note message placed on the transformer's tick scale; on is false for a note-off and also
    // for a note-on with velocity 0.
    struct NoteOut
    {
        int note;
        double tick;
        bool on;
    };

    class BuilderInEditorTest : public BrowserViewFixture<testing::Test>
    {
    protected:
        static constexpr int block = 512;
        static constexpr double rate = 48000.0;

        ScriptedPlayHead head;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        // Owns the dropped tiles for the whole test. The unique_ptrs keep references from
        // browserTile() valid when the vector grows, which buildByDrops() needs for f and g.
        std::vector<std::unique_ptr<ChordItem>> browserTiles;

        void SetUp() override
        {
            installDesktopEditor (processor);
            processor.setPlayHead (&head);
            processor.setRateAndBufferSizeDetails (rate, block);
            processor.prepareToPlay (rate, block);
            editor.reset (processor.createEditorIfNeeded());
        }

        void TearDown() override
        {
            // The selection was given pointers to the browser tiles, so it is emptied before they
            // are destroyed.
            LassoableSelection::of (hub).deselectAll();
            browserTiles.clear();
            // JUCE expects the processor to be told before its editor is deleted, so this comes
            // ahead of the reset.
            processor.editorBeingDeleted (editor.get());
            editor.reset();
            processor.setPlayHead (nullptr);
        }

        DesktopUI& view() { return *dynamic_cast<DesktopEditor&> (*editor).getMainView(); }
        ProgressionBuilder2& builder() { return *dynamic_cast<ProgressionBuilder2*> (view().getBuilder()); }

        ChordItem& browserTile (const char* name)
        {
            // The size is read before the push, so the first tile gets index 0 and the second
            // index 1.
            browserTiles.push_back (std::make_unique<ChordItem> (&hub, chord (name), (int) browserTiles.size(),
                                                                 ChordItemLocation::chordSet, nullptr));
            return *browserTiles.back();
        }

        /** Runs blocks with the play head moving along; the note messages at their ticks. */
        std::vector<NoteOut> run (int blocks)
        {
            std::vector<NoteOut> out;
            juce::AudioBuffer<float> buffer (2, block);
            juce::MidiBuffer midi;
            midi.ensureSize (65536);
            auto& t = hub.getTransformer();

            for (int b = 0; b < blocks; ++b)
            {
                buffer.clear();
                processor.processBlock (buffer, midi);
                for (const auto meta : midi)
                {
                    // Masking off the low four bits drops the MIDI channel: 0x93 becomes 0x90.
                    const auto status = meta.data[0] & 0xf0;
                    // A sample offset becomes a share of the block's ticks: offset 256 of 512 in a
                    // block of 20.48 ticks lies 10.24 ticks after its start.
                    if (status == 0x90 || status == 0x80)
                        out.push_back ({meta.data[1],
                                        t.getBlockStartTick() + meta.samplePosition * t.getTicksThisBlock() / block,
                                        status == 0x90 && meta.data[2] > 0});
                }
                // The buffer serves as input and output, so notes left here would be fed into the
                // next block and counted again.
                midi.clear();
                // ppq counts quarter notes: at 120 bpm a block adds 512 / 48000 * 2, about 0.0213.
                // Moving it after the block lets the first playing block see the starting position
                // unchanged.
                if (head.playing)
                    head.ppq += block / rate * head.bpm / 60.0;
            }
            return out;
        }

        /** Fills the selected pattern by drops: one chord, then two at once after it. */
        void buildByDrops()
        {
            auto& list = builder().getMatrixList();
            list.getHolder (0, 0)->itemDropped ({juce::var ("ChordItem"), &browserTile ("C maj"), {}});
            auto& f = browserTile ("F maj");
            auto& g = browserTile ("G maj");
            auto& selection = LassoableSelection::of (hub);
            selection.addToSelection (&f);
            selection.addToSelection (&g);
            // The drop names F alone as its source; G reaches slot 2 through the selection, where
            // it was added after F.
            list.getHolder (0, 1)->itemDropped ({juce::var ("ChordItemMulti"), &f, {}});
            pump (30);
        }
    };

    /** The chords' onsets: the distinct times at which note-ons start, each with its notes. */
    std::vector<std::pair<double, std::vector<int>>> onsets (const std::vector<NoteOut>& notes)
    {
        std::vector<std::pair<double, std::vector<int>>> chords;
        for (const auto& n : notes)
        {
            if (! n.on)
                continue;
            // The one-tick limit is measured from the chord's first note, so notes at 0, 0.5 and
            // 0.9 form one chord. This relies on the notes arriving in time order, as run()
            // returns them.
            if (chords.empty() || n.tick - chords.back().first > 1.0)
                chords.push_back ({n.tick, {}});
            // Keeping the pitch class makes the comparison independent of octave and voicing: 65,
            // 69, 72 becomes 5, 9, 0 and sorts to 0, 5, 9. Doubled notes are kept, so a chord with
            // one would not equal a three-note list.
            chords.back().second.push_back (n.note % 12);
        }
        for (auto& c : chords)
            std::sort (c.second.begin(), c.second.end());
        return chords;
    }

    TEST_F (BuilderInEditorTest, AProgressionBuiltByDropsPlaysInTimeWithTheHost)
    {
        buildByDrops();
        auto& progression = hub.getProgressionModel();
        ASSERT_EQ (progression.getLastFilledSlotIdx (0), 2);
        EXPECT_TRUE (builder().matrixPanel.playButton.isEnabled());

        state.triggerState.externalPlayback = true;
        // Lets the engine process a few blocks with the host stopped, so that setting playing
        // afterwards is a real start.
        run (4);
        head.playing = true;
        // The end of the last stopped block, which is the tick where the first playing block
        // begins.
        const auto origin = hub.getTransformer().getBlockStartTick() + hub.getTransformer().getTicksThisBlock();
        // 120 bpm at 48 kHz: 20.48 ticks a block, so three slots take 282 blocks.
        const auto chords = onsets (run (600));
        // Asserts rather than expects, because the checks below index the first three chords.
        ASSERT_GE (chords.size(), 3u);

        // A slot lasts 1920 ticks at the default speed; the engine schedules to the block.
        const double slotLength = 1920.0, ticksPerBlock = block / rate * 2.0 * 960.0;
        const std::vector<int> c{0, 4, 7}, f{0, 5, 9}, g{2, 7, 11};
        EXPECT_EQ (chords[0].second, c);
        EXPECT_EQ (chords[1].second, f);
        EXPECT_EQ (chords[2].second, g);
        // The engine sees the host start in its first playing block and plays from the next.
        EXPECT_GE (chords[0].first, origin);
        EXPECT_LE (chords[0].first, origin + 2 * ticksPerBlock) << "on the host's first beat";
        // The tolerance is one block, 20.48 ticks either way. The third chord is also measured
        // from the first, so an error that grew from slot to slot would show.
        EXPECT_NEAR (chords[1].first - chords[0].first, slotLength, ticksPerBlock + 1e-6);
        EXPECT_NEAR (chords[2].first - chords[0].first, 2 * slotLength, ticksPerBlock + 1e-6);
    }

    TEST_F (BuilderInEditorTest, ACaptureOfThePlaybackDragsOutAsAMidiFile)
    {
        buildByDrops();
        auto& bar = builder().matrixPanel;
        // The handlers are called directly, without mouse events. Capture is armed before the
        // transport starts, and the same save button then stops the take.
        bar.captureButton.onClick();
        ASSERT_EQ (bar.saveButton.getButtonText(), "STOP");

        state.triggerState.externalPlayback = true;
        head.ppq = 7.0; // the take begins in the middle of the song
        head.playing = true;
        run (400);
        bar.saveButton.onClick();
        ASSERT_EQ (bar.saveButton.getButtonText(), "CLEAR");
        ASSERT_EQ (bar.dragButton.getDragDescription(), "MIDICapture");

        juce::StringArray files;
        // Starts as true so that the check below proves the call wrote false to it.
        bool canMove = true;
        ASSERT_TRUE (view().prepareDragOutFiles ({juce::var ("MIDICapture"), &bar.dragButton, {}}, files, canMove));
        ASSERT_EQ (files.size(), 1);
        EXPECT_FALSE (canMove);

        juce::MidiFile midi;
        const juce::File written (files[0]);
        juce::FileInputStream in (written);
        ASSERT_TRUE (midi.readFrom (in));
        EXPECT_EQ (midi.getTimeFormat(), 960);
        ASSERT_GE (midi.getNumTracks(), 1);
        // Takes the last track, so the test holds whether or not other tracks come before the
        // notes.
        const auto* track = midi.getTrack (midi.getNumTracks() - 1);
        int noteOns = 0;
        // Stays at -1 if the track has no note-on, which the check for at least 0 then catches.
        // Time stamps read from a file are in its own ticks, 960 to a quarter note.
        double first = -1.0;
        for (const auto* e : *track)
            if (e->message.isNoteOn())
            {
                if (first < 0.0)
                    first = e->message.getTimeStamp();
                ++noteOns;
            }
        EXPECT_GE (noteOns, 3) << "the C and F chords were captured";
        EXPECT_GE (first, 0.0);
        EXPECT_LT (first, 1.0) << "the take starts at the file's beginning";
    }
} // namespace
} // namespace harvex::test
