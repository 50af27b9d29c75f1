#include "core/HarvexAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

// One audio callback per iteration, with a few MIDI events, as a host would drive it.
static void BM_ProcessBlock (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    HarvexAudioProcessor processor (harvex::PluginVariant::instrument);
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (256);
    size_t allocations = 0;
    int i = 0;

    for (auto _ : state)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + i % 12, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60 + (i + 11) % 12), blockSize - 1);
        ++i;

        harvex::test::ScopedAllocationCounter counter;
        processor.processBlock (buffer, midi);
        allocations += counter.getCount();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["allocations"] = (double) allocations;
    state.counters["budget_us"] = blockSize / 48000.0 * 1e6;
}
BENCHMARK (BM_ProcessBlock)->Arg (64)->Arg (512)->Arg (2048);
