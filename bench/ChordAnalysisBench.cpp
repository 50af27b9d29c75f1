#include "data/SharedMusicDatabase.h"
#include "support/AllocationCounter.h"
#include "theory/ChordAnalysis.h"
#include "theory/MusicDatabase.h"

#include <benchmark/benchmark.h>

using namespace harvex;

namespace
{
const std::vector<int>& pitchesOfSize (int64_t size)
{
    // A catalogue triad, a catalogue seventh chord, a set that only a triad with extensions
    // names, a spread thirteenth chord, and all twelve pitch classes.
    static const std::vector<int> three{60, 64, 67};
    static const std::vector<int> four{60, 64, 67, 70};
    static const std::vector<int> five{60, 61, 64, 66, 67};
    static const std::vector<int> six{48, 64, 67, 70, 74, 81};
    static const std::vector<int> twelve{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};
    return size == 3 ? three : size == 4 ? four : size == 5 ? five : size == 6 ? six : twelve;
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
BENCHMARK (BM_AnalyseChord)->Arg (3)->Arg (4)->Arg (5)->Arg (6)->Arg (12)->Unit (benchmark::kMicrosecond);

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
BENCHMARK (BM_AnalyseChordShape)->Arg (3)->Arg (4)->Arg (5)->Arg (6)->Arg (12)->Unit (benchmark::kMicrosecond);

// The search on the pitch classes alone, as the audio thread asks it: no notes, no chord, no name.
static void BM_AnalyseChordShapeOfPitches (benchmark::State& state)
{
    MusicDatabaseHolder database;
    const auto& pitches = pitchesOfSize (state.range (0));
    ChordShape shape;

    analyseChordShapeFromPitches (pitches, shape);

    for (auto _ : state)
    {
        analyseChordShapeFromPitches (pitches, shape);
        benchmark::DoNotOptimize (shape);
    }

    {
        test::ScopedAllocationCounter counter;
        analyseChordShapeFromPitches (pitches, shape);
        state.counters["allocations"] = (double) counter.getCount();
    }
}
BENCHMARK (BM_AnalyseChordShapeOfPitches)->Arg (3)->Arg (4)->Arg (5)->Arg (6)->Arg (12)->Unit (benchmark::kMicrosecond);

// The same search, and then the name asked for: shared for a catalogue chord, built for any other.
static void BM_AnalyseChordShapeThenName (benchmark::State& state)
{
    MusicDatabaseHolder database;
    const auto& pitches = pitchesOfSize (state.range (0));
    ChordShape shape;

    analyseChordShapeFromPitches (pitches, shape);
    benchmark::DoNotOptimize (getAnalysedChordName (shape, pitches));

    for (auto _ : state)
    {
        analyseChordShapeFromPitches (pitches, shape);
        benchmark::DoNotOptimize (getAnalysedChordName (shape, pitches));
    }
}
BENCHMARK (BM_AnalyseChordShapeThenName)->Arg (3)->Arg (4)->Arg (5)->Arg (6)->Arg (12)->Unit (benchmark::kMicrosecond);
