/*
 * Drives a HarvexAudioProcessor the way a host would: it agrees a bus layout, prepares a rate and
 * block size, pushes blocks through processBlock and saves or restores the state. Audio and MIDI
 * are processed in place, so the tests read results from the buffers they passed in as well as
 * from the analysis buffer, the input meter, the keyboard state and the clock. Settings such as
 * the analyser source are changed through getManager(), which reaches the state that the callback
 * reads. The allocation tests do their setup and buffer growth before a scoped counter starts, so
 * that the count covers the callback.
 */
#include "core/HarvexAudioProcessor.h"
#include "engine/playback/PlaybackEngine.h"
#include "support/AllocationCounter.h"
#include "core/settings/SettingsTestSupport.h"
#include "engine/instrument/SamplerFixtures.h"
#include "progression/ProgressionModel.h"
#include "theory/ChordAnalysis.h"

#include <gtest/gtest.h>

#include <thread>

using harvex::PluginVariant;
using Set = juce::AudioChannelSet;

namespace
{
// Builds a layout with exactly one input and one output bus, the same shape as the processor's own
// buses; a disabled set still occupies its bus.
juce::AudioProcessor::BusesLayout layout (Set in, Set out)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (in);
    l.outputBuses.add (out);
    return l;
}

// As a host does it: the rate and block size first, then prepareToPlay.
void prepare (juce::AudioProcessor& p, double rate, int blockSize)
{
    // prepareToPlay does not itself store the rate and block size in the JUCE base class. Without
    // this call, code that asks getSampleRate() or getBlockSize() would see stale values.
    p.setRateAndBufferSizeDetails (rate, blockSize);
    p.prepareToPlay (rate, blockSize);
}

// Overwrites every channel with a constant, so a test can predict each sample and also undo what
// an earlier processBlock wrote into the same buffer.
void fill (juce::AudioBuffer<float>& b, float value)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), value, b.getNumSamples());
}
} // namespace

// One row of the layout table. The sets are created when the test calls the two function pointers.
struct LayoutCase
{
    // Functions rather than sets: the table outlives JUCE's leak counters, which would report the sets.
    Set (*in)();
    Set (*out)();
    // The answer expected from both plugin variants, since the test has no separate column for
    // each.
    bool supported;
};

class ProcessorLayouts : public testing::TestWithParam<LayoutCase> {};

// Each row is tried on both variants, so a rule that came to depend on the variant would fail here
// with the two layouts named in the message.
TEST_P (ProcessorLayouts, AcceptsOnlyMatchingMonoOrStereo)
{
    const auto c = GetParam();
    for (auto variant : { PluginVariant::instrument, PluginVariant::audioEffect })
    {
        HarvexAudioProcessor p (variant);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout (c.in(), c.out())), c.supported)
            << c.in().getDescription() << " -> " << c.out().getDescription();
    }
}

// Equal input and output is not enough: 5.1 to 5.1 matches and is still refused. A disabled side
// is refused too, even when the other side is stereo.
INSTANTIATE_TEST_SUITE_P (Table, ProcessorLayouts,
                          testing::Values (LayoutCase { &Set::mono, &Set::mono, true },
                                           LayoutCase { &Set::stereo, &Set::stereo, true },
                                           LayoutCase { &Set::stereo, &Set::mono, false },
                                           LayoutCase { &Set::mono, &Set::stereo, false },
                                           LayoutCase { &Set::disabled, &Set::stereo, false },
                                           LayoutCase { &Set::stereo, &Set::disabled, false },
                                           LayoutCase { &Set::create5point1, &Set::create5point1, false }));

