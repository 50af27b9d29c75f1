#include "core/HarmonyEngine.h"
#include "core/state/HarvexState.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <thread>

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

juce::String namesOf (const std::vector<ChordPtr>& chords)
{
    juce::StringArray names;

    for (const auto& c : chords)
        names.add (c != nullptr ? c->getName (false) : "null");

    return names.joinIntoString (", ");
}

juce::String namesOf (const std::vector<HarmonyEngine::Path>& paths)
{
    juce::StringArray texts;

    for (const auto& p : paths)
        texts.add (namesOf (p));

    return texts.joinIntoString ("; ");
}

/** The progression's selected tab, as the engine reads it. */
struct TabOfChords : HarmonyEngine::ProgressionSource
{
    bool isSelectedTabEmpty() override { return chords.empty(); }

    std::vector<ChordPtr> getSelectedTabChords() override
    {
        ++reads;
        return chords;
    }

    std::vector<ChordPtr> chords;
    int reads = 0;
};

class HarmonyEngineTest : public ::testing::Test
{
protected:
    HarmonyEngineTest()
    {
        // The explorer's octave is 3 in every example; the state's default is 2.
        state.scaleExplorerState.playbackOctave = 3;
    }

    static ScalePtr scale (const char* name)
    {
        auto s = getScaleByName (name);
        EXPECT_NE (s, nullptr) << name;
        return s;
    }

    static ChordPtr chord (const char* name)
    {
        auto c = getSharedChordByName (name);
        EXPECT_NE (c, nullptr) << name;
        return c;
    }

    MusicDatabaseHolder database;
    HarvexState state;
    ScalePtr selected;
    TabOfChords tab;
    HarmonyEngine engine{state, [this] { return selected; }, &tab};
};
} // namespace

//==============================================================================
TEST_F (HarmonyEngineTest, CurrentScaleIsTheSelectionElseTheProgressionElseCMajor)
{
    EXPECT_EQ (engine.getCurrentScale(), scale ("C Major scale"));
    EXPECT_EQ (tab.reads, 0);

    tab.chords = {chord ("A min"), chord ("D min"), chord ("E maj")};
    const auto analysed = engine.getCurrentScale();
    ASSERT_NE (analysed, nullptr);
    EXPECT_EQ (analysed->getName(), "A Harmonic Minor scale");
    EXPECT_EQ (tab.reads, 1);

    selected = scale ("F Lydian mode");
    EXPECT_EQ (engine.getCurrentScale(), selected);
    EXPECT_EQ (tab.reads, 1);
}

TEST_F (HarmonyEngineTest, CurrentScaleIsAnalysedAtMostEveryTwoSeconds)
{
    juce::uint32 clock = 0xffffff00u; // the counter wraps inside the first window
    engine.setMillisecondCounter ([&clock] { return clock; });

    tab.chords = {chord ("C maj"), chord ("F maj"), chord ("G maj")};
    const auto first = engine.getCurrentScale();
    ASSERT_EQ (first, scale ("C Major scale"));

    tab.chords = {chord ("A maj"), chord ("E maj"), chord ("D maj")};
    clock += 1999;
    EXPECT_EQ (engine.getCurrentScale(), first);
    EXPECT_EQ (tab.reads, 1);

    clock += 1;
    EXPECT_EQ (engine.getCurrentScale(), scale ("A Major scale"));
    EXPECT_EQ (tab.reads, 2);

    // An empty tab is never analysed and gives C Major, even with a fresh cached scale.
    tab.chords.clear();
    EXPECT_EQ (engine.getCurrentScale(), scale ("C Major scale"));
}

TEST_F (HarmonyEngineTest, CurrentAndDestinationScaleChordsFollowTheState)
{
    state.modulationState.triadNum = 4;
    EXPECT_EQ (namesOf (engine.getCurrentScaleChords()), "C maj7, D min7, E min7, F maj7, G 7, A min7, B min7(b5)");

    EXPECT_TRUE (engine.getDestinationScaleChords().empty()) << "no destination";

    // A lies 9 above C, so the destination is built an octave lower: within a tritone of C.
    state.modulationState.triadNum = 3;
    state.modulationState.destinationScaleId = scale ("A Minor scale")->getScaleId();
    const auto chords = engine.getDestinationScaleChords();
    ASSERT_EQ (chords.size(), 7u);
    EXPECT_EQ (namesOf (chords), "A min, B dim, C maj, D min, E min, F maj, G maj");
    EXPECT_EQ (chords[0]->getPitches (true), (Pitches{57, 60, 64}));
    EXPECT_EQ (chords[2]->getPitches (true), (Pitches{60, 64, 67}));

    // F# at the tritone stays at the same octave.
    state.modulationState.destinationScaleId = scale ("F#/Gb Major scale")->getScaleId();
    EXPECT_EQ (engine.getDestinationScaleChords().front()->getPitches (true), (Pitches{66, 70, 73}));
}

