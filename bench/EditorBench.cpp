#include "EditorBenchSupport.h"

#include <chrono>

namespace
{
using harvex::bench::EditorInstance;

void paintOnce (juce::Component& editor, juce::Image& frame)
{
    juce::Graphics g (frame);
    editor.paintEntireComponent (g, true);
    benchmark::DoNotOptimize (frame.getPixelAt (10, 10));
}
} // namespace

// Opening the editor as a host does, with a chord set on the browser's songs page and a progression
// of four chords: construct, lay out at the stored size and the first paint, software renderer. The
// time is that of the opening alone (closing is left out); it leaves out the host's window.
// Budgets: 150 ms at 1000 x 700, 250 ms at 2000 x 1400.
static void BM_EditorOpenAndFirstPaintWithoutHostWindow (benchmark::State& state)
{
    EditorInstance instance;
    const auto width = (int) state.range (0);
    auto& display = instance.processor.getManager().getState().displayState;
    juce::Image frame (juce::Image::ARGB, width, width * 7 / 10, true, juce::SoftwareImageType());
    std::string missing;
    double totalMs = 0.0;

    for (auto _ : state)
    {
        display.uiWidth = width;
        display.uiHeight = width * 7 / 10;
        const auto start = std::chrono::steady_clock::now();
        auto editor = instance.openEditor();
        paintOnce (*editor, frame);
        const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime (ms / 1000.0);
        totalMs += ms;
        if (missing.empty())
            missing = instance.missingContent (*editor);
        instance.closeEditor (editor);
    }

    if (! missing.empty())
        state.SkipWithError (missing.c_str());
    state.counters["open_ms"] = totalMs / (double) state.iterations();
    state.counters["budget_ms"] = width >= 2000 ? 250.0 : 150.0;
}
BENCHMARK (BM_EditorOpenAndFirstPaintWithoutHostWindow)
    ->Arg (1000)
    ->Arg (2000)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);

// A full repaint of the open editor's main view at 1000 x 700 with a chord set and a progression of
// four chords, software renderer, without the host's window. Budget: 8 ms.
static void BM_EditorFullRepaintWithoutHostWindow (benchmark::State& state)
{
    EditorInstance instance;
    auto editor = instance.openEditor();
    editor->setSize (1000, 700);
    const auto missing = instance.missingContent (*editor);
    juce::Image frame (juce::Image::ARGB, 1000, 700, true, juce::SoftwareImageType());
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
        paintOnce (*editor, frame);

    const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    instance.closeEditor (editor);
    if (! missing.empty())
        state.SkipWithError (missing.c_str());
    state.counters["repaint_ms"] = ms / (double) juce::jmax<benchmark::IterationCount> (1, state.iterations());
    state.counters["budget_ms"] = 8.0;
}
BENCHMARK (BM_EditorFullRepaintWithoutHostWindow)->Unit (benchmark::kMillisecond);
