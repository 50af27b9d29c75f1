/*
 * Feeds MIDI into a whole processor block by block and checks what leaves it, at which sample, and
 * what the engine remembers afterwards. Rig plays the host: tests add input to its buffer, run
 * hands it to processBlock and returns the output as plain events, and the fake play head supplies
 * tempo and transport. Changes to the state and requests such as a panic are made between blocks
 * and mostly show in the next one, so the order of these calls and run matters. The last tests
 * count allocations and check that buffers keep their storage on the audio path.
 */
#include "core/HarvexAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using harvex::HarvexKeyState;
using harvex::PluginVariant;

namespace
{
// Gives the processor a tempo and a transport flag but no position, so the engine has to count its
// ticks itself. Tests change the fields between blocks, and the next block sees them.
struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        return info;
    }

    double bpm = 90.0;
    bool playing = false;
};

// One output message in comparable form. The status keeps its channel bits, so 0x80 is a note-off
// on channel 1 and 0x89 one on channel 10. Data bytes a message does not have are -1, and the
// offset is in samples.
struct Event
{
    int status, data1, data2, offset;
};

// One processor driven as a host drives it, with a play head the test controls.
struct Rig
{
    explicit Rig (double rateToUse = 44100.0, int blockToUse = 512, double bpm = 90.0)
        : rate (rateToUse)
        , block (blockToUse)
    {
        // Set before the first block, because the tempo decides how many ticks that block covers.
        head.bpm = bpm;
        processor.setPlayHead (&head);
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
        midi.ensureSize (65536);
    }

    // JUCE keeps just a raw pointer to the play head, so it is taken back while both objects still
    // exist.
    ~Rig() { processor.setPlayHead (nullptr); }

    std::vector<Event> run (int numSamples = -1)
    {
        // Only a negative count stands for the usual block size; 0 is a real request for an empty
        // block.
        if (numSamples < 0)
            numSamples = block;
        // The audio buffer and the returned vector are allocated on each call, so the tests that
        // count allocations call processBlock themselves instead.
        juce::AudioBuffer<float> buffer (2, numSamples);
        processor.processBlock (buffer, midi);
        std::vector<Event> out;
        for (const auto meta : midi)
            out.push_back ({meta.data[0], meta.numBytes > 1 ? meta.data[1] : -1, meta.numBytes > 2 ? meta.data[2] : -1,
                            meta.samplePosition});
        midi.clear();
        return out;
    }

    void noteOn (int note, int position = 0)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position);
    }
    void noteOff (int note, int position = 0) { midi.addEvent (juce::MidiMessage::noteOff (1, note), position); }
    // Controller 64 is the sustain pedal: 127 is down and 0 is up.
    void pedal (bool down) { midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, down ? 127 : 0), 0); }

    harvex::Transformer& engine() { return processor.getManager().getTransformer(); }
    harvex::HarvexState& state() { return processor.getManager().getState(); }
    HarvexKeyState& keys() { return processor.getManager().getKeyState(); }

    double rate;
    int block;
    // Declared before the processor and so destroyed after it.
    FakePlayHead head;
    HarvexAudioProcessor processor{PluginVariant::instrument};
    juce::MidiBuffer midi;
};

// Compares the whole status byte, channel included. A negative note matches any first data byte,
// which also makes it usable for controllers.
int count (const std::vector<Event>& events, int status, int note = -1)
{
    int n = 0;
    for (const auto& e : events)
        if (e.status == status && (note < 0 || e.data1 == note))
            ++n;
    return n;
}
} // namespace

