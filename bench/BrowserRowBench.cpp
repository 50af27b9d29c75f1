#include "core/HarvexAudioProcessor.h"
#include "ui/browser/ChordItemRows.h"
#include "ui/shell/kit/HarvexLookAndFeel.h"

#include <benchmark/benchmark.h>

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