// A state listener hears a change before the engine's own callbacks copy it; what it asks the
// engine then already follows the change.
TEST_F (HarmonyEngineTest, AListenerOfTheChangeGetsTheNewDestinationAndPathway)
{
    struct Asker : HarvexState::PropertyListener
    {
        std::function<void()> ask;
        void propertyChanged (const juce::Identifier&) override { ask(); }
    };

    const auto from = scale ("C Major scale"), to = scale ("A Minor scale");
    juce::String heard;
    Asker asker;
    asker.ask = [&] { heard = namesOf (engine.getDestinationScaleChords()); };
    state.addPropertyListener (&asker, state.modulationState.destinationScaleId);
    state.modulationState.destinationScaleId = to->getScaleId();
    state.removePropertyListener (&asker, state.modulationState.destinationScaleId);
    EXPECT_EQ (heard, "A min, B dim, C maj, D min, E min, F maj, G maj");

    asker.ask = [&] { heard = namesOf (engine.getNextModulationPath (from, to, 3)); };
    state.addPropertyListener (&asker, state.modulationState.suggestionNum);
    state.modulationState.suggestionNum = 1;
    state.removePropertyListener (&asker, state.modulationState.suggestionNum);
    EXPECT_EQ (heard, namesOf (engine.getModulationPaths (from, to, 3)[1]));

    asker.ask = [&] { heard = namesOf (engine.getCurrentScaleChords()).upToFirstOccurrenceOf (",", false, false); };
    state.addPropertyListener (&asker, state.modulationState.triadNum);
    state.modulationState.triadNum = 4;
    state.removePropertyListener (&asker, state.modulationState.triadNum);
    EXPECT_EQ (heard, "C maj7");
}

//==============================================================================
TEST_F (HarmonyEngineTest, PathwaysForEachKindOfPair)
{
    struct Row
    {
        const char* to;
        size_t numPaths;
        const char* paths; // the first paths, as many as given
    };

    const Row rows[] = {
        // All seven triads in common: the six minor full-overlap templates.
        {"A Minor scale", 6,
         "A min, D min, B dim, E min; A min, F maj, D min, E min; A min, B dim, D min, G maj; "
         "A min, D min, F maj, G maj; A min, D min, E min, D min; A min, F maj, G maj, D min"},
        // Four pivots, none the V of G: every ordering reversed, then D maj.
        {"G Major scale", 24, "A min, G maj, E min, C maj, D maj; G maj, A min, E min, C maj, D maj"},
        {"D Major scale", 2, "G maj, E min, A maj; E min, G maj, A maj"},
        // No pivot: by the distance of the roots on the circle of fifths and the two types.
        {"A Major scale", 2, "E min, A maj, D maj, E 7; E min, A maj, B maj, E 7"},
        {"C Minor scale", 2, "A min, G#/Ab maj, A#/Bb maj, G min; G#/Ab maj, D#/Eb maj, F min, G min7"},
        {"F#/Gb Major scale", 1, "D maj, B maj, G#/Ab min, C#/Db 7"},
        {"E Major scale", 2, "F maj, C maj, A maj, B maj; C maj, E maj, A maj, B maj"},
        {"B Major scale", 1, "A min, D maj, E maj, F#/Gb maj"},
        {"C Major scale", 2, "F maj, E min, F maj, G maj; A min, C maj, D min, G maj"},
    };

    const auto from = scale ("C Major scale");

    for (const auto& row : rows)
    {
        const auto paths = engine.getModulationPaths (from, scale (row.to), 3);
        EXPECT_EQ (paths.size(), row.numPaths) << row.to;

        const auto expected = juce::StringArray::fromTokens (row.paths, ";", {});
        const std::vector<HarmonyEngine::Path> firstPaths (
            paths.begin(), paths.begin() + (std::ptrdiff_t) std::min ((size_t) expected.size(), paths.size()));
        EXPECT_EQ (namesOf (firstPaths), juce::String (row.paths)) << row.to;
    }
}