//==============================================================================
// 960 x 245 / 44100 / (60 / 90) is exactly 8 ticks, so the second block starts on a whole tick.
TEST (Transformer, EventEightTicksIntoABlockLeavesAtSample245)
{
    Rig rig;
    rig.run (245);
    EXPECT_DOUBLE_EQ (rig.engine().getTicksThisBlock(), 8.0);

    // The block starts at tick 6, so 8 ticks later is tick 14, which lies exactly on sample 245.
    // With no rounding in the way, the event has to leave at the sample where it came in.
    rig.midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 245);
    const auto out = rig.run();
    EXPECT_NEAR (rig.engine().getTicksThisBlock(), 16.718, 0.001);
    EXPECT_DOUBLE_EQ (rig.engine().getBlockStartTick(), 6.0);
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].status, 0xe0);
    EXPECT_EQ (out[0].offset, 245);
}

// The expected ticks are worked out by hand as 512 x bpm x 16 / rate, where 16 is 960 ticks over
// 60 seconds: 512 x 120 x 16 / 48000 = 20.48.
struct TimingCase
{
    double rate, bpm;
    double ticksPerBlock;
};

class TransformerTiming : public ::testing::TestWithParam<TimingCase>
{
};

// The clock counts whole ticks, so a note leaves on the tick it fell into: within one tick of
// where it came in, and exactly where the tick grid puts it.
TEST_P (TransformerTiming, NotesLeaveOnTheirTick)
{
    const auto c = GetParam();
    Rig rig (c.rate, 512, c.bpm);
    rig.run();
    EXPECT_NEAR (rig.engine().getTicksThisBlock(), c.ticksPerBlock, 0.001);
    const auto samplesPerTick = 512 / c.ticksPerBlock;

    // Takes in both ends of the block, where rounding could push a note out of it.
    for (int position : {0, 1, 100, 255, 400, 511})
    {
        // Read before the run, since processing moves the clock on. The next block starts where
        // this one ends.
        const auto startOfNext = rig.engine().getBlockStartTick() + rig.engine().getTicksThisBlock();
        rig.noteOn (60, position);
        const auto on = rig.run();
        // With 25 samples a tick and a block starting at 20.48, position 100 is tick 24.48. The
        // note falls into tick 24 and leaves at (24 - 20.48) x 25 = sample 88, 12 samples early.
        const auto tick = std::floor (startOfNext + position / samplesPerTick);
        ASSERT_EQ (on.size(), 1u) << position;
        EXPECT_EQ (on[0].status, 0x90);
        // The tick of a note at position 0 can begin before the block does. In the same example
        // that is tick 20, or sample -12, which the limit brings up to 0.
        EXPECT_EQ (on[0].offset, juce::jlimit (0, 511, (int) std::nearbyint ((tick - startOfNext) * samplesPerTick)));
        EXPECT_LE (std::abs (on[0].offset - position), (int) std::ceil (samplesPerTick)) << position;

        // Releases the key before the next position is tried; otherwise the next note-on would
        // retrigger it and give two events instead of one.
        rig.noteOff (60, position);
        EXPECT_EQ (count (rig.run(), 0x80, 60), 1);
    }
}

INSTANTIATE_TEST_SUITE_P (Table, TransformerTiming,
                          ::testing::Values (TimingCase{44100.0, 90.0, 16.718}, TimingCase{48000.0, 120.0, 20.48}));

