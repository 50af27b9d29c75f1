/*
 * Times single calls of two transforms and adds up the allocations made inside them. Each
 * benchmark builds its own processor, input and result before the loop, so the set-up stays out of
 * both figures, and the loop reuses the same two items. The melody run hands its settings to the
 * call as parameters, while the scale lock run puts them in the manager's state before its
 * transform is built.
 */
#include "core/HarvexAudioProcessor.h"
#include "engine/transforms/ExpressionTransform.h"
#include "engine/transforms/ScaleLockTransform.h"
#include "support/AllocationCounter.h"
#include "theory/ScaleLookups.h"

#include <benchmark/benchmark.h>

// One call of the expression transform (a Melody set of the library) and of the scale lock
// (mode 3) on a four-note chord; "budget_us" is the real-time budget of a 512-sample block at
// 48 kHz, of which a call should take well under 2 %.
namespace
{
void report (benchmark::State& state, size_t allocations)
{
    // A sum over all iterations, not a mean per call, so a single allocation per call shows as the
    // iteration count.
    state.counters["allocations"] = (double) allocations;
    // 512 / 48000 s is about 10,667 us, so 2 % is about 213 us.
    state.counters["budget_us"] = 512 / 48000.0 * 1e6;
}
} // namespace

static void BM_TransformChainExpressionMelody (benchmark::State& state)
{
    HarvexAudioProcessor processor{harvex::PluginVariant::instrument};
    auto& manager = processor.getManager();
    harvex::ExpressionTransform transform{manager};

    harvex::TransformerParameters parameters;
    // The first Melody set in the table's order is taken; with none, the uuid keeps its default.
    for (const auto& [id, set] : harvex::ExpressionTables::get().expressionSetsById)
        if (set != nullptr && set->folder == "Melody")
        {
            parameters.expressionSetUuid = set->uuid;
            break;
        }
    parameters.expressionResolutionId = 100;
    parameters.expressionPhrasePlayStyle = 4;
    parameters.expressionPhrasePlayMode = 1;
    parameters.selectedScale = harvex::getScaleByName ("C Major scale")->getScaleId();

    auto input = std::make_unique<harvex::EngineItem>();
    auto result = std::make_unique<harvex::EngineItem>();
    for (int p : {50, 53, 57, 60})
        input->addNote (p, 0.7f);
    // The name agrees with the pitches: 50, 53, 57 and 60 are D, F, A and C.
    input->setChordName ("D min7");

    size_t allocations = 0;
    for (auto _ : state)
    {
        harvex::test::ScopedAllocationCounter counter;
        transform.apply (*input, *result, parameters);
        allocations += counter.getCount();
        benchmark::DoNotOptimize (result.get());
    }

    // Only the last call's result is checked. An empty one means the time was not that of a
    // playing phrase, so the run is reported as an error.
    if (result->isEmpty())
        state.SkipWithError ("the melody played nothing");
    report (state, allocations);
}
BENCHMARK (BM_TransformChainExpressionMelody);

static void BM_TransformChainScaleLockMode3 (benchmark::State& state)
{
    HarvexAudioProcessor processor{harvex::PluginVariant::instrument};
    auto& manager = processor.getManager();
    manager.getState().triggerState.scaleLockMode = 3;
    manager.getState().triggerState.scaleLock = true;

    harvex::PlayableItem chord;
    for (int p : {60, 64, 67, 71})
        chord.addNote (p, 0.7f, 0.0, 500.0);
    manager.getState().triggerState.setLastPlayableItem (&chord);

    harvex::ScaleLockTransform transform{manager};
    auto input = std::make_unique<harvex::EngineItem>();
    auto result = std::make_unique<harvex::EngineItem>();
    // Against the chord C, E, G, B, 60 is a chord note, 79 is its G (67) an octave up, and 62 and
    // 65 lie outside it.
    for (int p : {60, 62, 65, 79})
        input->addNote (p, 0.7f);

    size_t allocations = 0;
    for (auto _ : state)
    {
        harvex::test::ScopedAllocationCounter counter;
        transform.apply (*input, *result);
        allocations += counter.getCount();
        benchmark::DoNotOptimize (result.get());
    }
    report (state, allocations);
}
BENCHMARK (BM_TransformChainScaleLockMode3);
