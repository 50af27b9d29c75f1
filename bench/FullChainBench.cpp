#include "BenchSounds.h"
#include "core/HarvexAudioProcessor.h"
#include "engine/instrument/SoundManager.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

// The engine and the sampler alone, not the processor (no live analysis, no keyboard state, no
// host's play head), with every chord voiced once before the measure: per 64-sample block at
// 48 kHz, mapped keys of 10-note chords through the Transformer (scale lock, voicing, an Up/Down arpeggio over four
// octaves at the shortest step, humanize), and its output through the preview sampler, whose 32 voices are all busy,
// with reverb. The counters give the block times' p50, p99 and worst block against the block's budget, the mean of the
// blocks that start a new chord, and the allocations of the measured blocks.
namespace
{
constexpr int blockSize = 64;
constexpr double rate = 48000.0;
constexpr int blocks = 40000;
// A new chord every 128 blocks (171 ms): a fast player's pace.
constexpr int chordBlocks = 128;

} // namespace

static void BM_EngineAndSamplerWithoutProcessorWarmMappedArpeggio64 (benchmark::State& state)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("harvex-bench-sounds-" + juce::Uuid().toString());
    const auto list = harvex::bench::writeBenchSounds (folder, rate);
    harvex::HarvexState tree;
    harvex::test::MemorySettings settings;
    settings.values["soundsFolderPath"] = folder.getFullPathName();
    harvex::SoundManager sounds (tree, settings, nullptr, list);
    sounds.prepare (rate, blockSize);
    sounds.loadCurrentSound();

    HarvexAudioProcessor processor (harvex::PluginVariant::instrument);
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    auto& manager = processor.getManager();
    auto& s = manager.getState();
    s.triggerState.scaleLock = true;
    s.triggerState.scaleLockMode = 3;
    s.voicingState.isVoicingPreviewOn = true;
    s.humanizeState.humanizeProfileId = 3;
    s.humanizeState.isHumanizeOn = true;
    s.arpState.isArpOn = true;
    s.arpState.arpPatternId = 3;
    s.arpState.arpTimingId = 18;
    s.arpState.arpNoteDurationPercentage = 50;
    s.arpState.arpOctaveRange = 4;

    // Eight 10-note chords on the white keys from 48.
    std::vector<std::shared_ptr<harvex::PlayableItem>> chords;
    for (int root = 36; root < 44; ++root)
    {
        std::vector<int> pitches;
        for (auto step : {0, 4, 7, 10, 14, 17, 21, 24, 28, 31})
            pitches.push_back (root + step);
        chords.push_back (std::make_shared<harvex::PlayableItem> (pitches, 0.8f));
    }
    auto& mapping = manager.getMappingController();
    mapping.mapItems (chords, 2);
    manager.getTransformer().refreshParameters();
    const auto keys = mapping.getMappedKeys();

    auto& engine = manager.getTransformer();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);

    // Every voice of the sampler busy before the measure starts.
    for (int n = 0; n < 32; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (2, 30 + n * 2, (juce::uint8) 90), 0);
    sounds.renderNextBlock (buffer, midi);

    int block = 0;
    const auto pass = [&]
    {
        midi.clear();
        if (block % chordBlocks == 0)
        {
            const auto previous = keys[(size_t) ((block / chordBlocks + (int) keys.size() - 1) % (int) keys.size())];
            const auto next = keys[(size_t) ((block / chordBlocks) % (int) keys.size())];
            midi.addEvent (juce::MidiMessage::noteOff (1, previous), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, next, (juce::uint8) 100), 5);
        }
        ++block;
        buffer.clear();
        engine.processBlock (midi, blockSize);
        sounds.renderNextBlock (buffer, midi);
    };

    // The message thread's share (the last played item, the key layers) runs between blocks.
    const auto messageThread = [&]
    {
        engine.getMessageQueue().deliverPending();
        mapping.deliverPendingChanges();
    };

    // Every mapped chord voiced once before the measure (its first voicing resolves the chord).
    for (int warmUp = 0; warmUp < chordBlocks * ((int) keys.size() + 1); ++warmUp)
    {
        pass();
        messageThread();
    }

    std::vector<double> times ((size_t) blocks);
    size_t measured = 0, allocations = 0, chordStarts = 0;
    double chordStartTime = 0.0;
    for (auto _ : state)
    {
        harvex::test::ScopedAllocationCounter counter;
        const auto start = std::chrono::steady_clock::now();
        pass();
        const auto end = std::chrono::steady_clock::now();
        allocations += counter.getCount();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        const auto us = std::chrono::duration<double, std::micro> (end - start).count();
        if (measured < times.size())
            times[measured++] = us;
        if ((block - 1) % chordBlocks == 0)
        {
            chordStartTime += us;
            ++chordStarts;
        }

        state.PauseTiming();
        if (block % chordBlocks == 1)
            messageThread();
        state.ResumeTiming();
    }

    times.resize (measured);
    std::sort (times.begin(), times.end());
    const auto at = [&times] (double q)
    { return times.empty() ? 0.0 : times[(size_t) juce::jmin ((double) times.size() - 1, q * (double) times.size())]; };
    const auto budgetUs = blockSize / rate * 1e6;
    state.counters["allocations"] = (double) allocations;
    state.counters["budget_us"] = budgetUs;
    state.counters["p50_us"] = at (0.5);
    state.counters["p99_us"] = at (0.99);
    state.counters["worst_us"] = times.empty() ? 0.0 : times.back();
    state.counters["p99_budget_percent"] = 100.0 * at (0.99) / budgetUs;
    state.counters["chord_start_us"] = chordStartTime / (double) juce::jmax ((size_t) 1, chordStarts);
    folder.deleteRecursively();
}
BENCHMARK (BM_EngineAndSamplerWithoutProcessorWarmMappedArpeggio64)
    ->Iterations (blocks)
    ->Unit (benchmark::kMicrosecond);