//==============================================================================
TEST (Transformer, SharedKeyRetriggersAndReleasesWithTheLastChord)
{
    Rig rig;
    rig.noteOn (60);
    rig.noteOn (64);
    EXPECT_EQ (count (rig.run(), 0x90), 2);

    // Key 60 is still held from the first chord, so this is a second press without a release in
    // between.
    rig.noteOn (60, 10);
    rig.noteOn (67, 10);
    const auto second = rig.run();
    ASSERT_EQ (second.size(), 3u);
    // The shared key: its note-off first, then the new note-on, at the same offset.
    int offAt = -1, onAt = -1;
    // Both events have the same offset, so their order shows only in their place in the buffer.
    // The other way round, the note-off would end the note that had just started.
    for (size_t i = 0; i < second.size(); ++i)
    {
        if (second[i].status == 0x80 && second[i].data1 == 60)
            offAt = (int) i;
        if (second[i].status == 0x90 && second[i].data1 == 60)
            onAt = (int) i;
    }
    ASSERT_GE (offAt, 0);
    ASSERT_GT (onAt, offAt);
    EXPECT_EQ (second[(size_t) offAt].offset, second[(size_t) onAt].offset);
    // The count is how many presses still hold the key. The first release takes it to 1 and sends
    // nothing for 60, the second takes it to 0 and sends the note-off.
    EXPECT_EQ (rig.keys().getSoundingCount (60), 2);

    rig.noteOff (60);
    rig.noteOff (64);
    const auto firstRelease = rig.run();
    EXPECT_EQ (count (firstRelease, 0x80, 64), 1);
    EXPECT_EQ (count (firstRelease, 0x80, 60), 0);

    rig.noteOff (60);
    rig.noteOff (67);
    const auto lastRelease = rig.run();
    EXPECT_EQ (count (lastRelease, 0x80, 60), 1);
    EXPECT_EQ (count (lastRelease, 0x80, 67), 1);
    EXPECT_EQ (rig.keys().getSoundingCount (60), 0);
}

TEST (Transformer, KeyPressedAndReleasedInOneBlockDoesNotSound)
{
    Rig rig;
    rig.noteOn (60, 0);
    rig.noteOff (60, 100);
    EXPECT_TRUE (rig.run().empty());
    // A second block makes sure that neither the note-on nor its note-off was merely put off.
    EXPECT_TRUE (rig.run().empty());
}

//==============================================================================
TEST (Transformer, ConsumedPedalHoldsNoteOffsUntilItLifts)
{
    Rig rig;
    // With this setting the engine keeps the pedal for itself and holds back the releases; the
    // test with the value 2 covers the pedal that is passed on.
    rig.state().triggerState.sustainPedalBehaviour = 1;
    rig.pedal (true);
    rig.noteOn (60);
    EXPECT_EQ (count (rig.run(), 0x90, 60), 1);
    EXPECT_TRUE (rig.engine().isInternalSustainDown());

    rig.noteOff (60);
    EXPECT_TRUE (rig.run().empty());
    EXPECT_TRUE (rig.keys().isKeyOn (60, HarvexKeyState::sustainLayer));

    rig.pedal (false);
    // The held note-off may leave in the block of the pedal or in the one after, so both are
    // searched together, and it must be found exactly once.
    auto out = rig.run();
    const auto next = rig.run();
    out.insert (out.end(), next.begin(), next.end());
    EXPECT_EQ (count (out, 0x80, 60), 1);
    EXPECT_EQ (count (out, 0xb0), 0); // the pedal itself never leaves
    EXPECT_FALSE (rig.engine().isInternalSustainDown());
    EXPECT_FALSE (rig.keys().isKeyOn (60, HarvexKeyState::sustainLayer));
}

TEST (Transformer, CaptureTakesEveryNoteThatReachesTheOutputAtItsTick)
{
    Rig rig;
    auto& capture = rig.processor.getManager().getMidiCapture();
    rig.noteOn (60);
    rig.run();
    EXPECT_EQ (capture.getNumEvents(), 0); // not capturing yet

    capture.start();
    rig.state().triggerState.sustainPedalBehaviour = 1;
    rig.pedal (true);
    rig.noteOn (64);
    rig.run();
    rig.noteOff (64); // held back by the pedal, and still taken
    rig.run();
    capture.stop();
    rig.noteOn (67);
    rig.run();

    const auto take = capture.getTake();
    // Just the press and the release of 64: note 60 came before the start, 67 after the stop, and
    // the pedal is not part of the take.
    ASSERT_EQ (take.getNumEvents(), 2);
    EXPECT_TRUE (take.getEventPointer (0)->message.isNoteOn());
    EXPECT_EQ (take.getEventPointer (0)->message.getNoteNumber(), 64);
    EXPECT_TRUE (take.getEventPointer (1)->message.isNoteOff());
    EXPECT_EQ (take.getEventPointer (1)->message.getNoteNumber(), 64);
    // 512 samples at 44.1 kHz and 90 bpm are 16.7 ticks: the release is one block later.
    EXPECT_NEAR (take.getEventPointer (1)->message.getTimeStamp() - take.getEventPointer (0)->message.getTimeStamp(),
                 16.7, 1.0);
    EXPECT_TRUE (capture.hasTake);

    capture.reset();
    EXPECT_EQ (capture.getNumEvents(), 0);
    EXPECT_FALSE (capture.hasTake);
}

