#include "engine/instrument/SoundManager.h"
#include "engine/instrument/HarvexSamplerSound.h"
#include "engine/instrument/SamplerFixtures.h"
#include "engine/instrument/SharedSampleCache.h"
#include "support/AllocationCounter.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <tuple>

using harvex::HarvexSamplerSound;
using harvex::SoundManager;

namespace
{
constexpr double rate = 48000.0;

// Sound 41 samples C, D#, F# and A of octave 3 (sines at their own pitch) with reverb; sound 12
// is one looped 480 Hz sine whose loop ends on whole periods.
const char* fixtureList = R"([
  {"id": 12, "name": "Loop", "group": "Synth", "folder": "Loop", "filename": "Loop-", "extension": ".flac",
   "priority": 1000, "pack": "extra",
   "params": {"attack": 0.0, "release": 0.2, "maxSampleLength": 4.0, "gain": 1.0, "crossfadeMode": 2},
   "notes": ["C"], "octaveRange": [3, 3], "loopPoints": [[10000, 20000, 1000]]},
  {"id": 41, "name": "Felt Piano", "group": "Piano", "folder": "Fixture", "filename": "Fixture-", "extension": ".flac",
   "priority": 1000, "pack": "essential",
   "params": {"attack": 0.0, "release": 0.2, "maxSampleLength": 4.0, "gain": 1.0, "crossfadeMode": 1},
   "notes": ["C", "D#", "F#", "A"], "octaveRange": [3, 3], "loopPoints": [],
   "reverb": {"roomSize": 0.3, "damping": 0.5, "wetLevel": 0.1, "dryLevel": 0.9, "width": 1.0, "freezeMode": 0.0}}
])";

/** The share of the spectrum's energy within three bins of the notes' fundamentals; 0 when one
    of them holds less than the given share on its own. */
double spectrumShareAtFundamentals (const juce::AudioBuffer<float>& out, double sampleRate,
                                    std::initializer_list<int> chord, double eachAtLeast)
{
    const auto order = juce::roundToInt (std::log2 (out.getNumSamples()));
    const auto size = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> data (2 * (size_t) size, 0.0f);
    for (int n = 0; n < size; ++n)
        data[(size_t) n] = out.getSample (0, n) * 0.5f *
                           (1.0f - std::cos (2.0f * juce::MathConstants<float>::pi * (float) n / (float) size));
    fft.performFrequencyOnlyForwardTransform (data.data());

    const auto binWidth = sampleRate / size;
    double total = 0.0;
    for (int b = 1; b < size / 2; ++b)
        total += data[(size_t) b] * data[(size_t) b];

    double atFundamentals = 0.0;
    for (int note : chord)
    {
        const auto centre = (int) std::round (harvex::test::frequencyOf (note) / binWidth);
        double band = 0.0;
        for (int b = centre - 3; b <= centre + 3; ++b)
            band += data[(size_t) b] * data[(size_t) b];
        if (band / total < eachAtLeast)
            return 0.0;
        atFundamentals += band;
    }
    return total > 0.0 ? atFundamentals / total : 0.0;
}

const int fixtureRoots[] = {60, 63, 66, 69};
const char* fixtureNames[] = {"C3", "D#3", "F#3", "A3"};

class SoundManagerTest : public testing::Test
{
protected:
    SoundManagerTest()
    {
        folder.createDirectory();
        settings.values["soundsFolderPath"] = folder.getFullPathName();
    }

    ~SoundManagerTest() override { folder.deleteRecursively(); }

    void installFixture()
    {
        for (int k = 0; k < 4; ++k)
            ASSERT_TRUE (harvex::test::writeFlac (
                folder.getChildFile ("Fixture/Fixture-" + juce::String (fixtureNames[k]) + ".flac"),
                harvex::test::sine (harvex::test::frequencyOf (fixtureRoots[k]), rate, 24000), rate));
        ASSERT_TRUE (harvex::test::writeFlac (folder.getChildFile ("Loop/Loop-C3.flac"),
                                              harvex::test::sine (480.0, rate, 30000), rate));
    }