TEST_F (HarmonyEngineTest, PathwayChordsLieWithinATritoneOfTheSourceRoot)
{
    // A Major's triads start an octave lower; those rooted on D and E go back up one.
    const auto toA = engine.getModulationPaths (scale ("C Major scale"), scale ("A Major scale"), 3);
    ASSERT_EQ (toA.front().size(), 4u);
    EXPECT_EQ (toA.front()[0]->getPitches (true), (Pitches{64, 67, 71}));
    EXPECT_EQ (toA.front()[1]->getPitches (true), (Pitches{57, 61, 64}));
    EXPECT_EQ (toA.front()[2]->getPitches (true), (Pitches{62, 66, 69}));
    EXPECT_EQ (toA.front()[3]->getPitches (true), (Pitches{64, 68, 71, 74}));

    // The tritone goes up: F# at the same octave, C# above it.
    const auto toFSharp = engine.getModulationPaths (scale ("C Major scale"), scale ("F#/Gb Major scale"), 3);
    ASSERT_EQ (toFSharp.front().size(), 4u);
    EXPECT_EQ (toFSharp.front()[0]->getPitches (true), (Pitches{62, 66, 69}));
    EXPECT_EQ (toFSharp.front()[1]->getPitches (true), (Pitches{71, 75, 78}));
    EXPECT_EQ (toFSharp.front()[3]->getPitches (true), (Pitches{73, 77, 80, 83}));
}

TEST_F (HarmonyEngineTest, PairsWithoutPathwayGiveOneEmptyPath)
{
    struct Row
    {
        const char* from;
        const char* to;
    };

    const Row rows[] = {
        {"C Major scale", "C Phrygian b4 scale"},      // one pivot
        {"C Major scale", "C Phrygian mode"},          // no pivot, a type without templates
        {"C Major scale", "D Dorian mode"},            // every triad shared, a destination without templates
        {"C Major Pentatonic scale", "C Minor scale"}, // no pivot, a source without templates
    };

    for (const auto& row : rows)
    {
        const auto paths = engine.getModulationPaths (scale (row.from), scale (row.to), 3);
        ASSERT_EQ (paths.size(), 1u) << row.to;
        EXPECT_TRUE (paths.front().empty()) << row.to;
        EXPECT_FALSE (engine.hasModulationPaths (scale (row.from), scale (row.to), 3)) << row.to;
    }

    EXPECT_TRUE (engine.hasModulationPaths (scale ("C Major scale"), scale ("G Major scale"), 3));
}

TEST_F (HarmonyEngineTest, MissingScaleGivesNoPathsAndLeavesTheSuggestion)
{
    state.modulationState.suggestionNum = 7;
    const auto c = scale ("C Major scale");

    EXPECT_TRUE (engine.getModulationPaths (c, nullptr, 3).empty());
    EXPECT_TRUE (engine.getModulationPaths (nullptr, c, 3).empty());
    EXPECT_TRUE (engine.getNextModulationPath (c, nullptr, 3).empty());
    EXPECT_FALSE (engine.hasModulationPaths (nullptr, c, 3));
    EXPECT_TRUE (engine.getPivotChords (nullptr, c).empty());
    EXPECT_EQ (state.modulationState.suggestionNum.get(), 7);
}

TEST_F (HarmonyEngineTest, SuggestionNumberStepsThroughThePathsAndIsStoredInRange)
{
    // A Minor to A Major: no pivot, same root, types differ: three paths.
    const auto from = scale ("A Minor scale");
    const auto to = scale ("A Major scale");
    const auto paths = engine.getModulationPaths (from, to, 3);
    ASSERT_EQ (paths.size(), 3u);

    struct Row
    {
        int stored;
        size_t index;
    };

    // -1 widened to 64 bits and read unsigned is 2^64 - 1, a multiple of 3.
    for (const auto& row : {Row{5, 2}, Row{1, 1}, Row{3, 0}, Row{-1, 0}})
    {
        state.modulationState.suggestionNum = row.stored;
        EXPECT_EQ (engine.getNextModulationPath (from, to, 3), paths[row.index]) << row.stored;
        EXPECT_EQ (state.modulationState.suggestionNum.get(), (int) row.index) << row.stored;
    }

    // 2^64 - 1 leaves 3 over six paths.
    state.modulationState.suggestionNum = -1;
    const auto toMinor = engine.getModulationPaths (scale ("C Major scale"), scale ("A Minor scale"), 3);
    EXPECT_EQ (engine.getNextModulationPath (scale ("C Major scale"), scale ("A Minor scale"), 3), toMinor[3]);
    EXPECT_EQ (state.modulationState.suggestionNum.get(), 3);
}

