#include "EditorBenchSupport.h"
#include "support/ProcessorStress.h"

#include <malloc.h>
#include <set>

namespace
{
using namespace harvex::bench;

/** The editor in its own window on the display, as a host shows it, settled. */
struct ShownEditor
{
    explicit ShownEditor (EditorInstance& i)
        : instance (i)
        , editor (i.openEditor())
    {
        editor->setSize (1000, 700);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    ~ShownEditor()
    {
        editor->removeFromDesktop();
        instance.closeEditor (editor);
    }

    EditorInstance& instance;
    std::unique_ptr<harvex::DesktopEditor> editor;
};

double fromEnvironment (const char* variable, double fallback)
{
    const auto* text = std::getenv (variable);
    return text != nullptr && std::atof (text) > 0.0 ? std::atof (text) : fallback;
}

using CountTable = std::map<std::string, PaintCounter::Counts>;

/** Per view: the timed run's repaint requests and paints, then the comparing run's requests and
    how many of those left the view's picture as it was. */
void printCounts (const char* title, const CountTable& timed, const PaintCounter& compared)
{
    std::fprintf (stderr, "%s\n  %-46s %9s %9s %9s %10s\n", title, "view", "repaints", "paints", "compared",
                  "unchanged");
    auto names = std::set<std::string>();
    for (const auto& entry : timed)
        names.insert (entry.first);
    for (const auto& entry : compared.getCounts())
        names.insert (entry.first);
    for (const auto& name : names)
    {
        const auto get = [&name] (const auto& map, auto fallback)
        {
            const auto found = map.find (name);
            return found != map.end() ? found->second : fallback;
        };
        const auto counts = get (timed, PaintCounter::Counts{});
        const auto comparedCounts = get (compared.getCounts(), PaintCounter::Counts{});
        const auto unchanged = get (compared.getUnchanged(), 0);
        if (counts.requests > 0 || counts.paints > 0 || comparedCounts.requests > 0)
            std::fprintf (stderr, "  %-46s %9d %9d %9d %10d\n", name.c_str(), counts.requests, counts.paints,
                          comparedCounts.requests, unchanged);
    }
}
} // namespace

// The open editor left alone for 10 s (HARVEX_IDLE_SECONDS) in its window on the display, with a
// chord set and a progression of four chords, while the host's audio thread runs processBlock in
// 64-sample blocks at real time with the transport stopped (playing:0) or playing the progression
// (playing:1); with the progression following the transport (dawsync:1, its play button pulses)
// or not (dawsync:0, nothing in the editor moves). The
// counters: the message thread's processor time over the wall time, and the views' repaint
// requests and the paint passes that reached them; then, for as long again, how many repaints left
// their view's picture as it was. The per-view table goes to stderr. It leaves out the host's own
// window and drawing. Budget: under 1 % of a core stopped, and no repaint of unchanged content.
static void BM_EditorIdleOnDisplayWithoutHostWindow (benchmark::State& state)
{
    if (! haveDisplay())
    {
        state.SkipWithError ("needs an X display: run under xvfb-run");
        return;
    }

    const bool playing = state.range (0) != 0;
    const bool dawSync = state.range (1) != 0;
    const auto duration = fromEnvironment ("HARVEX_IDLE_SECONDS", 10.0);
    const harvex::test::StressSounds sounds;
    EditorInstance instance (dawSync);
    PaintCounter counter;
    CountTable timed;
    double cpuPercent = 0.0;
    AudioFigures audio;
    std::string missing;

    for (auto _ : state)
    {
        PacedAudioThread thread (instance.processor, playing);
        ShownEditor shown (instance);
        missing = instance.missingContent (*shown.editor);
        // The editor's openings and slides settle, the first sound loads.
        pump (2000);

        counter.attach (*shown.editor);
        counter.reset();
        const auto wallStart = std::chrono::steady_clock::now();
        const auto cpuStart = threadCpuSeconds();
        double countingCpu = 0.0;
        for (int second = 0; second < (int) std::ceil (duration); ++second)
        {
            runLikeAHost (1.0);
            // Views made since count too; the walk's own time is not the editor's.
            const auto walkStart = threadCpuSeconds();
            counter.attach (*shown.editor);
            countingCpu += threadCpuSeconds() - walkStart;
        }
        const auto wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
        cpuPercent = 100.0 * (threadCpuSeconds() - cpuStart - countingCpu) / wall;

        // The same again, comparing each asking view's picture with its last one.
        timed = counter.getCounts();
        counter.reset();
        counter.setComparingPictures (true);
        const auto compareEnd = std::chrono::steady_clock::now() + std::chrono::duration<double> (duration);
        while (std::chrono::steady_clock::now() < compareEnd)
        {
            pump (20);
            counter.check();
            counter.attach (*shown.editor);
        }
        counter.setComparingPictures (false);
        audio = thread.stop();

        const auto title = juce::String ("Idle editor, transport ") + (playing ? "playing" : "stopped") +
                           (dawSync ? ", DAW sync on" : ", DAW sync off");
        printCounts (title.toRawUTF8(), timed, counter);
    }

    if (! missing.empty())
        state.SkipWithError (missing.c_str());

    int requests = 0, paints = 0, unchanged = 0, asking = 0, unchangedViews = 0;
    for (const auto& entry : timed)
    {
        requests += entry.second.requests;
        paints += entry.second.paints;
        asking += entry.second.requests > 0 ? 1 : 0;
    }
    for (const auto& entry : counter.getUnchanged())
    {
        unchanged += entry.second;
        unchangedViews += entry.second > 0 ? 1 : 0;
    }

    state.counters["cpu_percent"] = cpuPercent;
    if (! playing)
        state.counters["budget_percent"] = 1.0;
    state.counters["repaints"] = requests;
    state.counters["paints"] = paints;
    state.counters["asking_views"] = asking;
    state.counters["unchanged_repaints"] = unchanged;
    state.counters["unchanged_views"] = unchangedViews;
    state.counters["audio_note_ons"] = (double) audio.noteOns;
}
BENCHMARK (BM_EditorIdleOnDisplayWithoutHostWindow)
    ->ArgNames ({"playing", "dawsync"})
    ->Args ({0, 1})
    ->Args ({1, 1})
    ->Args ({0, 0})
    ->Iterations (1)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);

