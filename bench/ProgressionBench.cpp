#include "core/state/HarvexState.h"
#include "progression/ProgressionModel.h"
#include "support/AllocationCounter.h"
#include "data/SharedMusicDatabase.h"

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
