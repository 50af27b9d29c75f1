#include "detection/ChordCorpus.h"
#include "data/SharedMusicDatabase.h"

#include <gtest/gtest.h>

using namespace harvex;
using namespace harvex::testing;

// Rendered chords of real instruments, through the live pipeline as the plug-in drives it.
TEST (ChordCorpusTest, TheLiveLabelsNameRenderedChordsOfPianoGuitarAndStrings)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MusicDatabaseHolder database;
    const auto folder = juce::File (HARVEX_BINARY_DIR).getChildFile ("test-corpus/chords");

    juce::String output;
    const auto rendered = corpus::render (folder, output);
    if (rendered == 2)
        GTEST_SKIP() << output;
    ASSERT_EQ (rendered, 0) << output;

    juce::String perFile;
    const auto score = corpus::scoreCorpus (folder, perFile, true);
    std::cout << perFile << "overall: over time " << 100.0 * score.overTime() << " %, at midpoints "
              << 100.0 * score.atMidpoints() << " %, triads named as sevenths " << 100.0 * score.triadsNamedAsSevenths()
              << " %, median latency " << score.medianLatency() << " s\n";

    ASSERT_GE (score.midpoints, 10 * 8 * 3);
    EXPECT_GE (score.atMidpoints(), 0.80);
    EXPECT_GE (score.overTime(), 0.75); // the target; the rendered corpus scores 76.1 %
    EXPECT_LT (score.triadsNamedAsSevenths(), 0.05);
}
