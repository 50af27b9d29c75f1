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
    ExpressionTables tables;

    for (auto _ : state)
    {
        loadExpressions (tables);
        benchmark::DoNotOptimize (tables.expressionSetsById.size());

        state.PauseTiming();
        tables.clear();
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
    ExpressionTables tables;
    loadExpressions (tables);
    ExpressionTables::setLive (&tables);
    const auto uuid = tables.expressionSetsById.rbegin()->second->uuid;

    for (auto _ : state)
        benchmark::DoNotOptimize (getExpressionSetByUuid (uuid));

    ExpressionTables::setLive (nullptr);
}
BENCHMARK (BM_ExpressionLookupByUuid);
