#include "engine/transforms/VoicingModel.h"
#include "data/SharedMusicDatabase.h"
#include "support/AllocationCounter.h"
#include "theory/MusicDatabase.h"
#include "theory/NeoRiemannian.h"
#include "theory/ScaleLookups.h"

#include <benchmark/benchmark.h>

using namespace harvex;

namespace
{
const VoicingShape extractedShape{{0, {2, 4}}, {4, {3}}, {7, {3}}, {11, {3}}};

/** The model's voiceChord on a four-note chord under one profile, G major selected, into a list
    reserved once as the voicing transform keeps it. */
void voiceFourNoteChord (benchmark::State& state, const ChordPtr& chord)
{
    MusicDatabaseHolder database;
    HarvexState harvexState;
    const auto scale = getScaleByName ("G Major scale");
    VoicingModel model{harvexState, [scale] { return scale; }};

    const auto profile = (int) state.range (0);
    harvexState.voicingState.voicingProfileId = profile;
    model.applyVoicingProfileRange (profile);

    std::vector<int> out;
    out.reserve (32);

    for (auto _ : state)
    {
        model.voiceChord (chord, extractedShape, out);
        benchmark::DoNotOptimize (out.data());
    }

    {
        test::ScopedAllocationCounter counter;
        model.voiceChord (chord, extractedShape, out);
        state.counters["allocations"] = (double) counter.getCount();
    }

    state.counters["target_us"] = 5.0;
}

void profiles (benchmark::internal::Benchmark* b)
{
    for (const auto id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 101, 102, 110, 111})
        b->Arg (id);
}
} // namespace

// A catalogue chord, as chord sets and the browser hand them to the engine.
static void BM_VoiceChordCatalogue (benchmark::State& state)
{
    MusicDatabaseHolder database;
    voiceFourNoteChord (state, getSharedChordByName ("D min7"));
}
BENCHMARK (BM_VoiceChordCatalogue)->Apply (profiles);

// Four played notes the catalogue does not name: the canonical chord is restacked and built.
static void BM_VoiceChordUnidentified (benchmark::State& state)
{
    MusicDatabaseHolder database;
    voiceFourNoteChord (state, makeChordFromPitches ({60, 61, 62, 63}));
}
BENCHMARK (BM_VoiceChordUnidentified)->Apply (profiles);

// The voicing transform's copy of the model's shape, taken under the shape lock into a shape it keeps.
static void BM_CopyVoicingShape (benchmark::State& state)
{
    MusicDatabaseHolder database;
    HarvexState harvexState;
    VoicingModel model{harvexState, nullptr};
    IntList notes;
    notes.values.addArray ({43, 59, 62, 65, 69});
    harvexState.voicingState.originalChordMidiNotes = notes;

    VoicingShape copy;

    for (auto _ : state)
    {
        model.copyShapeInto (copy);
        benchmark::DoNotOptimize (copy.size());
    }

    {
        test::ScopedAllocationCounter counter;
        model.copyShapeInto (copy);
        state.counters["allocations"] = (double) counter.getCount();
    }

    state.counters["keys"] = (double) copy.size();
}
BENCHMARK (BM_CopyVoicingShape);

// The five neo-Riemannian chords of a seventh chord, with and without its voicing kept.
static void BM_NeoRiemannianTransforms (benchmark::State& state)
{
    MusicDatabaseHolder database;
    const auto source = getSharedChordByName ("D min7");
    const auto keepVoicing = state.range (0) != 0;

    for (auto _ : state)
        benchmark::DoNotOptimize (getNeoRiemannianTransforms (source, keepVoicing));
}
BENCHMARK (BM_NeoRiemannianTransforms)->Arg (0)->Arg (1);