// Apart from the name, the same expectations run against both variants, so a change to buses, MIDI
// flags or programs in one of them shows up here.
TEST (HarvexAudioProcessor, VariantsDifferInNameOnlyToTheHost)
{
    HarvexAudioProcessor instrument (PluginVariant::instrument), effect (PluginVariant::audioEffect);
    EXPECT_EQ (instrument.getName(), "Harvex 2");
    EXPECT_EQ (effect.getName(), "HarvexAudio 2");

    for (auto* p : { &instrument, &effect })
    {
        EXPECT_TRUE (p->acceptsMidi());
        EXPECT_TRUE (p->producesMidi());
        EXPECT_EQ (p->getTailLengthSeconds(), 0.0);
        EXPECT_EQ (p->getNumPrograms(), 1);
        EXPECT_EQ (p->getCurrentProgram(), 0);
        // The single program carries the plugin's own name, so this value differs between the
        // variants although the check is shared.
        EXPECT_EQ (p->getProgramName (0), p->getName());
        EXPECT_EQ (p->getBusCount (true), 1);
        EXPECT_EQ (p->getBusCount (false), 1);
        EXPECT_EQ (p->getBus (true, 0)->getName(), "Input");
        EXPECT_EQ (p->getBus (false, 0)->getName(), "Output");
        EXPECT_EQ (p->getMainBusNumInputChannels(), 2);
        EXPECT_EQ (p->getAnalysisBuffer().getNumChannels(), 1);
        // Neither processor has been prepared yet, so this is the size the analysis buffer has
        // straight after construction.
        EXPECT_EQ (p->getAnalysisBuffer().getNumSamples(), 4096);
        // The host sees no automatable parameters; the settings travel through the state chunk
        // instead.
        EXPECT_TRUE (p->getParameters().isEmpty());
    }
}

TEST (HarvexAudioProcessor, ProcessorsInstallTheirLogger)
{
    HarvexAudioProcessor p (PluginVariant::instrument);
    // The cast gives null both when no logger is installed and when the current one is of another
    // type, so one check covers both cases.
    EXPECT_NE (dynamic_cast<harvex::HarvexLogger*> (juce::Logger::getCurrentLogger()), nullptr);
}

// One row of the pass-through table: a variant, whether detection runs, and whether the host's
// audio should survive the block.
struct BufferRuleCase
{
    PluginVariant variant;
    bool detecting;
    bool passesAudio;
};

class ProcessorBufferRule : public testing::TestWithParam<BufferRuleCase> {};

// Only the audio effect lets the track through, and only while audio detection listens.
TEST_P (ProcessorBufferRule, ClearsTheHostBufferByVariant)
{
    const auto c = GetParam();
    HarvexAudioProcessor p (c.variant);
    // Set explicitly in each row because detection is on by default; the rows with false would
    // otherwise test the wrong case.
    p.getManager().getState().analyserState.audioAnalyseRunning = c.detecting;
    prepare (p, 48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    fill (buffer, 0.7f);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
    {
        // The magnitude covers the whole channel but ignores the sign, so the single sample below
        // it also shows that the audio was not inverted. Exact equality is intended: passing
        // through must not apply any gain.
        EXPECT_EQ (buffer.getMagnitude (ch, 0, 256), c.passesAudio ? 0.7f : 0.0f);
        EXPECT_EQ (buffer.getSample (ch, 17), c.passesAudio ? 0.7f : 0.0f);
    }
}

// The instrument stays silent even while detecting, so neither condition is sufficient alone; the
// last row is the one where both hold.
INSTANTIATE_TEST_SUITE_P (Table, ProcessorBufferRule,
                          testing::Values (BufferRuleCase { PluginVariant::instrument, false, false },
                                           BufferRuleCase { PluginVariant::instrument, true, false },
                                           BufferRuleCase { PluginVariant::audioEffect, false, false },
                                           BufferRuleCase { PluginVariant::audioEffect, true, true }));

TEST (HarvexAudioProcessor, AnalysisBufferHoldsTheMonoMixWhileDetecting)
{
    for (auto variant : { PluginVariant::instrument, PluginVariant::audioEffect })
    {
        HarvexAudioProcessor p (variant);
        auto& analyser = p.getManager().getState().analyserState;
        EXPECT_TRUE (analyser.audioAnalyseRunning.get()); // on by default
        prepare (p, 48000.0, 128);

        // The channels differ on purpose. With 1.0 on the left and 0.0 on the right the mix is
        // (1.0 + 0.0) / 2 = 0.5, whereas copying one channel would give 1 or 0 and a plain sum
        // would give 1.
        juce::AudioBuffer<float> buffer (2, 128);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0f, 128);
        buffer.clear (1, 0, 128);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);

        const auto& mono = p.getAnalysisBuffer();
        ASSERT_EQ (mono.getNumChannels(), 1);
        // The buffer now reports the length of the block just processed, no longer the 4096 it
        // starts with. This is an ASSERT because the loop below reads 128 samples.
        ASSERT_EQ (mono.getNumSamples(), 128);
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (mono.getSample (0, i), 0.5f) << i;

        // Off: the analysis input is left as it was.
        analyser.audioAnalyseRunning = false;
        // Both the length and the level differ from the first block, so an unwanted update would
        // show as 64 samples or as 0.25.
        juce::AudioBuffer<float> other (2, 64);
        fill (other, 0.25f);
        p.processBlock (other, midi);
        EXPECT_EQ (p.getAnalysisBuffer().getNumSamples(), 128);
        EXPECT_EQ (p.getAnalysisBuffer().getSample (0, 0), 0.5f);
    }
}