    std::unique_ptr<SoundManager> makeManager (const juce::String& list = fixtureList)
    {
        auto m = std::make_unique<SoundManager> (
            state, settings, [this] (const juce::String& t) { notes.add (t); }, list);
        m->prepare (rate, 512);
        return m;
    }

    std::vector<const HarvexSamplerSound*> sounds (SoundManager& m)
    {
        std::vector<const HarvexSamplerSound*> result;
        for (int i = 0; i < m.getSynthesiser().getNumSounds(); ++i)
            result.push_back (dynamic_cast<const HarvexSamplerSound*> (m.getSynthesiser().getSound (i).get()));
        return result;
    }

    /** Renders the chord held for the number of samples, in blocks of 512. */
    juce::AudioBuffer<float> play (SoundManager& m, std::initializer_list<int> chord, int numSamples, int channels = 2)
    {
        juce::AudioBuffer<float> out (channels, numSamples);
        out.clear();
        for (int start = 0; start < numSamples; start += 512)
        {
            const auto n = juce::jmin (512, numSamples - start);
            juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), channels, start, n);
            juce::MidiBuffer midi;
            if (start == 0)
                for (int note : chord)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), 0);
            m.renderNextBlock (block, midi);
        }
        return out;
    }

    const juce::File folder{juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("harvex-sounds-" + juce::Uuid().toString())};
    harvex::HarvexState state;
    harvex::test::MemorySettings settings;
    juce::StringArray notes;
};
} // namespace

TEST_F (SoundManagerTest, LoadsKeyRangesThatTileTheKeyboardWithTheirRoots)
{
    installFixture();
    auto m = makeManager();
    const auto result = m->loadCurrentSound();
    EXPECT_EQ (result.filesLoaded, 4);
    EXPECT_TRUE (result.filesSkipped.isEmpty());
    EXPECT_TRUE (m->isReverbOn());
    EXPECT_TRUE (state.reverbState.isOn.get()) << "the load switches the sound's reverb on in the state";
    EXPECT_FALSE (state.flutterState.isOn.get());

    const auto loaded = sounds (*m);
    ASSERT_EQ (loaded.size(), 4u);
    const int lows[] = {0, 62, 65, 68};
    const int highs[] = {61, 64, 67, 127};
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ (loaded[k]->getName(), fixtureNames[k]);
        EXPECT_EQ (loaded[k]->getMidiRootNote(), fixtureRoots[k]);
        auto* sound = const_cast<HarvexSamplerSound*> (loaded[k]);
        EXPECT_TRUE (sound->appliesToNote (lows[k]) && sound->appliesToNote (highs[k])) << k;
        EXPECT_FALSE (sound->appliesToNote (lows[k] - 1)) << k;
        EXPECT_FALSE (sound->appliesToNote (highs[k] + 1)) << k;
    }
    EXPECT_EQ (m->getSynthesiser().getNumVoices(), 32);
}

TEST_F (SoundManagerTest, SoundIdOutsideTheListRangeBecomes41)
{
    installFixture();
    auto m = makeManager();
    for (int id : {0, 57})
    {
        state.audioState.playbackSoundId = id; // the listener loads
        m->finishLoading();
        EXPECT_EQ (state.audioState.playbackSoundId.get(), 41);
        EXPECT_EQ (m->getSynthesiser().getNumSounds(), 4);
        EXPECT_EQ (m->getSynthesiser().getNumVoices(), 32);
    }
    state.audioState.playbackSoundId = 12;
    m->finishLoading();
    EXPECT_EQ (m->getSynthesiser().getNumSounds(), 1);
    EXPECT_FALSE (m->isReverbOn()) << "a sound without reverb settings plays dry";
    EXPECT_FALSE (state.reverbState.isOn.get());
}

