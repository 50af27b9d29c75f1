#include "core/HarvexAudioProcessor.h"
#include "engine/instrument/SamplerFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using harvex::PluginVariant;

namespace
{
struct StoppedHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (false);
        return info;
    }

    double bpm = 120.0;
};

struct OutEvent
{
    int status, note;
    juce::int64 sample; // from the stream's start
};

// A processor driven block by block as a host drives it, keeping every outgoing note.
struct ClockRig
{
    ClockRig (double rateToUse, int blockToUse, double bpm)
        : rate (rateToUse)
        , block (blockToUse)
    {
        head.bpm = bpm;
        processor.setPlayHead (&head);
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
        midi.ensureSize (65536);
    }

    ~ClockRig() { processor.setPlayHead (nullptr); }

    std::vector<OutEvent> run (int blocks = 1)
    {
        std::vector<OutEvent> out;
        juce::AudioBuffer<float> buffer (2, block);
        for (int b = 0; b < blocks; ++b)
        {
            processor.processBlock (buffer, midi);
            for (const auto meta : midi)
            {
                const auto type = meta.data[0] & 0xf0;
                if (type == 0x90 || type == 0x80)
                    out.push_back (
                        {type == 0x90 && meta.data[2] > 0 ? 0x90 : 0x80, meta.data[1], samples + meta.samplePosition});
            }
            midi.clear();
            samples += block;
        }
        return out;
    }

    harvex::HarvexState& state() { return processor.getManager().getState(); }
    harvex::Transformer& engine() { return processor.getManager().getTransformer(); }
    double samplesPerTick() const { return rate * 60.0 / head.bpm / 960.0; }

    double rate;
    int block;
    juce::int64 samples = 0;
    StoppedHead head;
    HarvexAudioProcessor processor{PluginVariant::instrument};
    juce::MidiBuffer midi;
};

/** The notes still on after the events, as on (true) per key. */
void follow (std::array<bool, 128>& on, const std::vector<OutEvent>& events)
{
    for (const auto& e : events)
        on[(size_t) e.note] = e.status == 0x90;
}
} // namespace

//==============================================================================
struct ArpReleaseCase
{
    double rate, bpm;
};

class TransformerArpeggioRelease : public ::testing::TestWithParam<ArpReleaseCase>
{
};

// A held chord let go in any block, the block that starts on a step or just past it included,
// leaves no note of the arpeggio sounding.
TEST_P (TransformerArpeggioRelease, ReleaseInAnyBlockLeavesNoNoteOn)
{
    const auto c = GetParam();
    ClockRig rig (c.rate, 512, c.bpm);
    auto& arp = rig.state().arpState;
    arp.isArpOn = true;
    arp.arpPatternId = 1;
    arp.arpTimingId = 13; // sixteenths
    arp.arpNoteDurationPercentage = 50;
    rig.run();

    std::array<bool, 128> on{};
    for (int pressAt : {0, 137, 311, 489})
    {
        for (int held = 1; held <= 48; ++held)
        {
            for (int n : {60, 64, 67})
                rig.midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 100), pressAt);
            follow (on, rig.run (held));
            for (int n : {60, 64, 67})
                rig.midi.addEvent (juce::MidiMessage::noteOff (1, n), 0);
            follow (on, rig.run (4));

            for (int n : {60, 64, 67})
                ASSERT_FALSE (on[(size_t) n])
                    << "key " << n << " pressed at " << pressAt << ", held " << held << " blocks";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Tempi, TransformerArpeggioRelease,
                          ::testing::Values (ArpReleaseCase{44100.0, 90.0}, ArpReleaseCase{48000.0, 120.0},
                                             ArpReleaseCase{44100.0, 133.0}, ArpReleaseCase{96000.0, 97.5}));