TEST (HarvexAudioProcessor, MonoInputIsCopiedAsItIs)
{
    HarvexAudioProcessor p (PluginVariant::audioEffect);
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (Set::mono());
    mono.outputBuses.add (Set::mono());
    // The layout has to change before prepare, because JUCE allows bus changes while the processor
    // is not playing. If it were refused, the one-channel buffer below would not match the buses.
    ASSERT_TRUE (p.setBusesLayout (mono));
    prepare (p, 44100.0, 32);

    juce::AudioBuffer<float> buffer (1, 32);
    fill (buffer, 0.3f);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    // A lone channel is not scaled as if a silent second one were mixed in: 0.3 stays 0.3 and does
    // not become 0.15.
    EXPECT_EQ (p.getAnalysisBuffer().getSample (0, 31), 0.3f);
    EXPECT_EQ (buffer.getSample (0, 31), 0.3f); // passed through
}

TEST (HarvexAudioProcessor, InputMeterMovesOnlyWithTheAudioSource)
{
    HarvexAudioProcessor p (PluginVariant::audioEffect);
    auto& analyser = p.getManager().getState().analyserState;
    prepare (p, 48000.0, 256);
    auto& meter = p.getInputLevelMeter();
    // Called ahead of the blocks so that the flag check after the loop speaks about those ten
    // blocks and not about what prepare did to the meter.
    meter.checkNewDataFlag();

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int i = 0; i < 10; ++i)
    {
        // processBlock may rewrite the buffer, so the level is set again to give each pass the
        // same loud input.
        fill (buffer, 0.8f);
        p.processBlock (buffer, midi);
    }
    // Confirms that the silent meter below is explained by the default source, as detection itself
    // is running.
    EXPECT_EQ (analyser.analyserSource.get(), "midi");
    EXPECT_EQ (meter.getMaxLevel (0), 0.0f);
    EXPECT_EQ (meter.getRmsLevel (0), 0.0f);
    EXPECT_FALSE (meter.checkNewDataFlag());

    analyser.analyserSource = "audio";
    fill (buffer, 0.8f);
    p.processBlock (buffer, midi);
    EXPECT_NEAR (meter.getMaxLevel (0), 0.8f, 1e-6);

    // Detection off: the meter is not fed even with the audio source.
    analyser.audioAnalyseRunning = false;
    // The earlier block left a maximum of 0.8, which has to be gone before the next check can show
    // that nothing new arrived.
    meter.resize (2, 1);
    meter.checkNewDataFlag();
    p.processBlock (buffer, midi);
    EXPECT_EQ (meter.getMaxLevel (0), 0.0f);

    analyser.audioAnalyseRunning = true;
    analyser.analyserSource = "midi";
    p.processBlock (buffer, midi);
    EXPECT_EQ (meter.getMaxLevel (0), 0.0f);
}

TEST (HarvexAudioProcessor, EmptyOrUnpreparedBlocksMoveNoClock)
{
    HarvexAudioProcessor p (PluginVariant::instrument);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    // No sample rate is known yet, so a clock that divided by it would turn into infinity or NaN.
    // The block must leave the time at zero.
    p.processBlock (buffer, midi); // before prepareToPlay
    EXPECT_EQ (p.getElapsedSeconds(), 0.0);
    EXPECT_FALSE (std::isnan (p.getElapsedSeconds()));

    prepare (p, 48000.0, 64);
    // Hosts may send blocks with channels but no samples; such a block is accepted and adds no
    // time.
    juce::AudioBuffer<float> empty (2, 0);
    p.processBlock (empty, midi);
    EXPECT_EQ (p.getElapsedSeconds(), 0.0);

    // 750 blocks of 64 samples make 48000 samples, which is exactly one second at the prepared
    // rate.
    for (int i = 0; i < 750; ++i)
        p.processBlock (buffer, midi);
    EXPECT_NEAR (p.getElapsedSeconds(), 1.0, 1e-9);
    // The manager reports the time as a float, hence the wider tolerance than for the processor's
    // own double.
    EXPECT_NEAR (p.getManager().getElapsedSeconds(), 1.0f, 1e-6f);
    EXPECT_EQ (p.getManager().getSampleRate(), 48000.0);
}