TEST_F (HarmonyEngineTest, OffTheMessageThreadThePathIsReadButTheStateIsNotWritten)
{
    const auto from = scale ("A Minor scale");
    const auto to = scale ("A Major scale");
    const auto paths = engine.getModulationPaths (from, to, 3);
    state.modulationState.suggestionNum = 5;

    HarmonyEngine::Path path;
    bool has = false;
    std::thread audio (
        [&]
        {
            path = engine.getNextModulationPath (from, to, 3);
            has = engine.hasModulationPaths (from, to, 3);
        });
    audio.join();

    EXPECT_EQ (path, paths[2]);
    EXPECT_TRUE (has);
    EXPECT_EQ (state.modulationState.suggestionNum.get(), 5);

    // The answer is cached: the message thread reads it without normalising again.
    EXPECT_TRUE (engine.hasModulationPaths (from, to, 3));
    EXPECT_EQ (state.modulationState.suggestionNum.get(), 5);

    // A first answer on the message thread normalises the number.
    EXPECT_TRUE (engine.hasModulationPaths (scale ("C Major scale"), scale ("C Minor scale"), 3));
    EXPECT_EQ (state.modulationState.suggestionNum.get(), 1);
}

TEST_F (HarmonyEngineTest, PathsAreCachedPerPairAndOctave)
{
    const auto from = scale ("C Major scale");
    const auto to = scale ("D Major scale");
    const auto first = engine.getModulationPaths (from, to, 3);
    const auto again = engine.getModulationPaths (from, to, 3);
    ASSERT_EQ (first.size(), 2u);
    EXPECT_EQ (first, again) << "the same chord objects";

    // Another octave builds a new entry: the anchor moves, the pivots stay at the explorer's octave.
    const auto higher = engine.getModulationPaths (from, to, 4);
    ASSERT_EQ (higher.size(), 2u);
    EXPECT_NE (higher[0][2], first[0][2]);
    EXPECT_EQ (higher[0][2]->getPitches (true), (Pitches{81, 85, 88}));
    EXPECT_EQ (higher[0][0]->getPitches (true), first[0][0]->getPitches (true));

    EXPECT_EQ (HarmonyEngine::makePathKey (*from, *scale ("A Minor scale"), 3), "C Major scale,A Minor scale,3");
}

//==============================================================================
TEST_F (HarmonyEngineTest, MediantsLieAThirdAboveAndBelowTheRoot)
{
    const auto ofC = engine.getMediants (chord ("C maj"), 3);
    EXPECT_EQ (namesOf (ofC), "G#/Ab min, G#/Ab maj, A min, A maj, D#/Eb min, D#/Eb maj, E min, E maj");

    for (const auto& c : ofC)
        EXPECT_EQ (c->getOctave(), 3);

    EXPECT_EQ (ofC[0]->getPitches (true), (Pitches{68, 71, 75}));

    // A's mediants are rooted on 5, 6, 0 and 1, all below 9, so they move up an octave.
    const auto ofA = engine.getMediants (chord ("A maj"), 3);
    EXPECT_EQ (namesOf (ofA), "F min, F maj, F#/Gb min, F#/Gb maj, C min, C maj, C#/Db min, C#/Db maj");

    for (const auto& c : ofA)
        EXPECT_EQ (c->getOctave(), 4);

    EXPECT_EQ (engine.getMediants (chord ("C maj"), 3), ofC) << "cached: the same objects";

    const auto atTwo = engine.getMediants (chord ("C maj"), 2);
    ASSERT_EQ (atTwo.size(), 8u);
    EXPECT_NE (atTwo[0], ofC[0]);
    EXPECT_EQ (atTwo[0]->getPitches (true), (Pitches{56, 59, 63}));

    EXPECT_TRUE (engine.getMediants (nullptr, 3).empty());
}

