#include "support/AllocationCounter.h"
#include "data/SharedMusicDatabase.h"
#include "theory/ChordAnalysis.h"
#include "theory/MusicDatabase.h"

#include <benchmark/benchmark.h>

using namespace harvex;

namespace
{
const std::vector<int>& pitchesOfSize (int64_t size)
{
    // A catalogue triad, a catalogue seventh chord, a set that only a triad with extensions
    // names, and all twelve pitch classes.
    static const std::vector<int> three{60, 64, 67};
    static const std::vector<int> four{60, 64, 67, 70};
    static const std::vector<int> five{60, 61, 64, 66, 67};
    static const std::vector<int> twelve{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};
    return size == 3 ? three : size == 4 ? four : size == 5 ? five : twelve;
}
} // namespace

// The analysis runs on the audio thread; the target is 5 us for five notes and 100 us for twelve.
static void BM_AnalyseChord (benchmark::State& state)
{
    MusicDatabaseHolder database;
    const auto& pitches = pitchesOfSize (state.range (0));

    // The first call may fill the chord cache; measure the steady state.
    benchmark::DoNotOptimize (analyseChordFromPitches (pitches));

    for (auto _ : state)
        benchmark::DoNotOptimize (analyseChordFromPitches (pitches));

    {
        test::ScopedAllocationCounter counter;
        benchmark::DoNotOptimize (analyseChordFromPitches (pitches));
        state.counters["allocations"] = (double) counter.getCount();
    }

    state.counters["target_us"] = state.range (0) <= 5 ? 5.0 : 100.0;
}
BENCHMARK (BM_AnalyseChord)->Arg (3)->Arg (4)->Arg (5)->Arg (12)->Unit (benchmark::kMicrosecond);

// The search alone, as the audio thread asks it: what the pitches are, with no chord object built.
static void BM_AnalyseChordShape (benchmark::State& state)
{
    MusicDatabaseHolder database;
    const auto& pitches = pitchesOfSize (state.range (0));
    std::vector<NotePtr> notes;
    notes.reserve (12);
    ChordShape shape;

    analyseChordShapeFromPitches (pitches, notes, shape);

    for (auto _ : state)
    {
        analyseChordShapeFromPitches (pitches, notes, shape);
        benchmark::DoNotOptimize (shape);
    }

    {
        test::ScopedAllocationCounter counter;
        analyseChordShapeFromPitches (pitches, notes, shape);
        state.counters["allocations"] = (double) counter.getCount();
    }
}
BENCHMARK (BM_AnalyseChordShape)->Arg (3)->Arg (4)->Arg (5)->Arg (12)->Unit (benchmark::kMicrosecond);
