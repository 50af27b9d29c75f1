#include "core/HarvexAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

// One audio callback of the audio effect per iteration, with no sound installed (the preview
// instrument stays silent) and no message thread at work, as a host drives it: fresh samples in
// the buffer (a cleared buffer would let JUCE skip the mix), the input meter running on the "audio"
// source, and a few
// chords going on and off in the MIDI buffer.
static void BM_ProcessorAudioEffectNoSound (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    HarvexAudioProcessor processor (harvex::PluginVariant::audioEffect);
    auto& analyser = processor.getManager().getState().analyserState;
    analyser.audioAnalyseRunning = true;
    analyser.analyserSource = "audio";
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    const int chords[][4] = {{48, 60, 64, 67}, {45, 57, 60, 64}, {41, 53, 57, 60}, {43, 55, 59, 62}};
    size_t allocations = 0;
    int i = 0;

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            auto* samples = buffer.getWritePointer (ch);
            for (int s = 0; s < blockSize; ++s)
                samples[s] = (float) ((s + i) % 97) * 0.01f - 0.48f;
        }

        midi.clear();
        const auto& on = chords[i % 4];
        const auto& off = chords[(i + 3) % 4];
        for (int n = 0; n < 4; ++n)
        {
            midi.addEvent (juce::MidiMessage::noteOff (1, off[n]), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, on[n], (juce::uint8) 100), juce::jmin (n, blockSize - 1));
        }
        ++i;

        harvex::test::ScopedAllocationCounter counter;
        processor.processBlock (buffer, midi);
        allocations += counter.getCount();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.counters["allocations"] = (double) allocations;
    state.counters["budget_us"] = blockSize / 48000.0 * 1e6;
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
}
BENCHMARK (BM_ProcessorAudioEffectNoSound)->Arg (64)->Arg (512)->Arg (2048)->Arg (8192);
