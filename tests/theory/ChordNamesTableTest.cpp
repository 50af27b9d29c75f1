#include "data/SharedMusicDatabase.h"
#include "support/AllocationCounter.h"
#include "theory/ChordAnalysis.h"

#include <gtest/gtest.h>

#include <vector>

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

// Every set of one to six pitch classes, closed above middle C; the sets of three to six again
// over their second pitch class an octave down, and again with the bass doubled on top.
std::vector<Pitches> pitchSets()
{
    std::vector<Pitches> sets;

    for (int bits = 1; bits < 4096; ++bits)
    {
        Pitches classes;
        for (int c = 0; c < 12; ++c)
            if ((bits >> c) & 1)
                classes.push_back (c);

        if (classes.size() > 6)
            continue;

        Pitches closed;
        for (const auto c : classes)
            closed.push_back (60 + c);
        sets.push_back (closed);

        if (classes.size() < 3)
            continue;

        Pitches open{48 + classes[1]};
        for (const auto c : classes)
            if (c != classes[1])
                open.push_back (60 + c);
        sets.push_back (open);

        auto doubled = closed;
        doubled.push_back (72 + classes[0]);
        sets.push_back (doubled);
    }

    return sets;
}

juce::String textOf (const Pitches& pitches)
{
    juce::StringArray list;
    for (const auto p : pitches)
        list.add (juce::String (p));
    return list.joinIntoString (" ");
}

// One line per set: the pitches, the chord's name, its type's name and the pitches it sounds
// ("=" for the set's own).
juce::String describe (const Pitches& pitches)
{
    const auto chord = analyseChordFromPitches (pitches);
    if (chord == nullptr)
        return textOf (pitches) + "|||";

    const auto sounding = chord->getPitches (true);
    return textOf (pitches) + "|" + chord->getChordName() + "|" +
           (chord->getType() != nullptr ? chord->getType()->name : juce::String()) + "|" +
           (sounding == pitches ? juce::String ("=") : textOf (sounding));
}

juce::File tableFile()
{
    return juce::File (HARVEX_SOURCE_DIR).getChildFile ("tests/fixtures/theory/chord-names.txt");
}
} // namespace

class ChordNamesTable : public ::testing::Test
{
protected:
    MusicDatabaseHolder database;
};

// The table holds what the analysis named these sets before its lookups were keyed by integers;
// names, types and sounding pitches must stay as they were.
TEST_F (ChordNamesTable, EveryPitchSetKeepsItsNameTypeAndPitches)
{
    juce::StringArray expected;
    expected.addLines (tableFile().loadFileAsString());
    expected.removeEmptyStrings();
    const auto sets = pitchSets();
    ASSERT_EQ ((size_t) expected.size(), sets.size()) << tableFile().getFullPathName();

    int mismatches = 0;
    for (size_t i = 0; i < sets.size(); ++i)
    {
        const auto line = describe (sets[i]);
        if (line != expected[(int) i] && ++mismatches <= 20)
            ADD_FAILURE() << "was " << expected[(int) i] << ", is " << line;
    }
    EXPECT_EQ (mismatches, 0);
}

// The search names nothing and allocates nothing; the name it leads to is the chord's.
TEST_F (ChordNamesTable, TheSearchAllocatesNothingAndItsNameIsTheChordsName)
{
    const auto sets = pitchSets();
    std::vector<ChordShape> shapes (sets.size());

    std::size_t allocations = 0;
    {
        const test::ScopedAllocationCounter counter;
        for (size_t i = 0; i < sets.size(); ++i)
            analyseChordShapeFromPitches (sets[i], shapes[i]);
        allocations = counter.getCount();
    }
    EXPECT_EQ (allocations, 0u);

    for (size_t i = 0; i < sets.size(); ++i)
    {
        EXPECT_EQ (getAnalysedChordName (shapes[i], sets[i]), analyseChordFromPitches (sets[i])->getChordName())
            << textOf (sets[i]);

        // The search that fills the caller's notes finds the same.
        std::vector<NotePtr> notes;
        ChordShape withNotes;
        analyseChordShapeFromPitches (sets[i], notes, withNotes);
        EXPECT_EQ (withNotes.kind, shapes[i].kind) << textOf (sets[i]);
        EXPECT_EQ (withNotes.catalogueChord, shapes[i].catalogueChord) << textOf (sets[i]);
        EXPECT_EQ (withNotes.triad, shapes[i].triad) << textOf (sets[i]);
        EXPECT_EQ (withNotes.extensionBits, shapes[i].extensionBits) << textOf (sets[i]);
    }
}
