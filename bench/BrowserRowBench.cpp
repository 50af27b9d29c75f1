#include "EditorBenchSupport.h"
#include "ui/browser/ChordItemRows.h"
#include "ui/shell/kit/HarvexLookAndFeel.h"

#include <benchmark/benchmark.h>

#include <chrono>

// One frame of a chord-set row of 64 tiles scrolling: the view moves 20 px and the visible
// 1000 x 80 band is painted by the software renderer. It leaves out the editor's scaling and the
// host's window. Budget: at most 2 ms a frame.
static void BM_BrowserRowOf64TilesScrollFrame (benchmark::State& state)
{
    harvex::HarvexLookAndFeel look;
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    {
        HarvexAudioProcessor processor (harvex::PluginVariant::instrument);
        auto& manager = processor.getManager();

        const char* names[] = {"C maj", "A min", "F maj", "G maj", "D min", "E min", "Bb maj", "A maj"};
        std::vector<harvex::ChordPtr> chords;
        for (int i = 0; i < 64; ++i)
            chords.push_back (std::make_shared<harvex::Chord> (*harvex::getSharedChordByName (names[i % 8])));

        harvex::BaseChordItemsComponent row (&manager, 0, 2, 10, 0);
        row.setBounds (0, 0, 1000, 80);
        row.setChords (chords);
        juce::Image frame (juce::Image::ARGB, 1000, 80, true, juce::SoftwareImageType());
        int x = 0;

        for (auto _ : state)
        {
            x = (x + 20) % juce::jmax (1, row.getScrollRange());
            row.getViewport().setViewPosition (x, 0);
            juce::Graphics g (frame);
            g.fillAll (juce::Colours::black);
            row.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (frame.getPixelAt (40, 40));
        }
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_BrowserRowOf64TilesScrollFrame)->Unit (benchmark::kMillisecond);

// One frame of the browser's songs page in the open editor at 1000 x 700 with its row holding 64
// tiles: the row moves 20 px and the editor repaints the row's area as the host's window would ask
// it to, software renderer. It leaves out the host's window. Budget: at most 2 ms a frame.
static void BM_BrowserRowOf64TilesScrollFrameInEditorWithoutHostWindow (benchmark::State& state)
{
    harvex::bench::EditorInstance instance;
    auto editor = instance.openEditor();
    editor->setSize (1000, 700);
    auto missing = instance.missingContent (*editor);
    auto& row = harvex::bench::EditorInstance::browserOf (*editor)->songPanel.row;

    std::vector<harvex::ChordPtr> chords;
    const auto set = row.getChords();
    for (int i = 0; i < 64 && ! set.empty(); ++i)
        chords.push_back (std::make_shared<harvex::Chord> (*set[(size_t) i % set.size()]));
    row.setChords (chords);
    if (missing.empty() && (row.getContainer().getChordItems().size() != 64 || row.getScrollRange() <= 0))
        missing = "the row does not hold 64 tiles to scroll";

    const auto area = editor->getLocalArea (&row.getViewport(), row.getViewport().getLocalBounds());
    juce::Image frame (juce::Image::ARGB, 1000, 700, true, juce::SoftwareImageType());
    int x = 0;
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        x = (x + 20) % juce::jmax (1, row.getScrollRange());
        row.getViewport().setViewPosition (x, 0);
        juce::Graphics g (frame);
        g.reduceClipRegion (area);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (frame.getPixelAt (area.getCentreX(), area.getCentreY()));
    }

    const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    instance.closeEditor (editor);
    if (! missing.empty())
        state.SkipWithError (missing.c_str());
    state.counters["frame_ms"] = ms / (double) juce::jmax<benchmark::IterationCount> (1, state.iterations());
    state.counters["budget_ms"] = 2.0;
    state.counters["row_width_px"] = area.getWidth();
}
BENCHMARK (BM_BrowserRowOf64TilesScrollFrameInEditorWithoutHostWindow)->Unit (benchmark::kMillisecond);