TEST (HarvexAudioProcessor, OutputMidiReachesTheKeyboardState)
{
    HarvexAudioProcessor p (PluginVariant::instrument);
    prepare (p, 44100.0, 128);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0);
    p.processBlock (buffer, midi);
    EXPECT_TRUE (p.getKeyboardState().isNoteOn (1, 60));

    midi.clear();
    // A note-on with velocity 0 counts as a note-off in MIDI, so the keyboard state has to release
    // the key although no real note-off is sent.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0), 5);
    p.processBlock (buffer, midi);
    EXPECT_FALSE (p.getKeyboardState().isNoteOn (1, 60));
    EXPECT_EQ (midi.getNumEvents(), 1); // the MIDI goes back to the host
}

TEST (HarvexAudioProcessor, MeterWindowFollowsRateAndBlockSize)
{
    HarvexAudioProcessor p (PluginVariant::instrument);
    prepare (p, 44100.0, 64);
    // The window is the number of whole blocks in 10 ms. At 44100 Hz that is 441 samples, and 441
    // / 64 = 6.89 is cut to 6.
    EXPECT_EQ (p.getInputLevelMeter().getRmsWindow(), 6);
    EXPECT_EQ (p.getInputLevelMeter().getNumChannels(), 2);
    prepare (p, 44100.0, 512); // 0.86 blocks: at least one
    EXPECT_EQ (p.getInputLevelMeter().getRmsWindow(), 1);
}

