#include "core/state/HarvexState.h"
#include "data/SharedMusicDatabase.h"
#include "progression/ProgressionModel.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

using namespace harvex;

// The audio thread's read of one slot (found by address, then its chord and settings) while
// another thread keeps replacing slot contents through actions, undo and redo.
static void BM_ProgressionSlotReadWhileEditing (benchmark::State& state)
{
    MusicDatabaseHolder database;
    HarvexState harvexState;
    ProgressionModel model{harvexState};
    auto& undo = model.getUndoManager();

    for (int i = 0; i < 8; ++i)
        undo.perform (new ProgressionModel::AddSlotAt (model, i, 0, getSharedChordByName ("C maj")));

    std::atomic<bool> done{false};

    // The editor plays the message thread's part: only it touches the trees and the undo manager.
    std::thread editor (
        [&]
        {
            for (int i = 0; ! done.load(); ++i)
            {
                const auto index = i % 8;
                undo.beginNewTransaction();
                undo.perform (new ProgressionModel::SetSlotSemitoneUpAction (model.getSlot (index, 0)));
                undo.perform (new ProgressionModel::copySlotAt (model, index, 0, (index + 3) % 8, 0));

                if (i % 3 == 0)
                {
                    undo.undo();
                    undo.redo();
                }
            }
        });

    int index = 0;

    const auto readOne = [&]
    {
        const auto slot = model.getSlot (index, 0);
        const auto content = slot->read();
        benchmark::DoNotOptimize (content->chord.get());
        benchmark::DoNotOptimize (content->settings.playbackPerformanceMode);
        index = (index + 1) % 8;
    };

    for (auto _ : state)
        readOne();

    {
        test::ScopedAllocationCounter counter;

        for (int i = 0; i < 1000; ++i)
            readOne();

        state.counters["allocations"] = (double) counter.getCount();
    }

    done = true;
    editor.join();
    state.counters["target_us"] = 1.0;
}
BENCHMARK (BM_ProgressionSlotReadWhileEditing)->Unit (benchmark::kNanosecond);

namespace
{
// Seven tabs of eight chords, all of group 2 and all listed for multi-tab playback: the longest
// walks both reads can make.
struct FullProgression
{
    FullProgression()
    {
        for (int tab = 1; tab < ProgressionModel::maxTabs; ++tab)
            model.addNewTab (false);

        for (int tab = 0; tab < ProgressionModel::maxTabs; ++tab)
        {
            for (int i = 0; i < ProgressionModel::slotsPerTab; ++i)
            {
                model.addSlot (getSharedChordByName ("C maj"), i, tab, false, false);
                model.getSlot (i, tab)->getState().setProperty (slotIds::groupId, 2, nullptr);
            }

            model.addTabToMulti (tab);
        }
    }

    MusicDatabaseHolder database;
    HarvexState harvexState;
    ProgressionModel model{harvexState};
};

template <typename Read>
void runAudioThreadRead (benchmark::State& state, Read&& read)
{
    for (auto _ : state)
        read();

    test::ScopedAllocationCounter counter;

    for (int i = 0; i < 1000; ++i)
        read();

    state.counters["allocations"] = (double) counter.getCount();
    state.counters["target_us"] = 2.0;
}
} // namespace

// The run of the last slot of the last tab: seven steps back, then the whole tab.
static void BM_ProgressionGroupRun (benchmark::State& state)
{
    FullProgression full;
    ProgressionModel::GroupRun run;
    const auto last = full.model.getSlot (7, ProgressionModel::maxTabs - 1);

    runAudioThreadRead (state,
                        [&]
                        {
                            full.model.getGroupRun (last, run);
                            benchmark::DoNotOptimize (run.size());
                        });
}
BENCHMARK (BM_ProgressionGroupRun)->Unit (benchmark::kNanosecond);

static void BM_ProgressionMultiTabSlots (benchmark::State& state)
{
    FullProgression full;
    ProgressionModel::MultiTabSlotList list;
    bool filledOnly = false;

    runAudioThreadRead (state,
                        [&]
                        {
                            full.model.getMultiTabSlots (filledOnly, list);
                            filledOnly = ! filledOnly;
                            benchmark::DoNotOptimize (list.size());
                        });
}
BENCHMARK (BM_ProgressionMultiTabSlots)->Unit (benchmark::kNanosecond);
