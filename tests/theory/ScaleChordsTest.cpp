/*
 * Tests the chords a scale can build from its own notes: stacked thirds, diatonic chords, chords
 * on a given note and variations that share notes with a chord. Scales and chords are looked up by
 * name, so a database must be alive throughout. Stacking works through the numerals, which matters
 * for scales with fewer than seven notes, and the tables show which steps drop out. The chords on
 * a note are made at the first request and kept by the scale, and the last test starts that first
 * request from two threads at once.
 */
#include "theory/MusicDatabase.h"
#include "data/SharedMusicDatabase.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include "support/TheoryText.h"

#include <atomic>
#include <thread>

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

using harvex::test::noteNames;

class ScaleChordsTest : public ::testing::Test
{
protected:
    ScalePtr scale (const char* name)
    {
        auto s = getScaleByName (name);
        EXPECT_NE (s, nullptr) << name;
        return s;
    }

    static NotePtr note (const char* name) { return getNoteByName (name); }

    MusicDatabaseHolder database;
};
} // namespace

TEST_F (ScaleChordsTest, StackedThirdsSkipMissingNumeralsButUseUpTheirStep)
{
    struct Row
    {
        const char* scale;
        const char* degree;
        int shape, octave;
        const char* notes;
        Pitches pitches;
    };

    // The shape is the number of notes asked for, and fewer come back when a numeral is missing.
    // From D in the pentatonic scale the steps are II, IV and VI; IV is absent, which leaves D and
    // A. Each pitch lies above the one before, so the D over B at 71 is 74. A note outside the
    // scale gives an empty stack.
    const Row rows[] = {
        {"C Major scale", "E", 4, 3, "E G B D", {64, 67, 71, 74}},
        {"C Major scale", "B", 3, 3, "B D F", {71, 74, 77}},
        {"C Major scale", "C", 5, 2, "C E G B D", {48, 52, 55, 59, 62}},
        {"C Major Pentatonic scale", "C", 4, 3, "C E G", {60, 64, 67}},
        {"C Major Pentatonic scale", "D", 3, 3, "D A", {62, 69}},
        {"A Minor scale", "C", 3, 3, "C E G", {60, 64, 67}},
        {"C Major scale", "C#/Db", 3, 3, "", {}},
    };

    for (const auto& row : rows)
    {
        const auto stacked = scale (row.scale)->stackThirdsOnDegree (note (row.degree), row.shape, row.octave);
        EXPECT_EQ (noteNames (stacked.notes), row.notes) << row.scale << " " << row.degree;
        EXPECT_EQ (stacked.pitches, row.pitches) << row.scale << " " << row.degree;
    }
}