TEST (Transformer, PassThroughPedalLeavesAndNotesReleaseAsUsual)
{
    Rig rig;
    rig.state().triggerState.sustainPedalBehaviour = 2;
    rig.pedal (true);
    rig.noteOn (60);
    const auto first = rig.run();
    EXPECT_EQ (count (first, 0xb0), 1);
    EXPECT_FALSE (rig.engine().isInternalSustainDown());

    rig.noteOff (60);
    rig.pedal (false);
    const auto second = rig.run();
    EXPECT_EQ (count (second, 0x80, 60), 1);
    // The lift of the pedal leaves too. A synth behind the plug-in that saw only the press would
    // go on sustaining.
    ASSERT_EQ (count (second, 0xb0), 1);
}

//==============================================================================
TEST (Transformer, OutputChannelPanicFollowsTheChannel)
{
    Rig rig;
    rig.state().triggerState.outputMIDIChannel = 10;
    rig.engine().requestAllNotesOffOutputChannel();
    const auto out = rig.run();
    ASSERT_EQ (out.size(), 128u);
    for (int note = 0; note < 128; ++note)
    {
        // The channel sits in the low four bits and counts from 0, so channel 10 gives 0x89.
        EXPECT_EQ (out[(size_t) note].status, 0x89);
        EXPECT_EQ (out[(size_t) note].data1, note);
        EXPECT_EQ (out[(size_t) note].offset, 0);
    }
    // Two controller messages on each of the 16 channels.
    EXPECT_EQ (rig.engine().getAllNotesOffAllChannels().getNumEvents(), 32);
}

TEST (Transformer, AllChannelsPanicDropsFutureEventsUnderAHeldPedal)
{
    Rig rig;
    rig.state().triggerState.sustainPedalBehaviour = 1;
    rig.pedal (true);
    rig.noteOn (60);
    rig.noteOn (60); // held twice: a plain note-off would not leave
    rig.run();
    rig.noteOff (60);
    rig.engine().injectSustainOn(); // a future event, 200 ms away
    rig.run();
    ASSERT_TRUE (rig.keys().isKeyOn (60, HarvexKeyState::sustainLayer));

    rig.engine().requestAllNotesOffAllChannels();
    const auto out = rig.run();
    // The held note's own note-off, then all notes off and all sound off on every channel.
    ASSERT_EQ (out.size(), 33u);
    EXPECT_EQ (out[0].status, 0x80);
    EXPECT_EQ (out[0].data1, 60);
    for (size_t i = 1; i < out.size(); ++i)
    {
        // The messages come in pairs per channel: i = 1 and 2 belong to channel 1, i = 3 and 4 to
        // channel 2. Within a pair 123, all notes off, comes before 120, all sound off.
        EXPECT_EQ (out[i].status, 0xb0 | (int) ((i - 1) / 2));
        EXPECT_EQ (out[i].data1, i % 2 == 1 ? 123 : 120);
    }
    for (const auto& e : out)
        EXPECT_EQ (e.offset, 0);
    EXPECT_FALSE (rig.engine().isInternalSustainDown());
    EXPECT_FALSE (rig.keys().isKeyOn (60, HarvexKeyState::sustainLayer));
    EXPECT_EQ (rig.keys().getSoundingCount (60), 0);

    // A block lasts 512 / 44100 s, about 11.6 ms, so 20 blocks cover some 232 ms and pass the time
    // at which the injected pedal was due.
    for (int i = 0; i < 20; ++i) // 200 ms and more: the injected pedal was dropped
        EXPECT_TRUE (rig.run().empty());
}

