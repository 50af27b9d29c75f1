#include "theory/ChordAnalysis.h"
#include "support/AllocationCounter.h"
#include "data/SharedMusicDatabase.h"
#include "theory/ChordIdentification.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

juce::String intervalsToText (const Pitches& pitches)
{
    juce::StringArray list;

    for (const auto p : pitches)
        list.add (juce::String (p));

    return list.joinIntoString (" ");
}

class ChordAnalysisTest : public ::testing::Test
{
protected:
    MusicDatabaseHolder database;
};
} // namespace

TEST_F (ChordAnalysisTest, NamesEveryPitchSet)
{
    struct Row
    {
        Pitches pitches;
        const char* root;
        const char* type;
        bool catalogue;
    };

    const Row rows[] = {
        {{60}, "C", "unison", false},
        {{60, 62}, "C", "maj second", false},
        {{60, 74}, "C", "maj second", false},
        {{60, 61}, "C", "min second", false},
        {{60, 72}, "C", "octave", false},
        {{60, 84}, "C", "octave", false},
        {{60, 60}, "C", "unison", false},
        // The catalogue knows a two-tone chord of C and E.
        {{60, 64}, "C", "maj(no5)", true},
        {{48, 60, 72}, "C", "octave", false},
        {{60, 62, 72}, "C", "maj second", false},
        {{60, 64, 67}, "C", "maj", true},
        // 61 and 66 are taken out first: C E G stands on the bass.
        {{60, 61, 64, 66, 67}, "C", "maj  b9 #11", false},
        {{60, 61, 62, 63}, "C", "?", false},
        // Without 61 and 62 the notes make A min over C, rooted elsewhere: no reading.
        {{60, 61, 62, 64, 69}, "C", "?", false},
        {{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71}, "C", "maj  b7 7 b9 9 #9 11 #11 b13 13", false},
    };

    for (const auto& r : rows)
    {
        const auto c = analyseChordFromPitches (r.pitches);
        ASSERT_NE (c, nullptr);
        ASSERT_NE (c->getRoot(), nullptr);
        ASSERT_NE (c->getType(), nullptr);
        EXPECT_EQ (c->getRoot()->name, r.root) << r.type;
        EXPECT_EQ (c->getType()->name, r.type);
        EXPECT_EQ (c->getType()->id != ChordType::adHocId, r.catalogue) << r.type;

        auto sorted = r.pitches;
        std::sort (sorted.begin(), sorted.end());
        EXPECT_EQ (c->getPitches (true), sorted) << r.type;
    }

    EXPECT_EQ (analyseChordFromPitches ({}), nullptr);
    EXPECT_EQ (analyseChord ({}, {}, {}), nullptr);
}

TEST_F (ChordAnalysisTest, NamedFallbackKeepsTheConstructorsName)
{
    const auto c = analyseChordFromPitches ({60, 61, 64, 66, 67});
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getVoicing()->kind, "named");
    EXPECT_EQ (c->getVoicing()->intervals, (Pitches{0, 1, 4, 6, 7}));
    EXPECT_EQ (c->getOctave(), 3);
    EXPECT_EQ (c->getChordName(), "C ?");
    EXPECT_EQ (c->getName (false), "C maj  b9 #11");
    EXPECT_EQ (c->getType()->formula.joinIntoString (" "), "1 3 b5 5 b9");

    // Every fallback is the chord the constructor makes of a "named" voicing above 60, with only
    // its type replaced (the unidentified one kept as it is).
    const Pitches sets[] = {
        {60}, {60, 62}, {60, 72}, {48, 60, 72}, {60, 62, 72}, {60, 61, 62, 63}, {60, 61, 64, 66, 67}};

    for (const auto& pitches : sets)
    {
        Pitches intervals;

        for (const auto p : pitches)
            intervals.push_back (p - 60);

        const Chord made (std::make_shared<const Voicing> (intervals, "named", 0, 0));
        const auto analysed = analyseChordFromPitches (pitches);
        const auto what = intervalsToText (pitches);
        ASSERT_NE (analysed, nullptr) << what;

        EXPECT_EQ (analysed->getRoot(), made.getRoot()) << what;
        EXPECT_EQ (analysed->getProperties(), made.getProperties()) << what;
        EXPECT_EQ (analysed->getChordNotes(), made.getChordNotes()) << what;
        EXPECT_EQ (analysed->getVoicingNotes(), made.getVoicingNotes()) << what;
        EXPECT_EQ (analysed->getIntervals(), made.getIntervals()) << what;
        EXPECT_EQ (analysed->getVoicing()->intervals, made.getVoicing()->intervals) << what;
        EXPECT_EQ (analysed->getPitches (true), made.getPitches (true)) << what;
        EXPECT_EQ (analysed->getVelocities(), made.getVelocities()) << what;
        EXPECT_EQ (analysed->getOctave(), made.getOctave()) << what;

        if (made.getType()->name == "?" && analysed->getType()->name == "?")
        {
            EXPECT_EQ (analysed->getType()->formula, made.getType()->formula) << what;
        }
    }

    // A catalogue chord keeps the octave of its first pitch.
    const auto low = analyseChordFromPitches ({40, 47, 55, 64});
    ASSERT_NE (low, nullptr);
    EXPECT_EQ (low->getChordName(), "E min");
    EXPECT_EQ (low->getOctave(), 1);
    EXPECT_EQ (low->getPitches (true), (Pitches{40, 47, 55, 64}));
}

