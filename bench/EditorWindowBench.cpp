#include "EditorBenchSupport.h"

#include <mutex>

namespace
{
using namespace harvex::bench;
using Clock = std::chrono::steady_clock;

double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

/** A host's window with the editor as its only child and a one-pixel frame on its right, which
    the editor does not cover, so that the window's own paint starts each full paint; it notes each. */
struct HostWindow : public juce::Component
{
    explicit HostWindow (harvex::DesktopEditor& e)
    {
        setOpaque (true);
        addAndMakeVisible (e);
        setSize (e.getWidth() + 1, e.getHeight());
    }

    ~HostWindow() override
    {
        if (isOnDesktop())
            removeFromDesktop();
    }

    void show()
    {
        addToDesktop (0);
        setTopLeftPosition (0, 0);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override
    {
        paintStart = Clock::now();
        g.fillAll (juce::Colours::black);
    }
    void paintOverChildren (juce::Graphics&) override
    {
        lastPaintMs = msSince (paintStart);
        ++paints;
    }

    /** Runs the message loop until the window has painted once more; false after five seconds. */
    bool waitForPaint()
    {
        const auto before = paints;
        const auto end = Clock::now() + std::chrono::seconds (5);
        while (paints == before && Clock::now() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        return paints != before;
    }

    Clock::time_point paintStart;
    double lastPaintMs = 0.0;
    int paints = 0;
};

/** The instance's editor in a host window; the window owns the editor only while shown here. */
struct WindowedEditor
{
    explicit WindowedEditor (EditorInstance& i)
        : instance (i)
        , editor (i.openEditor())
        , window (*editor)
    {
    }

    ~WindowedEditor()
    {
        window.removeFromDesktop();
        window.removeChildComponent (editor.get());
        instance.closeEditor (editor);
    }

    EditorInstance& instance;
    std::unique_ptr<harvex::DesktopEditor> editor;
    HostWindow window;
};
} // namespace

// The editor opened as a host shows it, with the settings at their defaults (the rendering the
// display gets, in the label), a chord set on the songs page and four chords in the builder: from
// the editor's construction to the end of the window's first paint. It leaves out the X server's
// copy of the picture to the screen and the host's own window frame. Budgets: 150 ms at
// 1000 x 700, 250 ms at 2000 x 1400.
static void BM_EditorFirstPictureInAWindow (benchmark::State& state)
{
    if (! haveDisplay())
        return state.SkipWithError ("no display");

    EditorInstance instance;
    const auto width = (int) state.range (0);
    auto& display = instance.processor.getManager().getState().displayState;
    double totalMs = 0.0;
    std::string failure;

    for (auto _ : state)
    {
        display.uiWidth = width;
        display.uiHeight = width * 7 / 10;
        const auto start = Clock::now();
        WindowedEditor shown (instance);
        shown.window.show();
        if (! shown.window.waitForPaint())
            failure = "the window never painted";
        const auto ms = msSince (start);
        state.SetIterationTime (ms / 1000.0);
        totalMs += ms;
        if (failure.empty())
            failure = instance.missingContent (*shown.editor);
        state.SetLabel (shown.editor->getRenderingReason().toStdString());
    }

    if (! failure.empty())
        state.SkipWithError (failure.c_str());
    state.counters["first_picture_ms"] = totalMs / (double) state.iterations();
    state.counters["budget_ms"] = width >= 2000 ? 250.0 : 150.0;
}
BENCHMARK (BM_EditorFirstPictureInAWindow)->Arg (1000)->Arg (2000)->UseManualTime()->Unit (benchmark::kMillisecond);

// A full repaint of the open editor in its window, at the default settings: the window's paint
// from its start to its end. It leaves out the X server's copy to the screen. Budgets: 8 ms at
// 1000 x 700, 16 ms at 2000 x 1400.
static void BM_EditorFullRepaintInAWindow (benchmark::State& state)
{
    if (! haveDisplay())
        return state.SkipWithError ("no display");

    EditorInstance instance;
    const auto width = (int) state.range (0);
    auto& display = instance.processor.getManager().getState().displayState;
    display.uiWidth = width;
    display.uiHeight = width * 7 / 10;
    WindowedEditor shown (instance);
    shown.window.show();
    shown.window.waitForPaint();
    pump (300);
    double totalMs = 0.0;
    bool painted = true;

    for (auto _ : state)
    {
        shown.window.repaint();
        painted = shown.window.waitForPaint() && painted;
        state.SetIterationTime (shown.window.lastPaintMs / 1000.0);
        totalMs += shown.window.lastPaintMs;
    }

    if (! painted)
        state.SkipWithError ("the window did not repaint");
    state.SetLabel (shown.editor->getRenderingReason().toStdString());
    state.counters["repaint_ms"] = totalMs / (double) juce::jmax<benchmark::IterationCount> (1, state.iterations());
    state.counters["budget_ms"] = width >= 2000 ? 16.0 : 8.0;
}
BENCHMARK (BM_EditorFullRepaintInAWindow)->Arg (1000)->Arg (2000)->UseManualTime()->Unit (benchmark::kMillisecond);

namespace
{
/** How late the message thread runs a message posted every 100 ms, over that many seconds. */
std::vector<double> pingLatencies (double seconds)
{
    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<bool> stop{false};
    std::thread pinger (
        [&]
        {
            while (! stop)
            {
                const auto posted = Clock::now();
                juce::MessageManager::callAsync (
                    [&mutex, &latencies, posted]
                    {
                        const std::lock_guard lock (mutex);
                        latencies.push_back (msSince (posted));
                    });
                std::this_thread::sleep_for (std::chrono::milliseconds (100));
            }
        });
    runLikeAHost (seconds);
    stop = true;
    pinger.join();
    pump (150);
    const std::lock_guard lock (mutex);
    std::sort (latencies.begin(), latencies.end());
    return latencies;
}

double quantile (const std::vector<double>& sorted, double q)
{
    return sorted.empty() ? 0.0 : sorted[juce::jmin (sorted.size() - 1, (size_t) (q * (double) sorted.size()))];
}
} // namespace

// The message thread's answer to a message posted every 100 ms while the editor is open and idle
// in its window (transport stopped), at the default settings, over 5 s (HARVEX_PING_SECONDS), and
// the same without the editor. It leaves out the host's own work on its message thread. Budget:
// 20 ms at the 99th percentile.
static void BM_MessageThreadPingWithTheEditorOpen (benchmark::State& state)
{
    if (! haveDisplay())
        return state.SkipWithError ("no display");

    const auto* text = std::getenv ("HARVEX_PING_SECONDS");
    const auto seconds = text != nullptr && std::atof (text) > 0.0 ? std::atof (text) : 5.0;
    EditorInstance instance;

    for (auto _ : state)
    {
        const auto without = pingLatencies (1.0);
        WindowedEditor shown (instance);
        shown.window.show();
        shown.window.waitForPaint();
        pump (500);
        const auto with = pingLatencies (seconds);
        state.counters["p99_ms"] = quantile (with, 0.99);
        state.counters["p50_ms"] = quantile (with, 0.5);
        state.counters["worst_ms"] = with.empty() ? 0.0 : with.back();
        state.counters["p99_without_editor_ms"] = quantile (without, 0.99);
        state.SetLabel (shown.editor->getRenderingReason().toStdString());
    }
    state.counters["budget_ms"] = 20.0;
}
BENCHMARK (BM_MessageThreadPingWithTheEditorOpen)->Iterations (1)->Unit (benchmark::kMillisecond);

// The process's resident growth for the first instance's editor in its window and for a second
// instance's, at 1000 x 700 and the default settings, each measured once it has painted and
// settled. It leaves out the instances themselves (made before the first figure). Budgets: 30 MB
// for the first editor, 10 MB for each further one.
static void BM_EditorResidentMemoryPerInstance (benchmark::State& state)
{
    if (! haveDisplay())
        return state.SkipWithError ("no display");

    for (auto _ : state)
    {
        EditorInstance first, second;
        pump (300);
        const auto before = harvex::test::residentKilobytes();
        auto a = std::make_unique<WindowedEditor> (first);
        a->window.show();
        a->window.waitForPaint();
        pump (500);
        const auto withOne = harvex::test::residentKilobytes();
        auto b = std::make_unique<WindowedEditor> (second);
        b->window.show();
        b->window.waitForPaint();
        pump (500);
        const auto withTwo = harvex::test::residentKilobytes();
        state.counters["first_editor_mb"] = (double) (withOne - before) / 1024.0;
        state.counters["further_editor_mb"] = (double) (withTwo - withOne) / 1024.0;
        state.SetLabel (a->editor->getRenderingReason().toStdString());
        b.reset();
        a.reset();
    }
    state.counters["budget_first_mb"] = 30.0;
    state.counters["budget_further_mb"] = 10.0;
}
BENCHMARK (BM_EditorResidentMemoryPerInstance)->Iterations (1)->Unit (benchmark::kMillisecond);
