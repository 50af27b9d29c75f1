#include "BenchSounds.h"
#include "engine/instrument/SoundManager.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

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
    {
        buffer.clear();
        harvex::test::ScopedAllocationCounter counter;
        sounds.renderNextBlock (buffer, midi);
        allocations += counter.getCount();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    int active = 0;
    for (int v = 0; v < sounds.getSynthesiser().getNumVoices(); ++v)
        active += sounds.getSynthesiser().getVoice (v)->isVoiceActive() ? 1 : 0;
    state.counters["voices"] = active;
    state.counters["allocations"] = (double) allocations;
    state.counters["budget_us"] = blockSize / rate * 1e6;
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
    folder.deleteRecursively();
}
BENCHMARK (BM_SamplerAloneRender)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
