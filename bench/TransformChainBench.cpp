/*
 * Times the engine's transform chain directly, without a MIDI buffer or the processor's block
 * callback. Both benchmarks share runChain and differ only in the scale lock flag; the parameters,
 * chord, result and scratch space are set up once and reused by each iteration. Besides the
 * library's own timing, it sums the clock ticks around the call to set the mean against the
 * block's budget.
 */
#include "core/HarvexAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>

// A 10-note chord through the transform chain once per 64-sample block at 48 kHz: scale lock (or
// voicing), an Up/Down arpeggio over four octaves at the shortest step, latched and quantised, and
// humanize of velocity and timing. "budget_percent" is the mean chain time against the block's budget.
namespace
{
void runChain (benchmark::State& state, bool locked)
{
    constexpr int blockSize = 64;
    HarvexAudioProcessor processor (harvex::PluginVariant::instrument);
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);
    auto& manager = processor.getManager();
    // Set in the manager's state, not in the parameters below, which only switch humanize on.
    manager.getState().humanizeState.humanizeProfileId = 3;
    auto& engine = manager.getTransformer();

    harvex::TransformerParameters p;
    p.scaleLock = locked;
    p.isVoicingPreviewOn = true;
    p.isArpOn = true;
    p.arpPatternId = 3;
    p.arpTimingId = 18;
    p.arpNoteDurationPercentage = 50;
    p.arpOctaveRange = 4;
    p.arpLatchOn = p.arpQuantizeOn = true;
    p.isHumanizeOn = true;

    auto chord = std::make_unique<harvex::EngineItem>();
    for (const auto pitch : {48, 52, 55, 58, 62, 65, 69, 72, 76, 79})
        chord->addNote (pitch, 0.8f);
    auto result = std::make_unique<harvex::EngineItem>();
    auto& scratch = engine.getChainScratch();
    // One untimed run first, so that what the chain does only on its first call stays out of the
    // ticks and the allocation count.
    engine.runTransformChain (*chord, p, *result, scratch);

    size_t allocations = 0;
    double ticks = 0.0;
    for (auto _ : state)
    {
        harvex::test::ScopedAllocationCounter counter;
        // The clock starts after the counter is built and stops before it is read, so the ticks
        // cover the chain alone.
        const auto start = juce::Time::getHighResolutionTicks();
        engine.runTransformChain (*chord, p, *result, scratch);
        ticks += (double) (juce::Time::getHighResolutionTicks() - start);
        allocations += counter.getCount();
        benchmark::DoNotOptimize (result.get());
    }

    // 64 samples at 48 kHz last about 1333 microseconds, so a mean of 13.3 gives a budget_percent
    // of about 1.
    const auto budgetUs = blockSize / 48000.0 * 1e6;
    // The lower bound of 1 avoids a division by zero when no iteration ran.
    const auto meanUs = juce::Time::highResolutionTicksToSeconds ((juce::int64) ticks) * 1e6 /
                        (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
    state.counters["allocations"] = (double) allocations;
    state.counters["budget_us"] = budgetUs;
    state.counters["budget_percent"] = 100.0 * meanUs / budgetUs;
}
} // namespace

static void BM_TransformChainScaleLockArpeggioHumanize (benchmark::State& state)
{
    runChain (state, true);
}
static void BM_TransformChainVoicingArpeggioHumanize (benchmark::State& state)
{
    runChain (state, false);
}

BENCHMARK (BM_TransformChainScaleLockArpeggioHumanize);
BENCHMARK (BM_TransformChainVoicingArpeggioHumanize);
