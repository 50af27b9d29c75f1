#include "theory/MusicDatabase.h"
#include "data/SharedMusicDatabase.h"

#include <benchmark/benchmark.h>

using namespace harvex;

// The first holder of a process builds the scale side of the database; the last one frees it,
// so each iteration is a cold build followed by the teardown (timed apart).
static void BM_MusicDatabaseBuild (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto holder = std::make_unique<MusicDatabaseHolder>();
        benchmark::DoNotOptimize (MusicDatabase::get().allScales.data());

        state.PauseTiming();
        holder.reset();
        state.ResumeTiming();
    }

    state.counters["scales"] = 804;
}
BENCHMARK (BM_MusicDatabaseBuild)->Unit (benchmark::kMillisecond);

static void BM_MusicDatabaseTeardown (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto holder = std::make_unique<MusicDatabaseHolder>();
        state.ResumeTiming();

        holder.reset();
    }
}
BENCHMARK (BM_MusicDatabaseTeardown)->Unit (benchmark::kMillisecond);

// A later holder only takes the spin lock and counts.
static void BM_MusicDatabaseSecondHolder (benchmark::State& state)
{
    MusicDatabaseHolder first;

    for (auto _ : state)
    {
        MusicDatabaseHolder second;
        benchmark::DoNotOptimize (&second.get());
    }
}
BENCHMARK (BM_MusicDatabaseSecondHolder);

static void BM_ScaleLookupByName (benchmark::State& state)
{
    MusicDatabaseHolder database;
    const juce::StringArray names{
        "C Major scale",     "Db Dorian mode",         "F#/Gb Minor scale", "B Minor Blues Hexatonic Scale",
        "G# Persian mode 4", "A Harmonic Minor scale", "E Lydian mode",     "No such scale"};
    int i = 0;

    for (auto _ : state)
    {
        const auto it = MusicDatabase::get().scalesByName.find (names[i++ & 7]);
        benchmark::DoNotOptimize (it);
    }
}
BENCHMARK (BM_ScaleLookupByName);

static void BM_ScaleLookupByUuids (benchmark::State& state)
{
    MusicDatabaseHolder database;
    std::vector<std::pair<juce::Uuid, juce::Uuid>> keys;

    for (size_t i = 0; i < MusicDatabase::get().allScales.size(); i += 101)
        keys.emplace_back (MusicDatabase::get().allScales[i]->getRootNote()->uuid, MusicDatabase::get().allScales[i]->getScaleType()->uuid);

    size_t i = 0;

    for (auto _ : state)
    {
        const auto& key = keys[i++ % keys.size()];
        benchmark::DoNotOptimize (getScaleByUuids (key.first, key.second));
    }
}
BENCHMARK (BM_ScaleLookupByUuids);

// Scale lock runs on the audio thread: one key through the nearest-note mapping.
static void BM_ScaleNearestNote (benchmark::State& state)
{
    MusicDatabaseHolder database;
    const auto scale = MusicDatabase::get().scalesByName.find ("D Major scale")->second;
    int key = 0;

    for (auto _ : state)
        benchmark::DoNotOptimize (scale->getNearestScaleNote (48 + (key++ % 24)));
}
BENCHMARK (BM_ScaleNearestNote);