TEST (Transformer, HostStopSilencesTheChordInTheSameBlock)
{
    Rig rig;
    rig.head.playing = true;
    // The engine must first see the transport running; the stop below is a change from one block
    // to the next.
    rig.run();
    for (int note : {48, 52, 55})
        rig.noteOn (note);
    EXPECT_EQ (count (rig.run(), 0x90), 3);

    // The end of the last block, taken before the stop. The next block has to begin exactly here.
    const auto startBefore = rig.engine().getBlockStartTick() + rig.engine().getTicksThisBlock();
    rig.head.playing = false;
    const auto out = rig.run();
    EXPECT_DOUBLE_EQ (rig.engine().getBlockStartTick(), startBefore); // the clock does not jump
    for (int note : {48, 52, 55})
        EXPECT_EQ (count (out, 0x80, note), 1) << note;
    EXPECT_EQ (rig.keys().getSoundingCount (48), 0);
    EXPECT_TRUE (rig.run().empty());
}

TEST (Transformer, EmptyBlockKeepsClockAndEvents)
{
    Rig rig;
    rig.run();
    const auto start = rig.engine().getBlockStartTick();
    const auto ticks = rig.engine().getTicksThisBlock();

    rig.noteOn (60);
    // run clears the MIDI buffer afterwards, so the note that sounds in the next block can only
    // come from the engine, which kept it through the empty one.
    EXPECT_TRUE (rig.run (0).empty());
    EXPECT_EQ (rig.engine().getBlockStartTick(), start);
    EXPECT_EQ (rig.engine().getTicksThisBlock(), ticks);

    const auto out = rig.run();
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].status, 0x90);
    EXPECT_EQ (out[0].offset, 0);
}

TEST (Transformer, HostAllNotesOffBecomes128NoteOffsOnItsChannel)
{
    Rig rig;
    rig.run();
    rig.midi.addEvent (juce::MidiMessage::allNotesOff (3), 300);
    const auto out = rig.run();
    ASSERT_EQ (out.size(), 128u);
    EXPECT_EQ (count (out, 0x82), 128);
    // The message came in at sample 300, but the note-offs leave at the start of the block.
    EXPECT_EQ (out.front().offset, 0);
}

//==============================================================================
TEST (Transformer, ParametersFollowTheStateAtTheNextPass)
{
    Rig rig;
    rig.state().arpState.isArpOn = true;
    rig.state().strumState.strumProfileId = 7;
    EXPECT_FALSE (rig.engine().getCurrentParameters().isArpOn); // the audio thread's copy waits
    rig.run();
    EXPECT_TRUE (rig.engine().getCurrentParameters().isArpOn);
    EXPECT_EQ (rig.engine().getCurrentParameters().strumProfileId, 7);

    // The preview parameters leave out the arpeggio and strum that were just switched on in the
    // state.
    const auto preview = rig.engine().getPreviewParameters();
    EXPECT_FALSE (preview.isArpOn);
    EXPECT_EQ (preview.strumProfileId, -1);
}

TEST (Transformer, SlotLengthClampsTheSpeedFactor)
{
    struct Case
    {
        float speed, ticks;
    };
    Rig rig;
    auto slot = std::make_shared<harvex::PSlot> (0, 0);
    const auto coefficient = slot->getDurationCoefficient();
    // The length is the speed factor times 960 ticks, with the factor held between 0.5 and 16:
    // 0.25 gives 480 and not 240, and 40 gives 15360.
    for (auto c : {Case{0.25f, 480.0f}, Case{2.0f, 1920.0f}, Case{40.0f, 15360.0f}})
    {
        rig.state().triggerState.playbackSpeedFactor = c.speed;
        // No block runs in between, so these parameters come straight from the state and not from
        // the audio thread's copy.
        const auto p = rig.engine().getParametersForSlot (slot);
        EXPECT_FLOAT_EQ (p.lengthInTicks, coefficient * c.ticks) << c.speed;
        EXPECT_EQ (p.groupId, slot->getGroupId());
        EXPECT_FALSE (p.isMapped);
    }
    // Without a slot there is no length to work out, and -1 says so.
    EXPECT_EQ (rig.engine().getParametersForSlot (nullptr).lengthInTicks, -1.0f);
}

