/*
 * Runs the engine's processBlock over one reused MIDI buffer under three loads: no events, a
 * changing ten-note chord, or a request to silence all channels. The fill step prepares the buffer
 * or the request before each pass, and eight warm-up passes come before the measured ones. The
 * block size is the benchmark's argument.
 */
#include "core/HarvexAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

// The MIDI engine's pass alone (no sampler, no analysis, not the processor's callback), at 48 kHz;
// compare the time of one pass with "budget_us", the block's real-time budget.
namespace
{
enum class Load
{
    idle,
    chords,
    panic
};

void runPasses (benchmark::State& state, Load load)
{
    const auto blockSize = (int) state.range (0);
    HarvexAudioProcessor processor (harvex::PluginVariant::instrument);
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);
    auto& engine = processor.getManager().getTransformer();

    juce::MidiBuffer midi;
    // Reserved up front so that adding the events need not grow the buffer.
    midi.ensureSize (65536);
    size_t allocations = 0;
    int i = 0;

    const auto fill = [&]
    {
        midi.clear();
        if (load == Load::chords)
            for (int n = 0; n < 10; ++n)
            {
                // Releases the previous pass's chord as the next one starts: pass 0 plays 40 to 49
                // and releases 60 to 69, pass 1 the reverse. The note-ons fall on samples 0 to 9,
                // inside even the 64-sample block.
                midi.addEvent (juce::MidiMessage::noteOff (1, 40 + ((i + 1) % 2) * 20 + n), 0);
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + (i % 2) * 20 + n, (juce::uint8) 100), n);
            }
        if (load == Load::panic)
            engine.requestAllNotesOffAllChannels();
        ++i;
    };

    for (int warmUp = 0; warmUp < 8; ++warmUp)
    {
        fill();
        engine.processBlock (midi, blockSize);
    }

    for (auto _ : state)
    {
        fill();
        // Built after the fill, so only the engine's allocations count, though the benchmark's
        // reported time includes the fill.
        harvex::test::ScopedAllocationCounter counter;
        engine.processBlock (midi, blockSize);
        allocations += counter.getCount();
        benchmark::DoNotOptimize (midi.data.getRawDataPointer());
    }

    // About 1333 microseconds for 64 samples and 10667 for 512.
    const auto budgetUs = blockSize / 48000.0 * 1e6;
    state.counters["allocations"] = (double) allocations;
    state.counters["budget_us"] = budgetUs;
}
} // namespace

static void BM_EngineAloneIdle (benchmark::State& state)
{
    runPasses (state, Load::idle);
}
static void BM_EngineAloneChordsNoSound (benchmark::State& state)
{
    runPasses (state, Load::chords);
}
static void BM_EngineAlonePanicAllChannelsNoSound (benchmark::State& state)
{
    runPasses (state, Load::panic);
}

BENCHMARK (BM_EngineAloneIdle)->Arg (64)->Arg (512)->Arg (2048);
BENCHMARK (BM_EngineAloneChordsNoSound)->Arg (64)->Arg (512)->Arg (2048);
BENCHMARK (BM_EngineAlonePanicAllChannelsNoSound)->Arg (64)->Arg (512)->Arg (2048);
