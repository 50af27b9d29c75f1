#include "detection/Analyse.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"

#include <benchmark/benchmark.h>

using namespace harvex;

// Loading every chord set ranks the scales for its chords with a local calculator, so this runs
// hundreds of times while the content library loads: an 8-chord list against all 804 scales.
static void BM_AnalyseRankScalesForEightChords (benchmark::State& state)
{
    MusicDatabaseHolder database;
    std::vector<ChordPtr> chords;

    for (const auto* name : {"C maj7", "A min7", "D min7", "G 7", "E min7", "A 7", "D min9", "G 13"})
        if (auto c = getSharedChordByName (name))
            chords.push_back (std::move (c));

    size_t results = 0;

    for (auto _ : state)
    {
        Analyse calculator;
        calculator.setPlayedChords (chords);
        calculator.rankScales (true);
        results = calculator.getResults().size();
        benchmark::DoNotOptimize (results);
    }

    state.counters["chords"] = (double) chords.size();
    state.counters["results"] = (double) results;
}
BENCHMARK (BM_AnalyseRankScalesForEightChords)->Unit (benchmark::kMicrosecond);
