#include "support/ProcessorStress.h"
#include "support/ui/EditorStressSession.h"

#include <benchmark/benchmark.h>

// The full chain as a host drives it: the default instrument's processBlock (live analysis on, the
// installed default sound when HARVEX_RENDERED_SOUNDS names the rendered pack, 32 voices) on its
// own thread at real time for 30 s (HARVEX_STRESS_SECONDS), while the message thread edits: an
// edit every 4 ms (about 240 a second, a panic among them every 50 ms) or every 250 ms (four a
// second, as a user's hands make them), every kind of edit at both paces. The counters: heap calls,
// lock waits and locks taken on the audio thread after the warm-up (the first block of each new
// sound apart), and the 64-sample blocks' times against their budget, every block counted, with
// the p99 of each kind of block and how the slowest 1 % bunch in time. With
// processors_awake:1 the run keeps the machine's processors out of their sleep states, as a
// machine set up for low-latency audio does (where it may: awake_held says whether it did); with
// 0 the pause between blocks lets the audio thread's core sleep, and the time it takes to wake
// and refill its caches lands in the next block. With whole_session:1 it is a whole session: the
// expression player on a melody set with its chord voiced, voice grouping, the host's 2 KB MIDI
// buffer, the editor open (not on a window) with its tiles clicked and painted, and the header's
// panic clicked once a second.
static void runUnderEdits (benchmark::State& state, bool paced)
{
    const auto seconds = harvex::test::stressSeconds();
    const bool wholeSession = state.range (2) != 0;
    harvex::test::StressFigures figures;
    harvex::test::EditorStressSession editor;

    for (auto _ : state)
        figures = harvex::test::runProcessorStress (seconds, paced, (int) state.range (0), state.range (1) != 0,
                                                    wholeSession ? &editor.session : nullptr);

    const auto budgetUs = 64.0 / 48000.0 * 1e6;
    state.counters["blocks"] = (double) figures.countedBlocks;
    state.counters["heap_calls"] = (double) figures.allocations;
    state.counters["lock_waits"] = (double) figures.waits;
    state.counters["locks_taken"] = (double) figures.locks;
    state.counters["edits"] = figures.edits;
    state.counters["edits_per_second"] = figures.editsPerSecond;
    state.counters["sound_changes"] = figures.soundChanges;
    state.counters["rendered_sound"] = figures.renderedSounds ? 1.0 : 0.0;
    state.counters["p50_us_64"] = figures.p50Us64;
    state.counters["p99_us_64"] = figures.p99Us64;
    state.counters["worst_us_64"] = figures.worstUs64;
    state.counters["p99_budget_percent"] = 100.0 * figures.p99Us64 / budgetUs;
    state.counters["p99_within_2_percent"] = figures.p99Us64 <= 0.02 * budgetUs ? 1.0 : 0.0;
    state.counters["p99_cpu_us_64"] = figures.p99CpuUs64;
    state.counters["p99_us_64_chord_change"] = figures.p99Us64ChordChange;
    state.counters["p99_us_64_after_long_block"] = figures.p99Us64AfterLongBlock;
    state.counters["p99_us_64_plain"] = figures.p99Us64Plain;
    state.counters["slowest_in_busiest_second_percent"] = figures.slowestInBusiestSecondPercent;
    state.counters["p99_cpu_budget_percent"] = 100.0 * figures.p99CpuUs64 / budgetUs;
    state.counters["awake_held"] = figures.wakeLatencyHeld ? 1.0 : 0.0;
    state.counters["message_thread_mutex_locks"] = (double) figures.messageThreadMutexLocks;
    if (wholeSession)
    {
        state.counters["tile_clicks"] = editor.tileClicks;
        state.counters["editor_paints"] = editor.paints;
        state.counters["panics_clicked"] = editor.panicClicks;
    }
}
static void BM_ProcessorDefaultInstrumentUnderEdits (benchmark::State& state)
{
    runUnderEdits (state, true);
}
BENCHMARK (BM_ProcessorDefaultInstrumentUnderEdits)
    ->ArgNames ({"edit_every_ms", "processors_awake", "whole_session"})
    ->ArgsProduct ({{4, 250}, {0, 1}, {0, 1}})
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();

// The same, its blocks back to back without the pause of real time, so that the audio thread's
// caches stay warm (and each edit meets fewer blocks): what the pause itself costs.
static void BM_ProcessorDefaultInstrumentUnderEditsBackToBack (benchmark::State& state)
{
    runUnderEdits (state, false);
}
BENCHMARK (BM_ProcessorDefaultInstrumentUnderEditsBackToBack)
    ->ArgNames ({"edit_every_ms", "processors_awake", "whole_session"})
    ->Args ({4, 0, 0})
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
