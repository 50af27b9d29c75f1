/*
 * Times saving and restoring a filled plug-in state through the processor's getStateInformation
 * and setStateInformation. Both benchmarks first point the home variables at a temporary folder,
 * then build their processors, and fillState gives the one that is saved its content. The restore
 * benchmark takes its data from a source processor that is gone before the timed one is built.
 */
#include "core/HarvexAudioProcessor.h"
#include "support/StateFixtures.h"
#include "theory/Chord.h"
#include "theory/RecordedItem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
/** A home folder of its own, so that the instances read and write no real settings. */
struct StateBenchHome
{
    StateBenchHome()
    {
        // Only variables that were set are saved, so one that was missing before is missing again
        // after the destructor has unset both and put the saved ones back.
        for (auto* name : {"HOME", "XDG_CONFIG_HOME"})
            if (const char* value = std::getenv (name))
                saved.emplace_back (name, value);

        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    ~StateBenchHome()
    {
        ::unsetenv ("HOME");
        ::unsetenv ("XDG_CONFIG_HOME");
        for (const auto& [name, value] : saved)
            ::setenv (name.c_str(), value.c_str(), 1);

        folder.deleteRecursively();
    }

    // The random part of the name keeps two runs at once from sharing, and then deleting, one
    // folder.
    const juce::File folder{juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("harvex-state-bench-home-" + juce::Uuid().toString())};
    std::vector<std::pair<std::string, std::string>> saved;
};

/** Every property written and a full detection record: the largest state an instance saves. */
void fillState (HarvexAudioProcessor& processor)
{
    harvex::test::changeEveryProperty (processor.getManager().getState());

    const char* names[] = {"C maj", "A min", "F maj", "G maj", "D min", "E min", "B dim"};
    auto& analyse = processor.getManager().getAnalyse();
    // The seven names repeat until the record holds maxItems additions: item 7 is C maj again,
    // item 8 A min.
    for (int i = 0; i < harvex::Analyse::maxItems; ++i)
        analyse.addItem (std::make_shared<harvex::RecordedItem> (harvex::getSharedChordByName (names[i % 7])), false);
}
} // namespace

static void BM_SaveFullState (benchmark::State& state)
{
    // Declared before the processor and so destroyed after it: the processor's teardown still sees
    // the temporary home.
    const StateBenchHome home;
    HarvexAudioProcessor processor (harvex::PluginVariant::instrument);
    fillState (processor);
    juce::MemoryBlock chunk;

    for (auto _ : state)
    {
        processor.getStateInformation (chunk);
        benchmark::DoNotOptimize (chunk.getData());
    }

    state.counters["bytes"] = (double) chunk.getSize();
    state.counters["target_ms"] = 2.0;
}
BENCHMARK (BM_SaveFullState)->Unit (benchmark::kMillisecond);

static void BM_RestoreFullState (benchmark::State& state)
{
    const StateBenchHome home;
    juce::MemoryBlock chunk;
    {
        HarvexAudioProcessor source (harvex::PluginVariant::instrument);
        fillState (source);
        source.getStateInformation (chunk);
    }

    HarvexAudioProcessor processor (harvex::PluginVariant::instrument);

    // From the second iteration on, the same data is restored over a state that already holds it.
    for (auto _ : state)
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

    state.counters["items"] = (double) processor.getManager().getAnalyse().getItems().size();
    state.counters["target_ms"] = 2.0;
}
BENCHMARK (BM_RestoreFullState)->Unit (benchmark::kMillisecond);