TEST (HarvexAudioProcessor, AudioCallbackAllocatesNothing)
{
    // A host's system-exclusive message is longer than MidiMessage keeps in place.
    const juce::uint8 sysexBody[] = { 0x7e, 0x7f, 0x06, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    // Built once outside the counted loop, because a message of this length keeps its bytes on the
    // heap and creating it there would be counted.
    const auto sysex = juce::MidiMessage::createSysExMessage (sysexBody, (int) sizeof (sysexBody));
    ASSERT_GT (sysex.getRawDataSize(), 8);

    // Pairs the block size announced in prepare with the size really sent, so the two can
    // disagree.
    struct Case
    {
        int prepared, block;
    };
    // The preview instrument plays sound 41, so every note reaches the sampler.
    harvex::test::TemporaryHome home;
    // Declared after the temporary home and therefore destroyed before it, so the sound is removed
    // while the home still exists.
    harvex::test::InstalledSound sound41 (harvex_settings_data::getDefaultSoundsFolder(), 41);

    // The last two are blocks larger than the host announced.
    for (auto variant : { PluginVariant::instrument, PluginVariant::audioEffect })
    {
        HarvexAudioProcessor p (variant);
        p.getManager().getState().analyserState.analyserSource = "audio"; // every step of the callback
        // Waits for the samples before going on; otherwise the count below could be taken too
        // early, and loading could still be allocating while the counter runs.
        p.getManager().getSoundManager().finishLoading();
        ASSERT_EQ (p.getManager().getSoundManager().getSynthesiser().getNumSounds(), 24);
        for (auto c : { Case { 1, 1 }, Case { 7, 7 }, Case { 64, 64 }, Case { 4096, 4096 }, Case { 8192, 8192 },
                        Case { 512, 6000 }, Case { 8192, 20000 } })
        {
            prepare (p, 48000.0, c.prepared);
            juce::AudioBuffer<float> buffer (2, c.block);
            juce::MidiBuffer midi;
            // Reserves room for the events of a block, so that the test's own addEvent calls do
            // not grow the buffer inside the counted region.
            midi.ensureSize (1024);
            p.processBlock (buffer, midi); // warm-up

            // Starts after prepare and the warm-up block, which are allowed to allocate. From here
            // to the check, the test's own code in the loop must stay off the heap too.
            harvex::test::ScopedAllocationCounter counter;
            for (int i = 0; i < 50; ++i)
            {
                fill (buffer, 0.25f); // not a cleared buffer, so that every mix runs
                midi.clear();
                // The notes run from 60 to 71 and then repeat, so over 50 passes voices are
                // started both on new pitches and on ones played before.
                midi.addEvent (juce::MidiMessage::noteOn (1, 60 + i % 12, (juce::uint8) 100), 0);
                midi.addEvent (sysex, c.block / 2);
                // The last valid sample position of the block. With a block of 1 it is 0, as is
                // c.block / 2, so all four events then fall on the same sample.
                midi.addEvent (juce::MidiMessage::noteOff (1, 60 + i % 12), c.block - 1);
                midi.addEvent (juce::MidiMessage::allNotesOff (2), 0);
                p.processBlock (buffer, midi);
            }
            EXPECT_EQ (counter.getCount(), 0u) << "prepared " << c.prepared << ", block " << c.block;
        }
    }
}

// What the first playback of the builder builds once for the process (the rest's chord type among
// it) is built before the first block, not by the audio callback.
TEST (HarvexAudioProcessor, TheProcessFirstBuilderPlaybackAllocatesNothingInTheCallback)
{
    HarvexAudioProcessor p (PluginVariant::instrument);
    prepare (p, 48000.0, 64);
    auto& model = p.getManager().getProgressionModel();
    model.getSlot (0, 0)->setChord (harvex::analyseChordFromPitches ({60, 64, 67}));
    model.getSlot (1, 0)->setChord (harvex::analyseChordFromPitches ({62, 65, 69}));
    // Playback is requested before the counter exists, so the cost of play itself is left out
    // while the first block that plays is included; there is no warm-up here.
    p.getManager().getPlaybackEngine().play ("builder", {});

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    harvex::test::ScopedAllocationCounter counter;
    // 400 blocks of 64 samples are 25600 samples, a little over half a second at 48 kHz.
    for (int i = 0; i < 400; ++i)
    {
        midi.clear();
        p.processBlock (buffer, midi);
    }
    EXPECT_EQ (counter.getCount(), 0u);
    // Shows that a slot was really playing. Without it a builder that never started would also
    // pass with zero allocations.
    EXPECT_GE (model.playingSlotIdx.load(), 0);
}

// The buffer is analysed in parts: a peak in the last part still reaches the meter.
TEST (HarvexAudioProcessor, BlockLargerThanPreparedIsAnalysedWhole)
{
    HarvexAudioProcessor p (PluginVariant::audioEffect);
    p.getManager().getState().analyserState.analyserSource = "audio";
    prepare (p, 48000.0, 256);
    // Read after prepare, which may resize the analysis buffer; the block below is sized from this
    // value.
    const auto capacity = p.getAnalysisBuffer().getNumSamples();

    // Two full parts and a remainder of 10 samples. The peak at capacity * 2 + 5 is sample 5 of
    // that remainder, so it is missed if the leftover is skipped.
    juce::AudioBuffer<float> buffer (2, capacity * 2 + 10);
    buffer.clear();
    buffer.setSample (0, capacity * 2 + 5, 0.9f);
    buffer.setSample (1, capacity * 2 + 5, 0.9f);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    EXPECT_NEAR (p.getInputLevelMeter().getMaxLevel (0), 0.9f, 1e-6f);
    EXPECT_EQ (p.getAnalysisBuffer().getNumSamples(), 10); // the last part
    EXPECT_EQ (buffer.getSample (0, capacity * 2 + 5), 0.9f); // passed through untouched
    // The clock advances by the full host block, not by the prepared size or by the last part.
    EXPECT_NEAR (p.getElapsedSeconds(), buffer.getNumSamples() / 48000.0, 1e-12);
}

// Malformed bytes from a host never index past the 128 notes.
TEST (HarvexAudioProcessor, HostSysexAndMalformedEventsLeaveTheKeyboardAlone)
{
    HarvexAudioProcessor p (PluginVariant::instrument);
    prepare (p, 48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    // The body repeats bytes that look like a note-on for note 60 (0x90, 0x3c, 0x64), so a reader
    // that scanned inside the message would press that key.
    const juce::uint8 sysexBody[] = { 0x90, 0x3c, 0x64, 0x90, 0x3c, 0x64, 0x90, 0x3c, 0x64, 0x01 };
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysexBody, (int) sizeof (sysexBody)), 0);
    const juce::uint8 badNote[] = { 0x90, 0xc8, 0x64 };      // note byte 200
    const juce::uint8 badVelocity[] = { 0x91, 0x3d, 0xff }; // velocity byte 255
    const juce::uint8 runningStatus[] = { 0x3e, 0x64 };
    midi.addEvent (badNote, 3, 1);
    midi.addEvent (badVelocity, 3, 2);
    // These two bytes have no status byte in front, and MidiBuffer does not store them. That is
    // why five addEvent calls give the four events checked below.
    midi.addEvent (runningStatus, 2, 3);
    midi.addEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 90), 4);
    const auto numEvents = midi.getNumEvents();
    p.processBlock (buffer, midi);

    // The engine drops the malformed notes and plays the good one on the output channel.
    const auto& keys = p.getKeyboardState();
    // Bit 0 of the mask stands for channel 1. The good note was sent on channel 3 but shows up as
    // 0x0001, and the other 127 notes must have no bit set on any channel.
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (keys.getNoteMask (note), note == 64 ? 0x0001 : 0) << note;
    EXPECT_EQ (numEvents, 4);
    EXPECT_EQ (midi.getNumEvents(), 2); // the system-exclusive message and the note
}

