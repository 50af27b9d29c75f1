#include "BenchSounds.h"
#include "CacheSweep.h"
#include "engine/instrument/SoundManager.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace
{
/** One block as the audio callback renders it, its heap calls added to allocations. */
void renderCounted (harvex::SoundManager& sounds, juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                    size_t& allocations)
{
    buffer.clear();
    harvex::test::ScopedAllocationCounter counter;
    sounds.renderNextBlock (buffer, midi);
    allocations += counter.getCount();
    benchmark::DoNotOptimize (buffer.getReadPointer (0));
    benchmark::ClobberMemory();
}

int activeVoices (juce::Synthesiser& synth)
{
    int active = 0;
    for (int v = 0; v < synth.getNumVoices(); ++v)
        active += synth.getVoice (v)->isVoiceActive() ? 1 : 0;
    return active;
}
} // namespace

// The preview instrument at full polyphony: 32 held notes of a looped stereo sound with reverb,
// rendered block by block as the audio callback does.
static void BM_SamplerAloneRender (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    constexpr double rate = 48000.0;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("harvex-bench-sounds-" + juce::Uuid().toString());

    const auto list = harvex::bench::writeBenchSounds (folder, rate);

    harvex::HarvexState tree;
    harvex::test::MemorySettings settings;
    settings.values["soundsFolderPath"] = folder.getFullPathName();
    harvex::SoundManager sounds (tree, settings, nullptr, list);
    sounds.prepare (rate, blockSize);
    sounds.loadCurrentSound();

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    for (int n = 0; n < 32; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + n, (juce::uint8) 100), 0);
    buffer.clear();
    sounds.renderNextBlock (buffer, midi);
    midi.clear();

    size_t allocations = 0;
    for (auto _ : state)
        renderCounted (sounds, buffer, midi, allocations);

    state.counters["voices"] = activeVoices (sounds.getSynthesiser());
    state.counters["allocations"] = (double) allocations;
    state.counters["budget_us"] = blockSize / rate * 1e6;
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
    folder.deleteRecursively();
}
BENCHMARK (BM_SamplerAloneRender)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);

// The sampler alone (no processor, transformer or analysis; the reverb included) in the block of a
// mapped chord change: the four notes of the last chord end at the first sample and the four of
// the next start halfway, while all 32 voices sound, so that each note-on steals. It plays the
// installed default sound when HARVEX_RENDERED_SOUNDS names the rendered pack, else the bench
// sound. With the argument 1 a sweep through a large buffer between the blocks (not timed) leaves
// the caches cold, as the sleep between real-time blocks does. Fixed iterations, so that a run
// under callgrind counts the same blocks every time.
static void BM_SamplerAloneChordChangeAllVoicesBusy (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 64;
    const bool cold = state.range (0) != 0;
    const auto rendered = juce::File (juce::SystemStats::getEnvironmentVariable ("HARVEX_RENDERED_SOUNDS", {}));
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("harvex-bench-sounds-" + juce::Uuid().toString());
    const auto list = rendered.isDirectory() ? juce::String() : harvex::bench::writeBenchSounds (folder, rate);

    harvex::HarvexState tree;
    harvex::test::MemorySettings settings;
    settings.values["soundsFolderPath"] = (rendered.isDirectory() ? rendered : folder).getFullPathName();
    harvex::SoundManager sounds (tree, settings, nullptr, list);
    sounds.prepare (rate, blockSize);
    sounds.loadCurrentSound();
    auto& synth = sounds.getSynthesiser();

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    for (int n = 0; n < harvex::SoundManager::numVoices; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, 28 + n, (juce::uint8) 100), 0);
    sounds.renderNextBlock (buffer, midi);

    harvex::bench::CacheSweep sweep (cold ? harvex::bench::CacheSweep::pastTheCaches : 0);
    int change = 0;
    const auto chordChange = [&]
    {
        const auto chord = [] (int k) {
            return std::array<int, 4>{48 + k % 12, 52 + k % 12, 55 + k % 12, 59 + k % 12};
        };
        midi.clear();
        if (change > 0)
            for (auto note : chord (change - 1))
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        for (auto note : chord (change))
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), blockSize / 2);
        ++change;
    };

    // Past the first changes, which steal held voices, to the steady state of released ones.
    for (int k = 0; k < 16; ++k)
    {
        chordChange();
        sounds.renderNextBlock (buffer, midi);
    }

    size_t allocations = 0;
    for (auto _ : state)
    {
        chordChange();
        sweep.run (state);
        renderCounted (sounds, buffer, midi, allocations);
    }

    state.counters["voices"] = activeVoices (synth);
    state.counters["zones"] = synth.getNumSounds();
    state.counters["rendered_sound"] = rendered.isDirectory() ? 1.0 : 0.0;
    state.counters["allocations"] = (double) allocations;
    state.counters["budget_us"] = blockSize / rate * 1e6;
    folder.deleteRecursively();
}
BENCHMARK (BM_SamplerAloneChordChangeAllVoicesBusy)
    ->Arg (0)
    ->Arg (1)
    ->Iterations (2000)
    ->Unit (benchmark::kMicrosecond);