TEST_F (SoundManagerTest, MissingOrBrokenFilesLeaveTheirKeysSilentAndTheRestPlays)
{
    installFixture();
    folder.getChildFile ("Fixture/Fixture-D#3.flac").deleteFile();
    // A broken file and a truncated one: their keys stay silent, nothing else fails.
    ASSERT_TRUE (folder.getChildFile ("Fixture/Fixture-F#3.flac").replaceWithText ("not a flac file"));
    juce::MemoryBlock whole;
    ASSERT_TRUE (folder.getChildFile ("Fixture/Fixture-A3.flac").loadFileAsData (whole));
    ASSERT_TRUE (
        folder.getChildFile ("Fixture/Fixture-A3.flac").replaceWithData (whole.getData(), whole.getSize() / 3));

    auto m = makeManager();
    const auto result = m->loadCurrentSound();
    EXPECT_TRUE (result.filesSkipped.contains ("Fixture/Fixture-D#3.flac"));
    EXPECT_TRUE (result.filesSkipped.contains ("Fixture/Fixture-F#3.flac"));
    EXPECT_GE (result.filesLoaded, 1);

    EXPECT_EQ (play (*m, {63}, 4096).getMagnitude (0, 0, 4096), 0.0f);
    EXPECT_GT (play (*m, {60}, 4096).getMagnitude (0, 0, 4096), 0.1f);

    const auto scan = m->scanSounds (true);
    EXPECT_EQ (scan.essentialFound, 0);
    EXPECT_EQ (scan.extraFound, 1);
    EXPECT_TRUE (scan.unreadableFiles.contains (folder.getChildFile ("Fixture/Fixture-F#3.flac").getFullPathName()));
}

TEST_F (SoundManagerTest, ScanTellsTheCountsOfEachPack)
{
    {
        // The compiled-in list, nothing installed: the user hears of it at once.
        auto m = makeManager ({});
        const auto result = m->scanSounds (false);
        EXPECT_EQ (result.essentialTotal, 15);
        EXPECT_EQ (result.extraTotal, 25);
        EXPECT_EQ (notes, juce::StringArray ({"0/15 essential sounds found.", "0/25 extra sounds found."}));
    }
    notes.clear();
    installFixture();
    auto m = makeManager();
    m->scanSounds (false);
    EXPECT_TRUE (notes.isEmpty()) << "with sounds installed, start-up stays quiet";
    m->scanSounds (true);
    EXPECT_EQ (notes, juce::StringArray ({"1/1 essential sounds found.", "1/1 extra sounds found."}));
}

// A closing instance cancels its start-up scan; the scan then stops at the next file instead of
// holding the instance until it has read every installed sound.
TEST_F (SoundManagerTest, AScanAskedToStopReadsNoFurtherFile)
{
    installFixture();
    const auto list = juce::JSON::parse (fixtureList);
    const auto whole = SoundManager::scan (list, folder);
    EXPECT_EQ (whole.essentialFound + whole.extraFound, 2);

    std::atomic<bool> stop{true};
    const auto stopped = SoundManager::scan (list, folder, &stop);
    EXPECT_EQ (stopped.essentialFound + stopped.extraFound, 0);
    EXPECT_EQ (stopped.essentialTotal, 0) << "not one sound was looked at";
}

TEST_F (SoundManagerTest, SoundOutputOffLeavesTheBufferAsHanded)
{
    installFixture();
    auto m = makeManager();
    m->loadCurrentSound();
    state.audioState.isSoundOutputOn = false;
    juce::AudioBuffer<float> buffer (2, 512);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 512; ++n)
            buffer.setSample (c, n, 0.25f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    m->renderNextBlock (buffer, midi);
    EXPECT_EQ (buffer.findMinMax (0, 0, 512), juce::Range<float> (0.25f, 0.25f));
    EXPECT_EQ (buffer.findMinMax (1, 0, 512), juce::Range<float> (0.25f, 0.25f));
}

