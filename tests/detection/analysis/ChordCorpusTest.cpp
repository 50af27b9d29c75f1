#include "detection/ChordCorpus.h"
#include "data/SharedMusicDatabase.h"

#include <gtest/gtest.h>

using namespace harvex;
using namespace harvex::testing;

// A fixed slice of the rendered corpus (generated progressions on the three soundfonts and plain
// waveforms, and a real piece, from both sets), through the live pipeline as the plug-in drives it.
// The development set is printed beside the held-out set, whose figures are asserted.
TEST (ChordCorpusTest, TheLiveLabelsNameTheHeldOutSliceOfTheCorpus)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MusicDatabaseHolder database;
    const auto folder = juce::File (HARVEX_BINARY_DIR).getChildFile ("test-corpus/slice");

    juce::String output;
    const auto rendered = corpus::render (folder, output, corpus::Kind::slice);
    if (rendered == 2)
        GTEST_SKIP() << output;
    ASSERT_EQ (rendered, 0) << output;

    std::map<juce::String, corpus::Scores> scores;
    juce::String perFile;
    for (const auto* set : {"dev", "held"})
        corpus::scoreCorpus (folder, perFile, true, set, &scores[set]);
    std::cout << perFile << "development set:\n"
              << corpus::describe (scores["dev"]) << "held-out set:\n"
              << corpus::describe (scores["held"]);

    auto& held = scores["held"];
    const auto& all = held["all"];
    // What the slice's held-out half scores today (0.942, 0.825 and 0.097 s), a little below.
    ASSERT_GE (all.midpoints, 100);
    EXPECT_GE (all.atMidpoints(), 0.92);
    EXPECT_GE (all.overTime(), 0.82);
    EXPECT_LE (all.medianLatency(), 0.2);
    // Its processor time is the corpus benchmark's to measure: a sanitizer build takes five times as long.
    EXPECT_LT (all.triadsNamedAsSevenths(), 0.15) << all.triadsNamedAsSevenths();
}

// The benchmark's held-aside files must be the ones tools/corpus/train_chords.py left out of fitting,
// or settings chosen on them were chosen on fitted files. The folds listed are what the script gives
// these names; each name is aside in exactly one fold. A fold out of range counts as the nearest one,
// and one that is no number as the first.
TEST (ChordCorpusTest, TheFilesHeldAsideFromFittingAreTheFittingScriptsForEveryFold)
{
    struct Case
    {
        const char* name;
        std::uint32_t fold;
    };
    const Case cases[] = {
        {"g10002-organ-fluid", 0}, {"g10001-epiano-musescore", 1}, {"g10000-pad-timgm", 2},
        {"abc-baymrebin-63", 2},   {"g012-pad-fluid", 3},          {"clean-maj-0-0-0", 4},
    };
    const auto previous = juce::SystemStats::getEnvironmentVariable ("HARVEX_CORPUS_FOLD", {});
    for (const auto* fold : {"0", "1", "2", "3", "4", "9", "x"})
    {
        ::setenv ("HARVEX_CORPUS_FOLD", fold, 1);
        const juce::String given (fold);
        const auto expected = given == "9" ? 4u : given == "x" ? 0u : (std::uint32_t) given.getIntValue();
        EXPECT_EQ (corpus::asideFold(), expected) << fold;
        for (const auto& c : cases)
            EXPECT_EQ (corpus::isHeldAsideFromFitting (c.name), c.fold == expected) << c.name << " in fold " << fold;
    }
    if (previous.isEmpty())
        ::unsetenv ("HARVEX_CORPUS_FOLD");
    else
        ::setenv ("HARVEX_CORPUS_FOLD", previous.toRawUTF8(), 1);
}