//==============================================================================
TEST (Transformer, ChordsAndPanicsAllocateNothing)
{
    for (int blockSize : {64, 512, 2048})
    {
        Rig rig (48000.0, blockSize, 120.0);
        rig.state().triggerState.sustainPedalBehaviour = 1;
        rig.processor.getManager().getMidiCapture().start();
        // Each step releases one chord of ten and presses another in the same block. Even steps
        // play 40 to 49 and odd ones 60 to 69, so the keys released are those pressed a step
        // earlier.
        const auto play = [&rig] (int i)
        {
            for (int n = 0; n < 10; ++n)
            {
                rig.noteOff (40 + ((i + 1) % 2) * 20 + n);
                rig.noteOn (40 + (i % 2) * 20 + n, n);
            }
            if (i % 7 == 0)
                rig.pedal (i % 14 == 0);
            if (i % 10 == 9)
                rig.engine().requestAllNotesOffAllChannels();
            rig.run();
        };
        for (int i = 0; i < 30; ++i) // warm-up: the host's buffer grows to the panic's size
            play (i);

        // Allocated before the counter starts, so that it is not counted.
        juce::AudioBuffer<float> buffer (2, blockSize);
        harvex::test::ScopedAllocationCounter counter;
        // The steps are written out again because play goes through run, which allocates. The
        // hundred blocks include ten panics, at i = 39, 49 and so on up to 129.
        for (int i = 30; i < 130; ++i)
        {
            for (int n = 0; n < 10; ++n)
            {
                rig.noteOff (40 + ((i + 1) % 2) * 20 + n);
                rig.noteOn (40 + (i % 2) * 20 + n, n);
            }
            if (i % 10 == 9)
                rig.engine().requestAllNotesOffAllChannels();
            rig.processor.processBlock (buffer, rig.midi);
            rig.midi.clear();
        }
        EXPECT_EQ (counter.getCount(), 0u) << blockSize;
    }
}

// JUCE's VST3 wrapper hands the plug-in a buffer of 2,048 bytes: a panic with every note of a
// chord of ten sounding fits it, so the host's buffer does not grow on the audio thread.
TEST (Transformer, APanicFitsTheBufferAHostReserves)
{
    for (const bool allChannels : {true, false})
    {
        Rig rig;
        for (int n = 0; n < 10; ++n)
            rig.noteOn (50 + n);
        rig.run();

        juce::MidiBuffer hostBuffer;
        hostBuffer.ensureSize (2048);
        // The address of the storage shows whether the buffer was replaced, which the number of
        // events would not.
        const auto* storage = hostBuffer.data.begin();
        juce::AudioBuffer<float> buffer (2, rig.block);
        if (allChannels)
            rig.engine().requestAllNotesOffAllChannels();
        else
            rig.engine().requestAllNotesOffOutputChannel();

        harvex::test::ScopedAllocationCounter counter;
        rig.processor.processBlock (buffer, hostBuffer);
        EXPECT_EQ (counter.getCount(), 0u) << allChannels;
        EXPECT_EQ (hostBuffer.data.begin(), storage) << allChannels;
        // Makes sure the panic did write its events; an empty block would pass the two checks
        // above as well.
        EXPECT_GE (hostBuffer.getNumEvents(), 10) << allChannels;
    }
}