TEST_F (HarmonyEngineTest, SecondaryChordsOfCMajor)
{
    const auto c = scale ("C Major scale");
    const auto sevenths = engine.getSecondaryScaleSeventhChords (c, 3);
    EXPECT_EQ (namesOf (sevenths), "G 7, A 7, B 7, C 7, D 7, E 7, F#/Gb 7");

    const auto seconds = engine.getSecondaryScaleChords (c, 3, 3);
    EXPECT_EQ (namesOf (seconds), "D min, E min, F#/Gb min, G min, A min, B min, C#/Db min");
}

TEST_F (HarmonyEngineTest, SecondaryChordsOfNotesBelowTheRootMoveUpOnceMore)
{
    // For the notes C..G of A Minor, below A, the chord goes up on top of its own scale's move.
    const auto a = scale ("A Minor scale");
    const auto seconds = engine.getSecondaryScaleChords (a, 3, 3);
    ASSERT_EQ (seconds.size(), 7u);
    EXPECT_EQ (namesOf (seconds), "B dim, C#/Db dim, D dim, E dim, F#/Gb dim, G dim, A dim");

    // A: B dim inside A Minor at octave 3; B: C# in B Minor lies below B and is moved by that scale.
    EXPECT_EQ (seconds[0]->getOctave(), 3);
    EXPECT_EQ (seconds[1]->getOctave(), 4);
    // C: D dim of C Minor at octave 3, then up one for C below A.
    EXPECT_EQ (seconds[2]->getOctave(), 4);
    EXPECT_EQ (seconds[2]->getPitches (true), (Pitches{74, 77, 80}));
}

TEST_F (HarmonyEngineTest, SecondaryChordsSkipNotesWhoseScaleHasNoChordThere)
{
    // The pentatonic types give only two triads, so nothing sits at the V position.
    const auto pentatonic = scale ("C Major Pentatonic scale");
    EXPECT_TRUE (engine.getSecondaryScaleSeventhChords (pentatonic, 3).empty());
    EXPECT_EQ (engine.getSecondaryScaleChords (pentatonic, 3, 3).size(), 5u);
    EXPECT_TRUE (engine.getSecondaryScaleChords (nullptr, 3, 3).empty());
}

TEST_F (HarmonyEngineTest, ModalInterchangeListsTheScalesOwnModeFirst)
{
    const auto rowsOf = [this] (const char* name, int shape)
    {
        juce::StringArray firsts;

        for (const auto& row : engine.getModalInterchangeChords (scale (name), shape))
            firsts.add (row.empty() ? "none" : namesOf (row));

        return firsts;
    };

    const auto dorian = rowsOf ("D Dorian mode", 3);
    ASSERT_EQ (dorian.size(), 7);
    EXPECT_EQ (dorian[0], "D min, E min, F maj, G maj, A min, B dim, C maj");
    EXPECT_EQ (dorian[1], "D min, D#/Eb maj, F maj, G min, A dim, A#/Bb maj, C min");
    EXPECT_EQ (dorian[4], "D min, E dim, F maj, G min, A min, A#/Bb maj, C maj");
    EXPECT_EQ (dorian[6], "D maj, E min, F#/Gb min, G maj, A maj, B min, C#/Db dim");

    const auto major = rowsOf ("C Major scale", 3);
    ASSERT_EQ (major.size(), 7);
    EXPECT_EQ (major[0], "C maj, D min, E min, F maj, G maj, A min, B dim");
    EXPECT_EQ (major[5], "C min, D dim, D#/Eb maj, F min, G min, G#/Ab maj, A#/Bb maj");

    EXPECT_TRUE (engine.getModalInterchangeChords (nullptr, 3).empty());
}