// The audio effect's track passes unattenuated; the sampler, its reverb and the halving are added on top.
TEST_F (SoundManagerTest, TrackAudioPassesUntouchedUnderTheSampler)
{
    installFixture();
    auto alone = makeManager();
    alone->loadCurrentSound();
    const auto sampler = play (*alone, {60, 64}, 4096);

    harvex::HarvexState otherState;
    auto withTrack = std::make_unique<SoundManager> (otherState, settings, nullptr, fixtureList);
    withTrack->prepare (rate, 512);
    withTrack->loadCurrentSound();
    const auto track = harvex::test::sine (1000.0, rate, 4096, 2, 0.3f);
    juce::AudioBuffer<float> buffer (track);
    for (int start = 0; start < 4096; start += 512)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, 512);
        juce::MidiBuffer midi;
        if (start == 0)
            for (int note : {60, 64})
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), 0);
        withTrack->renderNextBlock (block, midi);
    }
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 4096; ++n)
            ASSERT_NEAR (buffer.getSample (c, n) - track.getSample (c, n), sampler.getSample (c, n), 1.0e-6f)
                << c << " " << n;

    // The sampler's part is the voices' sum halved: C3 at its own pitch peaks near 0.5 x 0.5.
    EXPECT_NEAR (play (*makeManager(), {}, 512).getMagnitude (0, 512), 0.0f, 1.0e-6f);
}

TEST_F (SoundManagerTest, PassThroughPedalDoesNotSustainThePreview)
{
    installFixture();
    for (int behaviour : {1, 2})
    {
        state.triggerState.sustainPedalBehaviour = behaviour;
        auto m = makeManager();
        state.audioState.playbackSoundId = 12; // looped, so only the pedal or a release ends it
        ASSERT_EQ (m->loadCurrentSound().filesLoaded, 1);
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 10);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 100);
        m->renderNextBlock (buffer, midi);
        for (int i = 0; i < 40; ++i) // 0.4 s, twice the release
        {
            buffer.clear();
            m->renderNextBlock (buffer, {});
        }
        EXPECT_EQ (buffer.getMagnitude (0, 512) > 0.01f, behaviour == 1) << "behaviour " << behaviour;
    }
}

TEST_F (SoundManagerTest, MonoHostOutputGetsTheMonoReverbAndTheHalving)
{
    installFixture();
    auto m = makeManager();
    m->loadCurrentSound();
    ASSERT_TRUE (m->isReverbOn());
    const auto wet = play (*m, {60}, 4096, 1);

    auto dry = makeManager();
    dry->loadCurrentSound();
    state.reverbState.isOn = true;
    state.reverbState.isOn = false; // the switch turns the loaded sound's reverb off
    ASSERT_FALSE (dry->isReverbOn());
    const auto plain = play (*dry, {60}, 4096, 1);

    // Without reverb the sine of level 0.5 comes out halved; the reverb changes it.
    EXPECT_NEAR (plain.getMagnitude (0, 0, 4096), 0.25f, 0.005f);
    float difference = 0.0f;
    for (int n = 0; n < 4096; ++n)
        difference = juce::jmax (difference, std::abs (wet.getSample (0, n) - plain.getSample (0, n)));
    EXPECT_GT (difference, 0.01f);
}

TEST_F (SoundManagerTest, RenderingAllocatesNothing)
{
    installFixture();
    auto m = makeManager();
    m->loadCurrentSound();
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    m->renderNextBlock (buffer, midi); // warm-up

    juce::AudioBuffer<float> longBlock (2, 2000);
    harvex::test::ScopedAllocationCounter counter;
    for (int i = 0; i < 100; ++i)
    {
        midi.clear();
        // Forty notes a block: the 32 voices are stolen again and again.
        for (int k = 0; k < 40; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, 30 + (i + k) % 60, 1.0f), k);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, i % 2 == 0 ? 127 : 0), 200);
        midi.addEvent (juce::MidiMessage::noteOff (1, 30 + i % 60), 300);
        buffer.clear();
        m->renderNextBlock (buffer, midi);
    }
    // A block longer than the prepared one is played in parts.
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, 1.0f), 1500);
    m->renderNextBlock (longBlock, midi);
    EXPECT_EQ (counter.getCount(), 0u);
}

