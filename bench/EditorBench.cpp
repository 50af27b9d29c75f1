#include "core/HarvexAudioProcessor.h"
#include "ui/models/BrowserViewModels.h"
#include "ui/shell/DesktopEditor.h"

#include <benchmark/benchmark.h>

namespace
{
/** The plug-in's instance as its entry point builds it, rendering in software. */
struct EditorInstance
{
    EditorInstance()
    {
        harvex::BrowserViewModels::install (processor.getManager());
        harvex::installDesktopEditor (processor);
        processor.getManager().getSchema().openGLRendering.setValue (processor.getManager(), false, false);
    }

    HarvexAudioProcessor processor{harvex::PluginVariant::instrument};
};

void paintOnce (juce::Component& editor, juce::Image& frame)
{
    juce::Graphics g (frame);
    editor.paintEntireComponent (g, true);
    benchmark::DoNotOptimize (frame.getPixelAt (10, 10));
}
} // namespace

// Opening the editor as a host does: construct, lay out at the stored size and the first paint,
// software renderer. It leaves out the host's window and the panels still to come (they are
// placeholders). Budgets: 150 ms at 1000 x 700, 250 ms at 2000 x 1400.
static void BM_EditorOpenAndFirstPaintWithoutHostWindow (benchmark::State& state)
{
    EditorInstance instance;
    const auto width = (int) state.range (0);
    auto& display = instance.processor.getManager().getState().displayState;
    juce::Image frame (juce::Image::ARGB, width, width * 7 / 10, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        display.uiWidth = width;
        display.uiHeight = width * 7 / 10;
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.processor.createEditorIfNeeded());
        paintOnce (*editor, frame);
        instance.processor.editorBeingDeleted (editor.get());
    }
}
BENCHMARK (BM_EditorOpenAndFirstPaintWithoutHostWindow)->Arg (1000)->Arg (2000)->Unit (benchmark::kMillisecond);

// A full repaint of the open editor's main view at 1000 x 700, software renderer, without the host's
// window and with the panels still to come as placeholders. Budget: 8 ms.
static void BM_EditorFullRepaintWithoutHostWindow (benchmark::State& state)
{
    EditorInstance instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.processor.createEditorIfNeeded());
    editor->setSize (1000, 700);
    juce::Image frame (juce::Image::ARGB, 1000, 700, true, juce::SoftwareImageType());

    for (auto _ : state)
        paintOnce (*editor, frame);

    instance.processor.editorBeingDeleted (editor.get());
}
BENCHMARK (BM_EditorFullRepaintWithoutHostWindow)->Unit (benchmark::kMillisecond);