//==============================================================================
// The panic of all channels is all notes off and all sound off on every channel, with a note-off
// for each note known to sound, in one block: within the 2,048 bytes a host's buffer holds, and the
// preview instrument lets go of notes on the last channel too.
TEST (TransformerPanic, TheAllChannelsPanicSilencesEveryChannelWithinAHostsBuffer)
{
    harvex::test::InstalledSound sound;
    ClockRig rig (48000.0, 512, 120.0);
    rig.state().audioState.playbackSoundId = 54;
    rig.state().triggerState.outputMIDIChannel = 16;
    rig.processor.getManager().getSoundManager().finishLoading(); // the loader thread loads it
    auto& synth = rig.processor.getManager().getSoundManager().getSynthesiser();
    ASSERT_GT (synth.getNumSounds(), 0);

    for (int n : {96, 100, 103})
        rig.midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 100), 0);
    rig.run();
    const auto keysDown = [&synth]
    {
        int down = 0;
        for (int v = 0; v < synth.getNumVoices(); ++v)
            down += synth.getVoice (v)->isKeyDown() ? 1 : 0;
        return down;
    };
    ASSERT_EQ (keysDown(), 3);

    rig.engine().requestAllNotesOffAllChannels();
    juce::AudioBuffer<float> buffer (2, 512);
    rig.processor.processBlock (buffer, rig.midi);
    EXPECT_LE (rig.midi.data.size(), 2048);

    std::vector<int> noteOffs;
    std::array<int, 16> allNotesOff{}, allSoundOff{};
    for (const auto meta : rig.midi)
    {
        const auto m = meta.getMessage();
        EXPECT_EQ (meta.samplePosition, 0);
        if (m.isNoteOff())
        {
            EXPECT_EQ (m.getChannel(), 16);
            noteOffs.push_back (m.getNoteNumber());
        }
        else if (m.isAllNotesOff())
            ++allNotesOff[(size_t) m.getChannel() - 1];
        else if (m.isAllSoundOff())
            ++allSoundOff[(size_t) m.getChannel() - 1];
        else
            ADD_FAILURE() << m.getDescription();
    }
    rig.midi.clear();
    EXPECT_EQ (noteOffs, std::vector<int> ({96, 100, 103}));
    for (int channel = 0; channel < 16; ++channel)
    {
        EXPECT_EQ (allNotesOff[(size_t) channel], 1) << channel + 1;
        EXPECT_EQ (allSoundOff[(size_t) channel], 1) << channel + 1;
    }
    EXPECT_EQ (keysDown(), 0);

    // The notes it turned off are not turned off again by the next panic.
    rig.engine().requestAllNotesOffAllChannels();
    EXPECT_TRUE (rig.run().empty());
}

//==============================================================================
struct NoteOffCase
{
    double rate, bpm;
    int block;
};

class TransformerNoteOffTiming : public ::testing::TestWithParam<NoteOffCase>
{
};

// Scheduled notes count their ticks from the block that takes them: each note-off leaves its
// length in ticks after its note-on, to the nearest sample, whatever the tempo and block size.
TEST_P (TransformerNoteOffTiming, NoteOffsLeaveAtTheirScheduledTick)
{
    const auto c = GetParam();
    ClockRig rig (c.rate, c.block, c.bpm);
    rig.run (3);

    for (int round = 0; round < 3; ++round)
    {
        // Three notes together, 1, 1.5 and 2 beats long.
        juce::MidiBuffer notes;
        for (auto [note, ticks] : {std::pair{60, 960}, std::pair{64, 1440}, std::pair{67, 1920}})
        {
            notes.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            notes.addEvent (juce::MidiMessage::noteOff (1, note), ticks);
        }
        rig.engine().scheduleMidi (notes);

        const auto blocks = (int) std::ceil (2000.0 * rig.samplesPerTick() / c.block) + 2;
        const auto out = rig.run (blocks);
        std::array<juce::int64, 128> onAt{}, offAt{};
        onAt.fill (-1);
        offAt.fill (-1);
        for (const auto& e : out)
            (e.status == 0x90 ? onAt : offAt)[(size_t) e.note] = e.sample;

        for (auto [note, ticks] : {std::pair{60, 960}, std::pair{64, 1440}, std::pair{67, 1920}})
        {
            ASSERT_GE (onAt[(size_t) note], 0) << note;
            ASSERT_GE (offAt[(size_t) note], 0) << note;
            const auto length = (double) (offAt[(size_t) note] - onAt[(size_t) note]);
            EXPECT_NEAR (length, ticks * rig.samplesPerTick(), 1.0)
                << "note " << note << " at " << c.rate << " Hz, " << c.bpm << " bpm, blocks of " << c.block;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (TempiAndBlocks, TransformerNoteOffTiming,
                          ::testing::Values (NoteOffCase{44100.0, 90.0, 512}, NoteOffCase{48000.0, 120.0, 64},
                                             NoteOffCase{44100.0, 133.0, 1}, NoteOffCase{48000.0, 97.5, 4096},
                                             NoteOffCase{96000.0, 180.0, 333}));

//==============================================================================
// While another thread holds the engine lock the pass is put off instead of waiting: its notes
// leave at the start of the next block, and the clock has counted both blocks.
TEST (TransformerDeferral, APassThatFindsTheLockHeldIsCaughtUpInTheNext)
{
    ClockRig rig (48000.0, 512, 120.0);
    rig.run (2);
    const auto startBefore = rig.engine().getBlockStartTick();

    std::atomic<bool> held{false}, release{false};
    std::thread holder (
        [&]
        {
            const juce::ScopedLock sl (rig.engine().getLock());
            held = true;
            while (! release.load())
                std::this_thread::yield();
        });
    while (! held.load())
        std::this_thread::yield();

    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 300);
    EXPECT_TRUE (rig.run().empty());
    EXPECT_EQ (rig.engine().getBlockStartTick(), startBefore);

    release = true;
    holder.join();
    const auto out = rig.run();
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].status, 0x90);
    EXPECT_EQ (out[0].sample, rig.samples - 512); // the first sample of the block that caught up
    EXPECT_NEAR (rig.engine().getBlockStartTick() - startBefore, 2 * 512 / rig.samplesPerTick(), 1e-6);
}