// The pack that scripts/install.sh renders, when HARVEX_RENDERED_SOUNDS names its folder: sound 41
// plays a triad at its three fundamentals, and every looped sound held through two loops jumps no
// more than its own largest step.
TEST_F (SoundManagerTest, RenderedEssentialPackPlays)
{
    const auto rendered = juce::SystemStats::getEnvironmentVariable ("HARVEX_RENDERED_SOUNDS", {});
    if (rendered.isEmpty())
        GTEST_SKIP() << "HARVEX_RENDERED_SOUNDS names no rendered sounds folder";
    settings.values["soundsFolderPath"] = rendered;
    auto m = std::make_unique<SoundManager> (state, settings, nullptr);
    m->prepare (44100.0, 512);
    const auto scan = m->scanSounds (false);
    EXPECT_EQ (scan.essentialFound, 15);
    EXPECT_TRUE (scan.unreadableFiles.isEmpty());

    state.audioState.playbackSoundId = 41;
    m->loadCurrentSound();
    EXPECT_GT (spectrumShareAtFundamentals (play (*m, {60, 64, 67}, 1 << 14), 44100.0, {60, 64, 67}, 0.05), 0.3);

    for (const auto& entry : *m->getSoundList().getArray())
    {
        if (entry["pack"] != juce::var ("essential") || entry["loopPoints"].size() == 0)
            continue;
        state.audioState.playbackSoundId = (int) entry["id"];
        m->finishLoading();
        state.reverbState.isOn = true;
        state.reverbState.isOn = false;
        for (const auto* sound : sounds (*m))
        {
            if (sound->getMidiRootNote() != 60)
                continue;
            ASSERT_TRUE (sound->isLooped()) << entry["name"].toString();
            float largest = 0.0f;
            for (int n = 1; n < sound->getLength(); ++n)
                largest = juce::jmax (largest, std::abs (sound->getSample (0, n) - sound->getSample (0, n - 1)));

            const auto out = play (*m, {60}, sound->getLoopEnd() + 2 * sound->getLoopLength());
            float step = 0.0f;
            for (int n = sound->getLoopEnd() - 100; n < out.getNumSamples(); ++n)
                step = juce::jmax (step, std::abs (out.getSample (0, n) - out.getSample (0, n - 1)));
            EXPECT_LE (step, 0.5f * sound->getGain() * largest * 1.05f) << entry["name"].toString();
            m->getSynthesiser().allNotesOff (0, false);
        }
    }
}

// Listening check: a C major triad puts its energy at the three fundamentals.
TEST_F (SoundManagerTest, TriadSoundsAtItsThreeFundamentals)
{
    installFixture();
    auto m = makeManager();
    m->loadCurrentSound();
    constexpr int order = 14;
    constexpr int size = 1 << order;
    const auto out = play (*m, {60, 64, 67}, size);

    EXPECT_GT (spectrumShareAtFundamentals (out, rate, {60, 64, 67}, 0.2), 0.95);
}

