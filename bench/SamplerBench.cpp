#include "engine/SamplerFixtures.h"
#include "engine/SoundManager.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

// The preview instrument at full polyphony: 32 held notes of a looped stereo sound with reverb,
// rendered block by block as the audio callback does.
static void BM_SamplerRender (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    constexpr double rate = 48000.0;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("harvex-bench-sounds-" + juce::Uuid().toString());

    juce::String loops;
    const char* notes[] = {"C", "D#", "F#", "A"};
    for (int octave = 1; octave <= 5; ++octave)
        for (int k = 0; k < 4; ++k)
        {
            const auto root = k * 3 + 12 * octave + 24;
            harvex::test::writeFlac (
                folder.getChildFile ("Bench/Bench-" + juce::String (notes[k]) + juce::String (octave) + ".flac"),
                harvex::test::sine (harvex::test::frequencyOf (root), rate, 48000, 2, 0.3f), rate);
            loops << (loops.isEmpty() ? "" : ", ") << "[10000, 40000, 2000]";
        }
    const auto list = R"([{"id": 41, "name": "Bench", "group": "Synth", "folder": "Bench", "filename": "Bench-",
        "extension": ".flac", "priority": 1000, "pack": "essential",
        "params": {"attack": 0.01, "release": 0.5, "maxSampleLength": 2.0, "gain": 1.0, "crossfadeMode": 2},
        "notes": ["C", "D#", "F#", "A"], "octaveRange": [1, 5], "loopPoints": [)" +
                      loops + R"(],
        "reverb": {"roomSize": 0.7, "damping": 0.4, "wetLevel": 0.25, "dryLevel": 0.4, "width": 1.0, "freezeMode": 0.0}}])";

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
BENCHMARK (BM_SamplerRender)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
