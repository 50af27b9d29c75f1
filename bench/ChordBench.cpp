#include "data/ChordDatabaseLoader.h"
#include "data/SharedMusicDatabase.h"
#include "data/ScaleDatabaseLoader.h"
#include "support/AllocationCounter.h"
#include "theory/ChordCache.h"
#include "theory/ChordShapeDictionary.h"
#include "theory/MusicDatabase.h"

#include <benchmark/benchmark.h>

using namespace harvex;

// A cached chord: the key, the find under the shared lock, the copy handed out and its release.
static void BM_GetChordByNameHit (benchmark::State& state)
{
    MusicDatabaseHolder database;
    const std::pair<juce::String, juce::String> names[] = {
        {"C", "maj"},
        {"F#/Gb", "min7"},
        {"A", "13(#9 #11)"},
        {"D#/Eb", "maj7(sus4) #11"},
    };
    size_t i = 0;

    for (auto _ : state)
    {
        const auto& [root, type] = names[i++ & 3];
        benchmark::DoNotOptimize (getChordByName (root, type));
    }

    {
        test::ScopedAllocationCounter counter;
        benchmark::DoNotOptimize (getChordByName (names[0].first, names[0].second));
        state.counters["allocations"] = (double) counter.getCount();
    }

    state.counters["target_us"] = 1.0;
}
BENCHMARK (BM_GetChordByNameHit);

// Texts that name nothing: an unknown type on a known root, an unknown root, "?".
static void BM_GetChordByNameMiss (benchmark::State& state)
{
    MusicDatabaseHolder database;
    const std::pair<juce::String, juce::String> names[] = {
        {"C", "majj"},
        {"H", "maj"},
        {"C", "?"},
        {"Db", "Ninth"},
    };
    size_t i = 0;

    for (auto _ : state)
    {
        const auto& [root, type] = names[i++ & 3];
        benchmark::DoNotOptimize (getChordByName (root, type));
    }
}
BENCHMARK (BM_GetChordByNameMiss);

// The first lookup of a new spelling builds and caches the chord (the cache is reset apart).
static void BM_GetChordByNameFirstLookup (benchmark::State& state)
{
    MusicDatabaseHolder database;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (getChordByName ("Db", "maj9"));

        state.PauseTiming();
        clearChordCache();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_GetChordByNameFirstLookup);

// The chord half of the database build: the chord types from the document, the 3,048 chords of
// every type on every root (through the cache) and the shape dictionary.
static void BM_ChordDatabaseBuild (benchmark::State& state)
{
    MusicDatabase db;
    MusicDatabase::setLive (&db);
    buildNoteNameIndex (db);

    for (auto _ : state)
    {
        clearChordCache();
        loadChordTypesFromJson (db);
        buildChordsByNote (db);
        buildChordShapeDictionary (db);
        benchmark::DoNotOptimize (db.chordsByRootNote.size());

        state.PauseTiming();
        db.chordsByRootNote.clear();
        db.chordTypesByName.clear();
        db.chordTypesById.clear();
        db.chordTypes.clear();
        ChordShapeDictionary::clear();
        clearChordCache();
        state.ResumeTiming();
    }

    MusicDatabase::setLive (nullptr);
    state.counters["chords"] = 12 * 254;
    state.counters["target_ms"] = 20;
}
BENCHMARK (BM_ChordDatabaseBuild)->Unit (benchmark::kMillisecond);

static void BM_ChordShapeDictionaryLookup (benchmark::State& state)
{
    MusicDatabaseHolder database;
    const std::vector<int> shapes[] = {{0, 4, 7}, {0, 3, 7, 10}, {0, 2, 4, 5, 7, 9, 11}, {0, 1, 2}};
    size_t i = 0;

    for (auto _ : state)
        benchmark::DoNotOptimize (ChordShapeDictionary::find (shapes[i++ & 3]));
}
BENCHMARK (BM_ChordShapeDictionaryLookup);

// The audio thread's lookup of a cached chord: by root pitch class and type id, under the shared lock.
static void BM_GetCachedChordByIdsHit (benchmark::State& state)
{
    MusicDatabaseHolder database;
    const std::pair<int, juce::String> names[] = {
        {0, "maj"},
        {6, "min7"},
        {9, "13(#9 #11)"},
        {3, "maj7(sus4) #11"},
    };
    std::pair<int, int> ids[4];

    for (size_t k = 0; k < 4; ++k)
        ids[k] = {names[k].first, getChordTypeByName (names[k].second)->id};

    size_t i = 0;

    for (auto _ : state)
    {
        const auto& [pitchClass, id] = ids[i++ & 3];
        benchmark::DoNotOptimize (getCachedChordByIds (pitchClass, id));
    }

    {
        test::ScopedAllocationCounter counter;
        benchmark::DoNotOptimize (getCachedChordByIds (ids[0].first, ids[0].second));
        state.counters["allocations"] = (double) counter.getCount();
    }

    state.counters["target_us"] = 1.0;
}
BENCHMARK (BM_GetCachedChordByIdsHit);
