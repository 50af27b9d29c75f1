/*
 * Measures how long one manager's state takes to reach another in the same process. It fills the
 * first manager's progression, waits until the two have found each other, then sends and runs the
 * message loop by hand until the receiver shows the new value. Everything happens on one thread,
 * so nothing arrives unless that loop is run.
 */
#include "core/HarvexManager.h"
#include "data/SharedMusicDatabase.h"
#include "progression/ProgressionModel.h"

#include <benchmark/benchmark.h>

// A full sync between two instances of one process: every group, a progression of seven patterns
// of eight chords, timed from the send to the receiver having applied it.
static void BM_FullSyncBetweenTwoInstances (benchmark::State& benchState)
{
    harvex::HarvexManager a (nullptr), b (nullptr);
    auto* mm = juce::MessageManager::getInstance();

    auto& model = a.getProgressionModel();
    const char* names[] = {"C maj", "A min", "F maj", "G maj", "D min", "E min", "B dim", "C maj"};
    for (int tab = 0; tab < harvex::ProgressionModel::maxTabs; ++tab)
    {
        // Tab 0 is filled without being added, so the model must already start with it.
        if (tab > 0)
            model.addNewTab (tab, "Pattern " + juce::String (tab + 1));
        for (int slot = 0; slot < 8; ++slot)
            model.getUndoManager().perform (
                new harvex::ProgressionModel::AddSlotAt (model, slot, tab, harvex::getSharedChordByName (names[slot])));
    }

    auto& sync = a.getSyncManager();
    sync.refreshInstances();
    while (sync.getSynced().empty())
        mm->runDispatchLoopUntil (1);

    int channel = 1;
    for (auto _ : benchState)
    {
        // Steps through 2 to 16, then 1, so each send carries a channel unlike the last and its
        // arrival marks this very sync.
        channel = channel % 16 + 1;
        a.getState().triggerState.outputMIDIChannel = channel;
        sync.sendSync ({true, true, true, true});

        const auto end = juce::Time::getMillisecondCounter() + 2000;
        while (b.getState().triggerState.outputMIDIChannel.get() != channel &&
               juce::Time::getMillisecondCounter() < end)
            mm->runDispatchLoopUntil (0);
    }

    if (b.getProgressionModel().getTabs().size() != (size_t) harvex::ProgressionModel::maxTabs)
        benchState.SkipWithError ("the progression did not arrive");
}
BENCHMARK (BM_FullSyncBetweenTwoInstances)->Unit (benchmark::kMillisecond)->UseRealTime();