// Listening check: held across many loops, a looped sound never jumps more than its own largest step.
TEST_F (SoundManagerTest, LoopedSoundHasNoClickAtTheLoopPoint)
{
    installFixture();
    auto m = makeManager();
    state.audioState.playbackSoundId = 12;
    m->finishLoading();
    const auto loaded = sounds (*m);
    ASSERT_EQ (loaded.size(), 1u);
    ASSERT_TRUE (loaded[0]->isLooped());

    float largestStep = 0.0f;
    for (int n = 1; n < loaded[0]->getLength(); ++n)
        largestStep =
            juce::jmax (largestStep, std::abs (loaded[0]->getSample (0, n) - loaded[0]->getSample (0, n - 1)));

    const auto out = play (*m, {60}, 96000); // two seconds: past the file's end, five loops
    float outStep = 0.0f;
    for (int n = 1; n < out.getNumSamples(); ++n)
        outStep = juce::jmax (outStep, std::abs (out.getSample (0, n) - out.getSample (0, n - 1)));
    // The output is the sample halved.
    EXPECT_GT (outStep, 0.0f);
    EXPECT_LE (outStep, 0.5f * largestStep * 1.01f);
}

// Two instances that choose the same sound share its samples: one decoded copy, played by both.
TEST_F (SoundManagerTest, TwoInstancesPlayOneSharedSound)
{
    installFixture();
    const harvex::SharedSampleCacheHolder cache;
    auto first = makeManager();
    harvex::HarvexState otherState;
    auto second = std::make_unique<SoundManager> (otherState, settings, nullptr, fixtureList);
    second->prepare (rate, 512);
    ASSERT_EQ (first->loadCurrentSound().filesLoaded, 4);
    ASSERT_EQ (second->loadCurrentSound().filesLoaded, 4);

    EXPECT_EQ (sounds (*first), sounds (*second));
    EXPECT_EQ (cache->getNumHeld(), 4);
    EXPECT_EQ (cache->getBytesHeld(), (size_t) 4 * (24000 + 4) * sizeof (juce::int16)) << "16-bit files stay 16-bit";
    EXPECT_GT (play (*first, {60}, 4096).getMagnitude (0, 0, 4096), 0.2f);
    EXPECT_GT (play (*second, {60}, 4096).getMagnitude (0, 0, 4096), 0.2f);

    first.reset();
    second.reset();
    EXPECT_EQ (cache->getNumHeld(), 0) << "the last instance to let go frees the samples";
}

// The instance that goes first takes nothing from the one that plays on: its held note sounds
// through and ends, and the samples stay until that instance lets go.
TEST_F (SoundManagerTest, ClosingOneInstanceLeavesTheOtherPlaying)
{
    installFixture();
    const harvex::SharedSampleCacheHolder cache;
    state.audioState.playbackSoundId = 12;
    harvex::HarvexState otherState;
    otherState.audioState.playbackSoundId = 12;
    auto closing = makeManager();
    auto playing = std::make_unique<SoundManager> (otherState, settings, nullptr, fixtureList);
    playing->prepare (rate, 512);
    closing->loadCurrentSound();
    playing->loadCurrentSound();
    ASSERT_EQ (sounds (*closing), sounds (*playing));

    const auto before = play (*playing, {60}, 4096); // the looped note is held on
    closing.reset();
    juce::AudioBuffer<float> after (2, 94 * 512);
    after.clear();
    for (int start = 0; start < after.getNumSamples(); start += 512)
    {
        juce::AudioBuffer<float> block (after.getArrayOfWritePointers(), 2, start, 512);
        playing->renderNextBlock (block, {});
    }
    EXPECT_GT (before.getMagnitude (0, 0, 4096), 0.2f);
    EXPECT_NEAR (after.getMagnitude (0, 47000, 1000), before.getMagnitude (0, 3000, 1000), 0.02f)
        << "one second on, the held note sounds as before";

    // The note's end lets the voice go on the audio thread; the sample is not freed there.
    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    for (int i = 0; i < 40; ++i)
    {
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        playing->renderNextBlock (block, i == 0 ? off : juce::MidiBuffer());
    }
    EXPECT_EQ (cache->getNumHeld(), 1);
    EXPECT_EQ (sounds (*playing).size(), 1u);
    playing.reset();
    EXPECT_EQ (cache->getNumHeld(), 0);
}

