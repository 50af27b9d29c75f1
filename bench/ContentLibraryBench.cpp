#include "data/ChordSetLoader.h"
#include "data/SharedMusicDatabase.h"
#include "data/ContentLibrary.h"
#include "data/UserChordSets.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace harvex;

namespace
{
/** A home folder of its own, so that the library reads no real settings and creates its
    default sets folder in the temporary folder. */
struct BenchHome
{
    BenchHome()
    {
        if (const char* h = std::getenv ("HOME"))
            oldHome = h;

        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~BenchHome()
    {
        if (oldHome.empty())
            ::unsetenv ("HOME");
        else
            ::setenv ("HOME", oldHome.c_str(), 1);

        folder.deleteRecursively();
    }

    const juce::File folder{juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("harvex-bench-home-" + juce::Uuid().toString())};
    std::string oldHome;
};
} // namespace

// What the first instance of a process pays: the music database, then the content library
// (546 built-in sets with a scale ranking per voicing set, the empty user folder, the expression
// phrases, the tunings).
static void BM_ContentLibraryColdLoad (benchmark::State& state)
{
    BenchHome home;

    for (auto _ : state)
    {
        auto holder = std::make_unique<ContentLibraryHolder>();
        benchmark::DoNotOptimize (ChordSetTables::get().songSets.size());

        state.PauseTiming();
        holder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_ContentLibraryColdLoad)->Unit (benchmark::kMillisecond);

// The chord-set reload alone, as after a save of the progression; the database stays.
static void BM_BuiltInChordSetsReload (benchmark::State& state)
{
    MusicDatabaseHolder database;
    ChordSetTables tables;

    for (auto _ : state)
    {
        loadChordSetsFromJson (tables);
        benchmark::DoNotOptimize (tables.songSets.size());
    }
}
BENCHMARK (BM_BuiltInChordSetsReload)->Unit (benchmark::kMillisecond);

// A scan of a sets folder of 200 version-2 files of eight chords in ten sub-folders.
static void BM_UserFolderScan (benchmark::State& state)
{
    BenchHome home;
    const auto folder = home.folder.getChildFile ("Sets");
    ChordSetTables tables;

    for (int i = 0; i < 200; ++i)
    {
        juce::XmlElement set ("CHORDSET");
        set.setAttribute ("version", "2");
        set.setAttribute ("uuid", juce::Uuid().toDashedString());

        for (int c = 0; c < 8; ++c)
        {
            auto* chord = set.createNewChildElement ("CHORD");
            for (const auto pitch : {48 + c, 60 + c, 64 + c, 67 + c})
                chord->createNewChildElement ("NOTE")->setAttribute ("MIDI", pitch);
        }

        const auto file =
            folder.getChildFile ("Folder " + juce::String (i % 10)).getChildFile ("Set " + juce::String (i) + ".xml");
        file.getParentDirectory().createDirectory();
        set.writeTo (file);
    }

    for (auto _ : state)
    {
        loadUserChordSets (tables, folder);
        benchmark::DoNotOptimize (tables.userSets.size());
    }

    state.counters["sets"] = (double) tables.userSets.size();
}
BENCHMARK (BM_UserFolderScan)->Unit (benchmark::kMillisecond);