// What the message thread spends with nothing of ours on the display: a plain opaque window of the
// editor's size, left alone for as long as the idle editor (HARVEX_IDLE_SECONDS). JUCE's window peer
// ticks its vblank timer at the display's rate, and at 100 Hz where the display reports none, as
// Xvfb does; that floor is in every idle figure above and out of the editor's hands.
static void BM_PlainWindowIdleOnDisplayFloorWithoutEditor (benchmark::State& state)
{
    if (! haveDisplay())
    {
        state.SkipWithError ("needs an X display: run under xvfb-run");
        return;
    }

    struct Plain : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    };

    const auto duration = fromEnvironment ("HARVEX_IDLE_SECONDS", 10.0);
    double cpuPercent = 0.0;
    for (auto _ : state)
    {
        Plain window;
        window.setOpaque (true);
        window.setSize (1000, 700);
        window.addToDesktop (0);
        window.setVisible (true);
        pump (2000);

        const auto wallStart = std::chrono::steady_clock::now();
        const auto cpuStart = threadCpuSeconds();
        runLikeAHost (duration);
        const auto wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
        cpuPercent = 100.0 * (threadCpuSeconds() - cpuStart) / wall;
        window.removeFromDesktop();
    }
    state.counters["cpu_percent"] = cpuPercent;
}
BENCHMARK (BM_PlainWindowIdleOnDisplayFloorWithoutEditor)->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);

// 100 open and close cycles of the editor in its window on the display in one instance with a chord
// set and a progression, each shown until painted, after 10 cycles of warm-up: the resident
// memory's growth over them as it stands, then over 100 more with the allocator's free pages handed
// back before and after, and the growth of the heap in use over those (HARVEX_EDITOR_CYCLES cycles
// in place of 100). It leaves out the host's window. Budget: at most 1 MB (1024 KB).
static void BM_EditorOpenCloseCyclesResidentGrowthWithoutHostWindow (benchmark::State& state)
{
    if (! haveDisplay())
    {
        state.SkipWithError ("needs an X display: run under xvfb-run");
        return;
    }

    EditorInstance instance;
    const auto cycle = [&instance]
    {
        ShownEditor shown (instance);
        pump (40);
    };
    const auto cycles = (int) fromEnvironment ("HARVEX_EDITOR_CYCLES", 100.0);
    long growth = 0, trimmedGrowth = 0, before = 0;
    double heapGrowth = 0.0;

    for (auto _ : state)
    {
        for (int i = 0; i < 10; ++i)
            cycle();
        pump (200);

        // As a host's process sees it: the allocator keeps what it freed.
        before = harvex::test::residentKilobytes();
        for (int i = 0; i < cycles; ++i)
            cycle();
        pump (200);
        growth = harvex::test::residentKilobytes() - before;

        // What stays apart from the allocator's free pages: trimmed at both ends.
        malloc_trim (0);
        const auto trimmedBefore = harvex::test::residentKilobytes();
        const auto heapBefore = (double) mallinfo2().uordblks;
        for (int i = 0; i < cycles; ++i)
            cycle();
        pump (200);
        malloc_trim (0);
        trimmedGrowth = harvex::test::residentKilobytes() - trimmedBefore;
        heapGrowth = ((double) mallinfo2().uordblks - heapBefore) / 1024.0;
    }

    state.counters["cycles"] = cycles;
    state.counters["resident_kb_after_warmup"] = (double) before;
    state.counters["growth_kb"] = (double) growth;
    state.counters["growth_trimmed_kb"] = (double) trimmedGrowth;
    // The bytes the allocator holds in use: what stayed allocated, apart from its free pages.
    state.counters["heap_in_use_growth_kb"] = heapGrowth;
    state.counters["budget_kb"] = 1024;
}
BENCHMARK (BM_EditorOpenCloseCyclesResidentGrowthWithoutHostWindow)
    ->Iterations (1)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);