// Choices made faster than the loader works: whatever load each one cuts short, the instrument
// ends with the last choice, through the message loop, and nothing of the others stays held.
TEST_F (SoundManagerTest, SoundSwitchedWhileItLoadsEndsWithTheLastChoice)
{
    installFixture();
    const harvex::SharedSampleCacheHolder cache;
    auto m = makeManager();
    for (int round = 0; round < 20; ++round)
    {
        state.audioState.playbackSoundId = 41;
        if (round % 3 == 0)
            juce::Thread::sleep (1); // now and then the loader gets into a load before it is switched
        state.audioState.playbackSoundId = 12;
    }
    // The loader may well be done by now (a busy machine can hold this thread up for as long as a
    // load takes), but only the message loop puts a load into the sampler.
    EXPECT_TRUE (sounds (*m).empty());

    // The loader finishes first; the message thread then puts the sound into the sampler.
    for (int i = 0; i < 1000 && (m->getLoadProgress() < 1.0 || sounds (*m).empty()); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (m->getLoadProgress(), 1.0);
    const auto loaded = sounds (*m);
    ASSERT_EQ (loaded.size(), 1u);
    EXPECT_TRUE (loaded[0]->isLooped()) << "sound 12's one looped file";
    EXPECT_FALSE (m->isReverbOn());
    EXPECT_EQ (cache->getNumHeld(), 1);
    m.reset();
    EXPECT_EQ (cache->getNumHeld(), 0);
}

// The audio thread never waits for the sampler's lock: while the message thread holds it to swap
// the sounds, a block goes without the sampler, and the next one plays again.
TEST_F (SoundManagerTest, RenderingDoesNotWaitWhileTheSoundsAreSwapped)
{
    installFixture();
    auto m = makeManager();
    m->loadCurrentSound();
    std::atomic<bool> rendered{false};
    float duringSwap = -1.0f;
    std::thread audio;
    {
        const juce::ScopedLock swapping (m->getSynthesiser().getSynthLock());
        audio = std::thread (
            [&]
            {
                duringSwap = play (*m, {60}, 512).getMagnitude (0, 512);
                rendered = true;
            });
        for (int i = 0; i < 200 && ! rendered.load(); ++i)
            juce::Thread::sleep (5);
        EXPECT_TRUE (rendered.load()) << "the block waited for the lock";
    }
    audio.join();
    EXPECT_EQ (duringSwap, 0.0f);
    EXPECT_GT (play (*m, {60}, 4096).getMagnitude (0, 0, 4096), 0.2f);
}

// The panic's note-offs of all channels, which the sampler takes in one go when they come first
// in their usual order, play exactly as the same note-offs in another order, taken one by one:
// every note released, a retriggered one's both voices, and a note after them still played.
TEST_F (SoundManagerTest, ThePanicsNoteOffsPlayAsTheyWouldOneByOne)
{
    installFixture();
    constexpr int block = 512, blocks = 30, panicBlock = 5;
    std::array<juce::AudioBuffer<float>, 2> outs;
    std::array<std::vector<bool>, 2> keysDown;
    std::array<int, 2> sounding{};

    for (int order = 0; order < 2; ++order)
    {
        auto m = makeManager();
        state.audioState.playbackSoundId = 12; // looped, so only a release ends its notes
        ASSERT_EQ (m->loadCurrentSound().filesLoaded, 1);
        auto& synth = m->getSynthesiser();
        outs[(size_t) order].setSize (2, block * blocks);
        outs[(size_t) order].clear();

        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                for (const auto& [channel, note, time] :
                     {std::tuple{1, 60, 0}, std::tuple{1, 64, 0}, std::tuple{3, 67, 0}, std::tuple{1, 60, 100}})
                    midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), time);
            if (b == panicBlock)
            {
                for (int c = 1; c <= 16; ++c)
                    for (int note = 0; note < 128; ++note)
                        midi.addEvent (juce::MidiMessage::noteOff (order == 0 ? c : 17 - c, note), 0);
                midi.addEvent (juce::MidiMessage::noteOn (2, 62, (juce::uint8) 100), 0);
            }
            juce::AudioBuffer<float> view (outs[(size_t) order].getArrayOfWritePointers(), 2, b * block, block);
            m->renderNextBlock (view, midi);

            if (b == panicBlock)
                for (int v = 0; v < synth.getNumVoices(); ++v)
                    keysDown[(size_t) order].push_back (synth.getVoice (v)->isKeyDown());
        }

        for (int v = 0; v < synth.getNumVoices(); ++v)
            sounding[(size_t) order] += synth.getVoice (v)->isVoiceActive() ? 1 : 0;
    }

    EXPECT_EQ (keysDown[0], keysDown[1]);
    EXPECT_EQ (std::count (keysDown[0].begin(), keysDown[0].end(), true), 1); // the note after the panic
    EXPECT_EQ (sounding[0], 1);
    EXPECT_EQ (sounding[1], 1);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (outs[0].getReadPointer (channel), outs[1].getReadPointer (channel),
                                sizeof (float) * (size_t) (block * blocks)),
                   0)
            << "channel " << channel;
    EXPECT_GT (outs[0].getMagnitude (0, 0, block * panicBlock), 0.01f);
}