TEST_F (ChordAnalysisTest, NotesAndBassComeFromThePitches)
{
    // Only the given notes and bass decide the catalogue reading: C E G with the bass E is C maj.
    const auto c = analyseChord ({getNoteByName ("E"), getNoteByName ("G"), getNoteByName ("C")}, getNoteByName ("E"),
                                 {64, 67, 72});
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getName (true), "C maj / E");

    // Notes that are not the pitches' own take the constructor's way to the same fallback.
    const auto partial = analyseChord ({getNoteByName ("C")}, getNoteByName ("C"), {60, 61, 62, 63});
    ASSERT_NE (partial, nullptr);
    EXPECT_EQ (partial->getName (false), "C ?");
    EXPECT_EQ (partial->getPitches (true), (Pitches{60, 61, 62, 63}));

    // Pitches outside MIDI name no sound but do no harm.
    EXPECT_NE (analyseChordFromPitches ({-3, 140, 200}), nullptr);

    const auto a = analyseChordFromPitches ({64, 67, 72, 76});
    ASSERT_NE (a, nullptr);
    EXPECT_EQ (a->getName (true), "C maj / E");
    EXPECT_EQ (a->getPitches (true), (Pitches{64, 67, 72, 76}));
}

// Every major, minor and diminished triad and every major seventh on all roots in every
// inversion is named by its root and quality, with the bass where it is inverted. The other
// sevenths are too in root position; inverted, the choice goes to the reading whose root is
// nearest the bass (A min7 over C reads as C maj add 13), which is then checked: the textbook
// chord is among the readings and the chosen root is no farther from the bass.
TEST_F (ChordAnalysisTest, TextbookChordsOnEveryRootInEveryInversion)
{
    struct Quality
    {
        const char* type;
        bool textbookInEveryInversion;
    };

    const Quality qualities[] = {
        {"maj", true}, {"min", true},   {"dim", true},       {"maj7", true},
        {"7", false},  {"min7", false}, {"min7(b5)", false}, {"min maj7", false},
    };

    int checked = 0;

    for (const auto& q : qualities)
    {
        const auto type = getChordTypeByName (q.type);
        ASSERT_NE (type, nullptr) << q.type;
        const auto tones = (int) type->semitones.size();

        for (const auto& root : allNotes())
        {
            for (int inversion = 0; inversion < tones; ++inversion)
            {
                const Chord textbook (root, type, 3, inversion);
                const auto pitches = textbook.getPitches (true);
                const auto what = textbook.getName (true);

                const auto analysed = analyseChordFromPitches (pitches);
                ASSERT_NE (analysed, nullptr) << what;
                EXPECT_EQ (analysed->getPitches (true), pitches) << what;
                EXPECT_NE (analysed->getType()->id, ChordType::adHocId) << what;
                ++checked;

                if (inversion == 0 || q.textbookInEveryInversion)
                {
                    EXPECT_EQ (analysed->getName (true), what);
                    EXPECT_EQ (analysed->getType(), type) << what;
                    EXPECT_EQ (analysed->getRoot(), root) << what;
                    continue;
                }

                const auto bass = pitches.front() % 12;
                const auto readings = identifyChordType (PlayableItem::getNotes (textbook));
                EXPECT_TRUE (std::any_of (readings.begin(), readings.end(),
                                          [&] (const ChordPtr& c)
                                          { return c->getChordName() == textbook.getChordName(); }))
                    << what;
                EXPECT_LE (std::abs (analysed->getRoot()->pitchClass - bass), std::abs (root->pitchClass - bass))
                    << what << " read as " << analysed->getName (true);
            }
        }
    }

    EXPECT_EQ (checked, 12 * (3 * 3 + 5 * 4));
}

namespace
{
/** What building a chord equal to the given one costs: its voicing, the chord with its note
    lists, note map and name, and an ad hoc type when it has one. */
size_t allocationsOfAnEqualChord (const Chord& chord, const Pitches& pitches)
{
    test::ScopedAllocationCounter counter;
    const auto& v = *chord.getVoicing();
    auto voicing = std::make_shared<const Voicing> (v.intervals, v.kind, v.relativePitch, v.transposition);
    auto copy = std::make_shared<Chord> (chord.getRoot(), ChordTypePtr(), chord.getChordNotes(),
                                         chord.getVoicingNotes(), voicing, voicing->intervals, chord.getOctave(), 0, 0);
    copy->setProperty (Chord::chordNameProperty(), chord.getChordName());

    if (chord.getType()->id == ChordType::adHocId)
        copy->setType (std::make_shared<const ChordType> (chord.getType()->name, pitches, 0));

    return counter.getCount();
}

const Pitches allocationCases[] = {
    {60, 64, 67},                                     // a catalogue triad
    {60, 64, 67, 70},                                 // a catalogue seventh, found on several roots
    {52, 60, 67, 71},                                 // an inversion
    {60, 61, 64, 66, 67},                             // a triad with extensions
    {60},                                             // unison
    {60, 62},                                         // an interval
    {48, 60, 72},                                     // octaves
    {60, 61, 62, 63},                                 // no triad on the bass: "?"
    {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71}, // every pitch class
};
} // namespace