TEST (HarvexAudioProcessor, StateRoundTripsAndRejectsGarbage)
{
    // Two separate instances, so the values found in b can only have come through the chunk.
    HarvexAudioProcessor a (PluginVariant::instrument), b (PluginVariant::instrument);
    a.getManager().getState().arpState.arpPatternId = 7;
    a.getManager().getState().displayState.font = juce::String ("Serif");

    juce::MemoryBlock chunk;
    a.getStateInformation (chunk);
    ASSERT_GT (chunk.getSize(), 0u);

    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Harvex");
    EXPECT_EQ (xml->getStringAttribute ("version"), "2.2.0");

    auto& restored = b.getManager().getState();
    b.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (restored.arpState.arpPatternId.get(), 7);
    EXPECT_EQ (restored.displayState.font.get(), "Serif");

    // None of these is a state: what was restored stays.
    const char garbage[] = "not a state chunk at all";
    b.setStateInformation (garbage, (int) sizeof (garbage));
    b.setStateInformation (nullptr, 0);
    b.setStateInformation (chunk.getData(), 3);
    b.setStateInformation (chunk.getData(), (int) chunk.getSize() - 1);
    EXPECT_EQ (restored.arpState.arpPatternId.get(), 7);
    EXPECT_EQ (restored.displayState.font.get(), "Serif");

    juce::MemoryBlock again;
    b.getStateInformation (again);
    // Comparing bytes covers every saved setting, not just the two read above, and also shows that
    // the rejected input changed nothing that is saved.
    EXPECT_EQ (again, chunk);
}