// The engine's event buffers keep the room reserved before the first block: a view's note-off
// scheduled or removed on the message thread, a full hand-over of scheduled events beside as many
// already waiting, and a pass caught up after the message thread held the lock grow none of them,
// and the host's buffer keeps its own storage.
TEST (Transformer, EventBuffersKeepTheirReservedRoom)
{
    Rig rig;
    rig.run();
    // Due a million ticks ahead, so no block of this test can play it before it is removed. The
    // removal names the same channel, note and tick.
    rig.engine().scheduleViewNoteOff (1, 60, 1000000, 0);
    EXPECT_TRUE (rig.engine().removeViewNoteOff (1, 60, 1000000));

    // Events far ahead: they wait in the engine, batch after batch.
    const auto batch = [&rig] (int first)
    {
        juce::MidiBuffer events;
        // At less than 17 ticks a block, none of these events comes due here, and all of them keep
        // taking up room.
        for (int i = 0; i < 3000; ++i)
            events.addEvent (juce::MidiMessage::noteOn (1, 36 + i % 48, (juce::uint8) 90), 500000 + first + i);
        rig.engine().scheduleMidi (events);
    };
    juce::AudioBuffer<float> buffer (2, rig.block);
    batch (0);
    rig.processor.processBlock (buffer, rig.midi);
    // The first 3,000 events moved into the engine with the block above. These are handed over
    // inside the counted block, which then has 6,000 to hold.
    batch (3000);
    {
        harvex::test::ScopedAllocationCounter counter;
        rig.processor.processBlock (buffer, rig.midi);
        EXPECT_EQ (counter.getCount(), 0u);
    }
    rig.midi.clear();

    // A pass put off behind the message thread's lock, then caught up.
    juce::MidiBuffer hostBuffer;
    hostBuffer.ensureSize (2048);
    const auto* storage = hostBuffer.data.begin();
    {
        std::atomic<bool> held{false}, release{false};
        // The lock is held from another thread because a JUCE CriticalSection can be entered again
        // by the thread that already owns it, so this thread would not find it taken.
        std::thread holder (
            [&]
            {
                const juce::ScopedLock sl (rig.engine().getLock());
                held = true;
                while (! release.load())
                    std::this_thread::yield();
            });
        // Waits until the lock is really held; otherwise the block could run before the other
        // thread gets there.
        while (! held.load())
            std::this_thread::yield();
        hostBuffer.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        // The lock is released after this call, so the block has to return without waiting for it,
        // or the test would hang here.
        rig.processor.processBlock (buffer, hostBuffer);
        release = true;
        holder.join();
    }
    // Clearing removes the events but keeps the storage, so the address taken above still holds
    // for the comparison below.
    hostBuffer.clear();
    hostBuffer.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    {
        harvex::test::ScopedAllocationCounter counter;
        rig.processor.processBlock (buffer, hostBuffer);
        EXPECT_EQ (counter.getCount(), 0u);
    }
    EXPECT_EQ (hostBuffer.data.begin(), storage);
    int noteOns = 0;
    for (const auto meta : hostBuffer)
        noteOns += meta.getMessage().isNoteOn() ? 1 : 0;
    EXPECT_EQ (noteOns, 1); // the put-off pass's note came out with the catch-up
}

TEST (Transformer, NewScaleUnderScaleLockSilencesTheOutputChannel)
{
    Rig rig;
    rig.state().triggerState.scaleLock = true;
    rig.run();
    rig.noteOn (60);
    EXPECT_EQ (count (rig.run(), 0x90, 60), 1);

    // Setting a null scale counts as a new scale here, which is enough to set off the silencing.
    rig.processor.getManager().setSelectedScale (nullptr);
    const auto out = rig.run();
    // At least one note-off for each of the 128 pitches; the held key may add one of its own.
    EXPECT_GE (count (out, 0x80), 128);
    EXPECT_EQ (out.front().offset, 0);
    EXPECT_EQ (rig.keys().getSoundingCount (60), 0);

    rig.state().triggerState.scaleLock = false;
    // Switching the lock off resets the playback too. This block takes that up, so the check below
    // sees just the effect of the new scale.
    rig.run();
    rig.processor.getManager().setSelectedScale (nullptr);
    EXPECT_TRUE (rig.run().empty()); // without scale lock a new scale stops nothing
}