TEST_F (ChordAnalysisTest, AllocatesLittleBeyondItsResult)
{
    // The analysis runs on the audio thread: its search builds no chords and no texts, so a call
    // costs its result and at most two more allocations (the note list that
    // analyseChordFromPitches passes on, and a type name that it composes). Checked for the
    // sets that the catalogue, an interval or the octave names.
    for (const auto& pitches : {allocationCases[0], allocationCases[1], allocationCases[2], allocationCases[4],
                                allocationCases[5], allocationCases[6]})
    {
        analyseChordFromPitches (pitches); // fills whatever the first call caches

        size_t count = 0;
        ChordPtr chord;

        {
            test::ScopedAllocationCounter counter;
            chord = analyseChordFromPitches (pitches);
            count = counter.getCount();
        }

        ASSERT_NE (chord, nullptr) << intervalsToText (pitches);
        EXPECT_LE (count, allocationsOfAnEqualChord (*chord, pitches) + 2) << intervalsToText (pitches);
    }
}

TEST_F (ChordAnalysisTest, TheShapeSearchAllocatesNothingAndBuildsTheSameChord)
{
    // The audio thread asks only what the pitches are; the chord object comes later, from the shape.
    std::vector<NotePtr> notes;
    notes.reserve (12);

    for (const auto& pitches : allocationCases)
    {
        ChordShape shape;
        ASSERT_TRUE (analyseChordShapeFromPitches (pitches, notes, shape)); // fills whatever the first call caches

        size_t count = 0;

        {
            test::ScopedAllocationCounter counter;
            analyseChordShapeFromPitches (pitches, notes, shape);
            count = counter.getCount();
        }

        EXPECT_EQ (count, 0u) << intervalsToText (pitches);
        EXPECT_NE (shape.kind, ChordShape::Kind::none);

        const auto made = makeAnalysedChord (shape, notes, notes.front(), pitches);
        const auto analysed = analyseChordFromPitches (pitches);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getName (true), analysed->getName (true)) << intervalsToText (pitches);
        EXPECT_EQ (made->getType()->name, analysed->getType()->name) << intervalsToText (pitches);
        EXPECT_EQ (made->getPitches (true), analysed->getPitches (true)) << intervalsToText (pitches);
    }

    ChordShape empty;
    EXPECT_FALSE (analyseChordShapeFromPitches ({}, notes, empty));
    EXPECT_EQ (empty.kind, ChordShape::Kind::none);
    EXPECT_EQ (makeAnalysedChord (empty, notes, {}, {}), nullptr);
}

TEST_F (ChordAnalysisTest, CatalogueChordsAreThoseThatNamingFromNotesGives)
{
    // analyseChord finds the catalogue chord without copying candidates; it must be the one that
    // the general naming path chooses, voiced the same way.
    for (const auto& pitches : allocationCases)
    {
        std::vector<NotePtr> notes;

        for (const auto p : pitches)
            if (std::find (notes.begin(), notes.end(), noteSlotForPitchClass (p % 12)) == notes.end())
                notes.push_back (noteSlotForPitchClass (p % 12));

        const auto named = nameChordFromNotes (notes, notes.front(), pitches.front(), pitches);
        const auto analysed = analyseChord (notes, notes.front(), pitches);
        ASSERT_NE (analysed, nullptr);

        if (named == nullptr)
        {
            EXPECT_EQ (analysed->getType()->id, ChordType::adHocId) << intervalsToText (pitches);
            continue;
        }

        const auto text = intervalsToText (pitches);
        EXPECT_EQ (analysed->getRoot(), named->getRoot()) << text;
        EXPECT_EQ (analysed->getType(), named->getType()) << text;
        EXPECT_EQ (analysed->getChordNotes(), named->getChordNotes()) << text;
        EXPECT_EQ (analysed->getVoicingNotes(), named->getVoicingNotes()) << text;
        EXPECT_EQ (analysed->getIntervals(), named->getIntervals()) << text;
        EXPECT_EQ (analysed->getOctave(), named->getOctave()) << text;
        EXPECT_EQ (analysed->getVoicing()->kind, named->getVoicing()->kind) << text;
        EXPECT_EQ (analysed->getVoicing()->relativePitch, named->getVoicing()->relativePitch) << text;
        EXPECT_EQ (analysed->getPitches (true), named->getPitches (true)) << text;
        EXPECT_EQ (analysed->getVelocities(), named->getVelocities()) << text;
        EXPECT_EQ (analysed->getProperties(), named->getProperties()) << text;
    }
}