//==============================================================================
TEST_F (HarmonyEngineTest, ProgressionMovesIntoAnotherScaleKeepingRests)
{
    const auto rest = getRestChord();
    tab.chords = {chord ("C maj"), rest, chord ("G 7")};

    const auto moved = engine.remapProgressionToScale (scale ("C Major scale"), scale ("A Minor scale"));
    ASSERT_EQ (moved.size(), 3u);
    ASSERT_NE (moved[0], nullptr);
    EXPECT_EQ (moved[0]->getName (false), "A min");
    EXPECT_EQ (moved[0]->getPitches (true), (Pitches{57, 60, 64}));
    EXPECT_EQ (moved[1], rest) << "the same rest object";
    ASSERT_NE (moved[2], nullptr);
    EXPECT_EQ (moved[2]->getName (false), "E min7");

    // Velocities pair with the moved pitches by position: E and Eb merge, the last velocity goes.
    auto merging = makeChordFromPitches ({63, 64, 67});
    merging->setVelocities ({0.1f, 0.2f, 0.3f});
    tab.chords = {merging};
    const auto merged = engine.remapProgressionToScale (scale ("C Major scale"), scale ("C Minor scale"));
    ASSERT_EQ (merged.size(), 1u);
    ASSERT_NE (merged[0], nullptr);
    EXPECT_EQ (merged[0]->getPitches (true), (Pitches{63, 67}));
    ASSERT_EQ (merged[0]->getVelocities().size(), 2u);
    EXPECT_FLOAT_EQ (merged[0]->getVelocities()[0], 0.1f);
    EXPECT_FLOAT_EQ (merged[0]->getVelocities()[1], 0.2f);

    // F (IV) and B (VII) have no note in the pentatonic scale: one distinct pitch is left, no chord.
    tab.chords = {makeChordFromPitches ({65, 71, 72})};
    const auto dropped = engine.remapProgressionToScale (scale ("C Major scale"), scale ("C Major Pentatonic scale"));
    ASSERT_EQ (dropped.size(), 1u);
    EXPECT_EQ (dropped[0], nullptr);
}

//==============================================================================
// Every list of the explorer is written as a musician writes it wherever it is shown, here with
// no scale at hand: in the scale it is part of, or as its relation names it.
TEST_F (HarmonyEngineTest, ExplorerChordsAreWrittenInTheirScaleOrByTheirRelation)
{
    const auto written = [] (const std::vector<ChordPtr>& chords)
    {
        juce::StringArray names;
        for (const auto& c : chords)
            names.add (c != nullptr ? c->getNameInScale (nullptr, false) : "null");
        return names.joinIntoString (", ");
    };

    const auto rows = engine.getModalInterchangeChords (scale ("D Major scale"), 3);
    ASSERT_EQ (rows.size(), 7u);
    EXPECT_EQ (written (rows[2]), "D min, Eb maj, F maj, G min, A dim, Bb maj, C min") << "D Phrygian";
    EXPECT_EQ (written (rows[6]), "D dim, Eb maj, F min, G min, Ab maj, Bb maj, C min") << "D Locrian";

    state.modulationState.destinationScaleId = scale ("D#/Eb Major scale")->getScaleId();
    EXPECT_EQ (written (engine.getDestinationScaleChords()), "Eb maj, F min, G min, Ab maj, Bb maj, C min, D dim");
    state.modulationState.destinationScaleId = scale ("A Major scale")->getScaleId();
    EXPECT_EQ (written (engine.getDestinationScaleChords()), "A maj, B min, C# min, D maj, E maj, F# min, G# dim");

    // Mediants a third from their source, as the current scale writes the source.
    selected = scale ("F Major scale");
    EXPECT_EQ (written (engine.getMediants (chord ("F maj"), 3)),
               "Db min, Db maj, D min, D maj, Ab min, Ab maj, A min, A maj");
    selected = scale ("D Major scale");
    EXPECT_EQ (written (engine.getMediants (chord ("D maj"), 3)),
               "Bb min, Bb maj, B min, B maj, F min, F maj, F# min, F# maj");
    // The same chord written otherwise is another cache entry.
    const auto lastMediant = [&]
    { return written (engine.getMediants (chord ("C#/Db maj"), 3)).fromLastOccurrenceOf (", ", false, false); };
    selected = scale ("C#/Db Major scale");
    EXPECT_EQ (written (engine.getMediants (chord ("C#/Db maj"), 3)).upToFirstOccurrenceOf (",", false, false), "A min")
        << "Bbb reads A";
    EXPECT_EQ (lastMediant(), "F maj");
    selected = scale ("E Major scale");
    EXPECT_EQ (lastMediant(), "E# maj") << "C#'s major third";

    // Secondary chords are written in the scale of their own note.
    EXPECT_EQ (written (engine.getSecondaryScaleSeventhChords (scale ("D Major scale"), 3)),
               "A 7, B 7, C# 7, D 7, E 7, F# 7, G# 7");

    // The progression moved into a scale is written in it.
    tab.chords = {chord ("C maj"), chord ("E min")};
    EXPECT_EQ (written (engine.remapProgressionToScale (scale ("C Major scale"), scale ("C Minor scale"))),
               "C min, Eb maj");
}