// A project with slots of every size from one note to eight on every pattern, a rest and an empty
// slot among them, with the builder's editing flags: a fresh instance restores every slot and saves
// the very same bytes.
TEST (HarvexAudioProcessor, BuilderSlotsOfOneToEightNotesSurviveARestore)
{
    using Model = harvex::ProgressionModel;
    HarvexAudioProcessor a (PluginVariant::instrument);
    auto& model = a.getManager().getProgressionModel();
    for (int tab = 1; tab < Model::maxTabs; ++tab)
        ASSERT_TRUE (model.addNewTab (tab, "Pattern " + juce::String (tab + 1)));

    // Stacks notes in steps of 6 and 4 semitones by turns, so the pitches rise and never repeat:
    // four notes on bass 40 give 40, 46, 50, 56.
    const auto chordOf = [] (int numNotes, int bass)
    {
        std::vector<int> pitches;
        for (int i = 0; i < numNotes; ++i)
            pitches.push_back (bass + i * 5 + (i % 2));
        return harvex::analyseChordFromPitches (pitches);
    };

    // The chord size is 1 + (slot + tab) % 8, so a full pattern holds each size from one to eight
    // once, starting one size later in each pattern. The second pattern fills slots 0 to 5 with
    // two to seven notes. The undo manager takes ownership of each action passed to perform.
    for (int tab = 0; tab < Model::maxTabs; ++tab)
        for (int slot = 0; slot < 8; ++slot)
            if (tab != 1 || slot < 6) // the second pattern ends in a rest and an empty slot
                model.getUndoManager().perform (
                    new Model::AddSlotAt (model, slot, tab, chordOf (1 + (slot + tab) % 8, 40 + slot + tab)));
    // Slot 6 of the second pattern becomes the rest; slot 7 is left without a chord. The two must
    // stay distinct after a restore.
    model.getSlot (6, 1)->setChord (harvex::getRestChord());

    model.selectedTabNum = 1;
    model.isEditingTabNum = 1;
    model.isEditingIndex = 2;
    model.isLooping = true;

    juce::MemoryBlock chunk;
    a.getStateInformation (chunk);

    HarvexAudioProcessor b (PluginVariant::instrument);
    b.setStateInformation (chunk.getData(), (int) chunk.getSize());
    auto& restored = b.getManager().getProgressionModel();

    // Has to hold before the loops, which ask the restored model for slots in every pattern.
    ASSERT_EQ (restored.getNumTabs(), Model::maxTabs);
    for (int tab = 0; tab < Model::maxTabs; ++tab)
    {
        for (int index = 0; index < 8; ++index)
        {
            const auto saved = model.getSlot (index, tab);
            const auto read = restored.getSlot (index, tab);
            ASSERT_NE (read, nullptr);
            const auto savedChord = saved->getChord();
            const auto readChord = read->getChord();
            // Compares whether a chord exists before either pointer is used. In the empty slot
            // both are null, and the loop moves on instead of dereferencing them.
            ASSERT_EQ (readChord == nullptr, savedChord == nullptr) << "pattern " << tab << ", slot " << index;
            if (savedChord == nullptr)
                continue;
            EXPECT_EQ (readChord->getPitches (true), savedChord->getPitches (true)) << tab << "/" << index;
            EXPECT_EQ (readChord->getChordName(), savedChord->getChordName()) << tab << "/" << index;
            EXPECT_EQ (read->isRest(), saved->isRest()) << tab << "/" << index;
        }
    }
    ASSERT_NE (restored.getSlot (0, 0)->getChord(), nullptr);
    // Slot 0 of the first pattern has size 1 + 0 and bass 40, hence the single pitch 40. Fixed
    // numbers here guard against both models being wrong in the same way.
    EXPECT_EQ (restored.getSlot (0, 0)->getChord()->getPitches (true), std::vector<int> ({40}));
    EXPECT_TRUE (restored.getSlot (6, 1)->isRest());
    EXPECT_TRUE (restored.getSlot (7, 1)->isEmpty());
    EXPECT_EQ (restored.selectedTabNum.load(), 1);
    EXPECT_EQ (restored.isEditingTabNum.load(), 1);
    EXPECT_EQ (restored.isEditingIndex.load(), 2);
    EXPECT_TRUE (restored.isLooping.load());

    juce::MemoryBlock again;
    b.getStateInformation (again);
    EXPECT_EQ (again, chunk);
}

// A host that holds the message thread while it saves on another thread (JUCE's own host does) gets
// the state as it was a second ago, edits included, not the one of the last save.
TEST (HarvexAudioProcessor, ASaveThatMeetsAHeldMessageThreadHoldsTheRecentEdits)
{
    HarvexAudioProcessor processor (PluginVariant::instrument);
    juce::MemoryBlock before;
    // Saved before the edit, so the last check can tell a recent snapshot from a repeat of this
    // save.
    processor.getStateInformation (before);

    processor.getManager().getState().arpState.arpPatternId = 9;
    // Runs the message loop for longer than the second by which a held save may lag, so the edit
    // has time to be picked up.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);

    // The message thread waits for the save here, so it cannot serve the save's lock.
    juce::MemoryBlock heldSave;
    // The test itself runs on the message thread and goes straight into join, so no messages are
    // dispatched until the save returns. A save that insisted on the message thread would hang
    // here.
    std::thread host ([&] { processor.getStateInformation (heldSave); });
    host.join();

    auto document = juce::AudioProcessor::getXmlFromBinary (heldSave.getData(), (int) heldSave.getSize());
    ASSERT_NE (document, nullptr);
    auto* state = document->getChildByName ("HarvexState");
    // Passes a missing parent on as null, so the one ASSERT below covers both elements.
    auto* arp = state != nullptr ? state->getChildByName ("ArpState") : nullptr;
    ASSERT_NE (arp, nullptr);
    EXPECT_EQ (arp->getIntAttribute ("arpPatternId"), 9);
    EXPECT_NE (heldSave, before);
}

// The comparison is case-sensitive: the capitals mark the legacy root, while "Harvex" is the tag
// that current saves write and must not be taken for the old format.
TEST (HarvexAudioProcessor, LegacyRootIsRecognised)
{
    EXPECT_TRUE (isLegacyStateXml (juce::XmlElement ("HARVEX")));
    EXPECT_FALSE (isLegacyStateXml (juce::XmlElement ("Harvex")));
    EXPECT_FALSE (isLegacyStateXml (juce::XmlElement ("harvex")));
}
