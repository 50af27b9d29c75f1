#include "data/ExpressionLibrary.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace harvex;

// The content library's first load: every phrase of the compiled-in archive read into the tables,
// each with its scale chosen. The emptying between runs is not timed.
static void BM_ExpressionArchiveLoad (benchmark::State& state)
{
    MusicDatabaseHolder database;

    for (auto _ : state)
    {
        loadExpressions();
        benchmark::DoNotOptimize (expressionSetsById.size());

        state.PauseTiming();
        clearExpressions();
        state.ResumeTiming();
    }

    state.counters["phrases"] = 562;
}
// The best run shows the cost best on a shared machine.
BENCHMARK (BM_ExpressionArchiveLoad)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });

static void BM_ExpressionLookupByUuid (benchmark::State& state)
{
    MusicDatabaseHolder database;
    loadExpressions();
    const auto uuid = expressionSetsById.rbegin()->second->uuid;

    for (auto _ : state)
        benchmark::DoNotOptimize (getExpressionSetByUuid (uuid));

    clearExpressions();
}
BENCHMARK (BM_ExpressionLookupByUuid);