TEST_F (ScaleChordsTest, DiatonicChords)
{
    struct Row
    {
        const char* scale;
        int shape; // 0: getDiatonicTriads
        std::vector<std::pair<const char*, Pitches>> chords;
    };

    // Degrees with an incomplete stack yield no chord. In C major pentatonic only C and A have all
    // three notes, and with four only A does, as A C E G. In A minor with shape 3, C major would
    // start at 60, below the A at 69, so it moves to 72, 76 and 79.
    const Row rows[] = {
        {"C Major scale",
         0,
         {{"C maj", {60, 64, 67}},
          {"D min", {62, 65, 69}},
          {"E min", {64, 67, 71}},
          {"F maj", {65, 69, 72}},
          {"G maj", {67, 71, 74}},
          {"A min", {69, 72, 76}},
          {"B dim", {71, 74, 77}}}},
        // Chords rooted below A move up an octave, so that they all lie above the chord on A.
        {"A Minor scale",
         3,
         {{"A min", {69, 72, 76}},
          {"B dim", {71, 74, 77}},
          {"C maj", {72, 76, 79}},
          {"D min", {74, 77, 81}},
          {"E min", {76, 79, 83}},
          {"F maj", {77, 81, 84}},
          {"G maj", {79, 83, 86}}}},
        // Triads on A minor's degrees stay where they were stacked.
        {"A Minor scale", 0, {{"A min", {69, 72, 76}}, {"B dim", {71, 74, 77}}, {"C maj", {60, 64, 67}}}},
        {"C Major Pentatonic scale", 3, {{"C maj", {60, 64, 67}}, {"A min", {69, 72, 76}}}},
        {"C Major Pentatonic scale", 4, {{"A min7", {69, 72, 76, 79}}}},
        {"C Major scale", 4, {{"C maj7", {60, 64, 67, 71}}, {"D min7", {62, 65, 69, 72}}}},
    };

    for (const auto& row : rows)
    {
        const auto s = scale (row.scale);
        const auto chords = row.shape == 0 ? s->getDiatonicTriads (3) : s->getDiatonicChords (row.shape, 3);
        const auto label = juce::String (row.scale) + " shape " + juce::String (row.shape);

        // The list is complete only for these triads and for the pentatonic rows, so the exact
        // count is checked for them alone. Other rows may name just the first few chords.
        if (row.shape == 0 && juce::String (row.scale) == "C Major scale")
        {
            EXPECT_EQ (chords.size(), 7u) << label;
        }

        if (juce::String (row.scale) == "C Major Pentatonic scale")
        {
            EXPECT_EQ (chords.size(), row.chords.size()) << label;
        }

        // This has to stop the test, because the loop below indexes chords by the length of the
        // row.
        ASSERT_GE (chords.size(), row.chords.size()) << label;

        for (size_t i = 0; i < row.chords.size(); ++i)
        {
            EXPECT_EQ (chords[i]->getChordName(), row.chords[i].first) << label << " " << i;
            EXPECT_EQ (chords[i]->getPitches (true), row.chords[i].second) << label << " " << i;
        }
    }
}

TEST_F (ScaleChordsTest, ContainsChordNeedsEveryDistinctNote)
{
    const auto cMajor = scale ("C Major scale");

    EXPECT_TRUE (cMajor->containsChord (getChordByName ("C", "maj")));
    // G 7 consists of G, B, D and F, which are all in C major, whereas D major fails on its F#.
    EXPECT_TRUE (cMajor->containsChord (getChordByName ("G", "7")));
    EXPECT_FALSE (cMajor->containsChord (getChordByName ("D", "maj")));
    // A null chord and the rest chord count as not contained, rather than passing because no note
    // speaks against them.
    EXPECT_FALSE (cMajor->containsChord (nullptr));
    EXPECT_FALSE (cMajor->containsChord (getRestChord()));
}

TEST_F (ScaleChordsTest, ChordsOnNoteAreBuiltOnceAndLieInTheScale)
{
    const auto cMajor = scale ("C Major scale");
    const auto first = cMajor->getChordsOnNote (note ("C"));
    const auto second = cMajor->getChordsOnNote (note ("C"));

    ASSERT_FALSE (first.empty());
    // The elements are pointers, so equality means the second call returned the same chord
    // objects, not newly built equal ones.
    EXPECT_EQ (first, second);

    for (const auto& c : first)
    {
        EXPECT_EQ (c->getRoot(), note ("C"));
        EXPECT_TRUE (cMajor->containsChord (c));
    }

    // The scale's own copies, not the catalogue's chords.
    for (const auto& catalogue : getChordsOnRootNote (note ("C")))
        EXPECT_EQ (std::find (first.begin(), first.end(), catalogue), first.end());

    // A note outside the scale and a null note both give an empty list.
    EXPECT_TRUE (cMajor->getChordsOnNote (note ("C#/Db")).empty());
    EXPECT_TRUE (cMajor->getChordsOnNote (nullptr).empty());
}

