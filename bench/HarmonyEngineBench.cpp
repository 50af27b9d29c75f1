#include "core/state/HarvexState.h"
#include "data/SharedMusicDatabase.h"
#include "core/HarmonyEngine.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"

#include <benchmark/benchmark.h>

using namespace harvex;

namespace
{
std::vector<ScalePtr> everyScaleBut (const ScalePtr& from)
{
    std::vector<ScalePtr> others;

    for (const auto& s : MusicDatabase::get().allScales)
        if (s != from)
            others.push_back (s);

    return others;
}
} // namespace

// The explorer's destination list: the pathways from C Major to every other scale, built by a
// fresh engine each round (the music database's chord cache and scale chords are warm after the
// first round, the engine's own caches are empty).
static void BM_HarmonyPathwaySearchFromCMajor (benchmark::State& state)
{
    MusicDatabaseHolder database;
    HarvexState harvexState;
    harvexState.scaleExplorerState.playbackOctave = 3;
    const auto from = getScaleByName ("C Major scale");
    const auto destinations = everyScaleBut (from);
    size_t withPaths = 0;

    for (auto _ : state)
    {
        HarmonyEngine engine (harvexState, {}, nullptr);
        withPaths = 0;

        for (const auto& to : destinations)
            withPaths += engine.getModulationPaths (from, to, 3).front().empty() ? 0u : 1u;

        benchmark::DoNotOptimize (withPaths);
    }

    state.counters["destinations"] = (double) destinations.size();
    state.counters["withPaths"] = (double) withPaths;
    state.counters["perDestination"] = benchmark::Counter (
        (double) destinations.size(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_HarmonyPathwaySearchFromCMajor)->Unit (benchmark::kMillisecond);

// The explorer's repaints once the engine's caches hold every pair: the answer and the shown path.
static void BM_HarmonyPathwayLookupFromCMajorWarm (benchmark::State& state)
{
    MusicDatabaseHolder database;
    HarvexState harvexState;
    harvexState.scaleExplorerState.playbackOctave = 3;
    HarmonyEngine engine (harvexState, {}, nullptr);
    const auto from = getScaleByName ("C Major scale");
    const auto destinations = everyScaleBut (from);

    for (const auto& to : destinations)
        engine.hasModulationPaths (from, to, 3);

    size_t chords = 0;

    for (auto _ : state)
    {
        chords = 0;

        for (const auto& to : destinations)
            if (engine.hasModulationPaths (from, to, 3))
                chords += engine.getNextModulationPath (from, to, 3).size();

        benchmark::DoNotOptimize (chords);
    }

    state.counters["perDestination"] = benchmark::Counter (
        (double) destinations.size(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_HarmonyPathwayLookupFromCMajorWarm)->Unit (benchmark::kMicrosecond);