// The audio callback's full chain beside the editor: the default instrument's processBlock (the
// installed default sound when HARVEX_RENDERED_SOUNDS names the rendered pack) on the host's audio
// thread in 64-sample blocks at real time for 20 s (HARVEX_EDITOR_AUDIO_SECONDS), playing a
// progression of four chords with the transport, without an editor (0) or with the editor open in
// its window and repainted whole at 60 Hz on the message thread (1). The counters: the audio
// thread's heap calls and lock waits after the warm-up, and the blocks' p50, p99 and worst time, in
// wall time and in the thread's own processor time (the difference is preemption).
// The figure must not move with the editor, and the editor must make it neither allocate nor wait.
static void BM_ProcessorPlayingProgressionBesideEditor (benchmark::State& state)
{
    const bool withEditor = state.range (0) != 0;
    if (withEditor && ! haveDisplay())
    {
        state.SkipWithError ("needs an X display: run under xvfb-run");
        return;
    }

    const auto duration = fromEnvironment ("HARVEX_EDITOR_AUDIO_SECONDS", 20.0);
    const harvex::test::StressSounds sounds;
    EditorInstance instance;
    PaintCounter counter;
    AudioFigures audio;

    for (auto _ : state)
    {
        PacedAudioThread thread (instance.processor, true);
        std::unique_ptr<ShownEditor> shown;
        if (withEditor)
        {
            shown = std::make_unique<ShownEditor> (instance);
            counter.attach (*shown->editor);
        }

        // The editor repaints whole at 60 Hz as the message loop runs.
        struct Frames : juce::Timer
        {
            juce::Component* editor = nullptr;
            void timerCallback() override
            {
                if (editor != nullptr)
                    editor->repaint();
            }
        } frames;
        frames.editor = shown != nullptr ? shown->editor.get() : nullptr;
        frames.startTimerHz (60);
        runLikeAHost (duration);
        frames.stopTimer();
        audio = thread.stop();
    }

    const auto budgetUs = 64.0 / PacedAudioThread::rate * 1.0e6;
    int mainViewPaints = 0;
    for (const auto& entry : counter.getCounts())
        if (entry.first == "DesktopUI")
            mainViewPaints = entry.second.paints;

    state.counters["blocks"] = (double) audio.blocks;
    state.counters["heap_calls"] = (double) audio.allocations;
    state.counters["lock_waits"] = (double) audio.waits;
    state.counters["locks_taken"] = (double) audio.locks;
    state.counters["note_ons"] = (double) audio.noteOns;
    state.counters["rendered_sound"] = sounds.isRendered() ? 1.0 : 0.0;
    state.counters["p50_us_64"] = audio.p50Us;
    state.counters["p99_us_64"] = audio.p99Us;
    state.counters["worst_us_64"] = audio.worstUs;
    state.counters["p99_budget_percent"] = 100.0 * audio.p99Us / budgetUs;
    state.counters["p99_cpu_us_64"] = audio.p99CpuUs;
    state.counters["worst_cpu_us_64"] = audio.worstCpuUs;
    state.counters["worst_at_s"] = audio.worstAtSeconds;
    state.counters["sleeping_blocks"] = (double) audio.sleepingBlocks;
    state.counters["preempted_blocks"] = (double) audio.preemptedBlocks;
    state.counters["worst_sleeps"] = (double) audio.worstSleeps;
    state.counters["worst_preemptions"] = (double) audio.worstPreemptions;
    state.counters["editor_frames"] = mainViewPaints;
}
BENCHMARK (BM_ProcessorPlayingProgressionBesideEditor)
    ->ArgName ("editor")
    ->Arg (0)
    ->Arg (1)
    ->Iterations (1)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);