TEST_F (ScaleChordsTest, VariationsShareNotesOnTheRelatedDegrees)
{
    const auto cMajor = scale ("C Major scale");
    const auto cMaj = getChordByName ("C", "maj");
    const auto variations = cMajor->getChordVariations (cMaj);
    const auto shared = distinctNotesOf (cMaj);

    ASSERT_FALSE (variations.empty());

    // These two flags check the order as well as the presence of both degrees. Once a chord on A
    // has been seen, a later one on E fails the test, so the check must come before the flags are
    // updated.
    bool seenE = false, seenA = false;

    for (const auto& v : variations)
    {
        const auto root = v->getRoot()->name;
        EXPECT_TRUE (root == "E" || root == "A") << v->getChordName();
        EXPECT_FALSE (seenA && root == "E") << "chords on III come before those on VI";
        seenE = seenE || root == "E";
        seenA = seenA || root == "A";

        int count = 0;

        // Counts the distinct notes in common with C major. E minor, for example, shares E and G,
        // which just meets the minimum of two.
        for (const auto& n : distinctNotesOf (v))
            count += std::find (shared.begin(), shared.end(), n) != shared.end() ? 1 : 0;

        EXPECT_GE (count, 2) << v->getChordName();
    }

    EXPECT_TRUE (seenE && seenA);

    // Most shared notes first within one degree.
    const auto onVI = cMajor->getChordsOnNumeralSharingNotes (cMaj, "VI");

    // Each chord is compared with the one before it and must not rank higher. Ties are allowed, so
    // chords that share equally many notes may stand in either order.
    for (size_t i = 1; i < onVI.size(); ++i)
        EXPECT_FALSE (moreSharedNotes (shared, onVI[i], onVI[i - 1]));

    // A chord whose root is not in the scale has no degree to relate to, and "VIII" is not a
    // numeral the scale knows. Both give an empty list.
    EXPECT_TRUE (cMajor->getChordVariations (getChordByName ("C#/Db", "maj")).empty());
    EXPECT_TRUE (cMajor->getChordsOnNumeralSharingNotes (cMaj, "VIII").empty());
}

TEST_F (ScaleChordsTest, FourNoteChordsKeepOnlyChordsSharingThreeNotes)
{
    const auto cMajor = scale ("C Major scale");
    const auto cMaj7 = getChordByName ("C", "maj7");
    const auto shared = distinctNotesOf (cMaj7);
    ASSERT_EQ (shared.size(), 4u);

    // With four notes to share, the minimum rises from two to three. On III, E minor qualifies
    // because its E, G and B all occur in C E G B.
    const auto onIII = cMajor->getChordsOnNumeralSharingNotes (cMaj7, "III");
    ASSERT_FALSE (onIII.empty());

    for (const auto& c : onIII)
    {
        int count = 0;

        for (const auto& n : distinctNotesOf (c))
            count += std::find (shared.begin(), shared.end(), n) != shared.end() ? 1 : 0;

        EXPECT_GE (count, 3) << c->getChordName();
    }
}

// Run under ThreadSanitizer as well: the chords on each note are filled on first use, and two
// threads may be first at once.
TEST (TsanScaleChords, TwoThreadsFillTheChordsOnNotesAtOnce)
{
    // This test has no fixture, so it holds the database itself. Being declared first, the holder
    // is destroyed last, after the scales and chords made in the rounds.
    MusicDatabaseHolder database;
    const auto type = getScaleTypeByName ("Major scale");
    ASSERT_NE (type, nullptr);

    for (int round = 0; round < 4; ++round)
    {
        // A new scale is needed in each round, because its chords are filled only once and a used
        // scale would leave nothing to race for.
        const auto fresh = std::make_shared<Scale> (getNoteByName ("D"), type);
        // Serves as a starting gate: each thread adds one and then waits until both have arrived,
        // so that their first requests fall as close together as possible.
        std::atomic<int> go{0};
        // Each thread writes only to its own list, so the lists need no lock and any race reported
        // comes from the scale.
        std::vector<ChordPtr> seen[2];

        auto worker = [&] (int index)
        {
            ++go;

            while (go.load() < 2)
                std::this_thread::yield();

            for (const auto& n : fresh->getNotes())
                for (auto& c : fresh->getChordsOnNote (n))
                    seen[index].push_back (std::move (c));
        };

        std::thread a (worker, 0), b (worker, 1);
        // Both threads must be finished before the lists are read, and joining also makes their
        // writes visible here.
        a.join();
        b.join();

        ASSERT_FALSE (seen[0].empty());
        // Equal pointers in equal order show that both threads received the same chords, so
        // neither kept a set of its own from a second fill.
        EXPECT_EQ (seen[0], seen[1]);
    }
}