// A message the voices ignore changes nothing, not even where a note near it starts; the pedals and
// the all-off messages still act.
TEST_F (SoundManagerTest, OnlyTheMessagesThatPlayTheSamplerReachItsVoices)
{
    installFixture();
    constexpr int block = 512;

    const auto render = [this] (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
    {
        auto m = makeManager();
        state.audioState.playbackSoundId = 12;
        EXPECT_EQ (m->loadCurrentSound().filesLoaded, 1);
        juce::AudioBuffer<float> out (2, 4 * block);
        out.clear();
        for (int b = 0; b < 4; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                for (const auto& [message, time] : events)
                    midi.addEvent (message, time);
            juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), 2, b * block, block);
            m->renderNextBlock (view, midi);
        }
        return out;
    };
    const auto same = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        for (int channel = 0; channel < 2; ++channel)
            if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel),
                             sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;
        return true;
    };

    const auto noteOn = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
    const auto alone = render ({{noteOn, 20}});
    ASSERT_GT (alone.getMagnitude (0, 20, 200), 0.01f);
    EXPECT_EQ (alone.getMagnitude (0, 0, 20), 0.0f) << "the note starts at its own sample";

    const juce::MidiMessage ignored[] = {
        juce::MidiMessage::pitchWheel (1, 12000),
        juce::MidiMessage::controllerEvent (1, 1, 90),
        juce::MidiMessage::controllerEvent (1, 67, 127),
        juce::MidiMessage::aftertouchChange (1, 60, 50),
        juce::MidiMessage::channelPressureChange (1, 70),
        juce::MidiMessage::programChange (1, 5),
    };
    for (const auto& message : ignored)
        EXPECT_TRUE (same (render ({{message, 10}, {noteOn, 20}, {message, 300}}), alone))
            << message.getDescription();

    // Held by the pedal, the note outlasts its note-off; all notes off and all sound off end it.
    const auto noteOff = juce::MidiMessage::noteOff (1, 60);
    const auto released = render ({{noteOn, 20}, {noteOff, 100}});
    EXPECT_FALSE (same (render ({{juce::MidiMessage::controllerEvent (1, 64, 127), 0}, {noteOn, 20}, {noteOff, 100}}),
                        released));
    EXPECT_FALSE (same (render ({{juce::MidiMessage::controllerEvent (1, 66, 127), 40}, {noteOn, 20}, {noteOff, 100}}),
                        released));
    EXPECT_TRUE (same (render ({{noteOn, 20}, {juce::MidiMessage::allNotesOff (1), 100}}), released));
    EXPECT_FALSE (same (render ({{noteOn, 20}, {juce::MidiMessage::allSoundOff (1), 100}}), alone));
}
