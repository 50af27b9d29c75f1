/*
 * Tests the three sources of chord suggestions: the pressed keys, a key of the circle of fifths,
 * and a typed search. Each returns a list of chords whose type names, roots, note counts and
 * octaves are compared with expected tables. The chord catalogue is shared between these
 * functions, so one test also checks that changing the octave of a result reaches neither the
 * catalogue nor another list.
 */
#include "ui/builder/ChordSuggestions.h"

#include "data/SharedMusicDatabase.h"
#include "theory/ChordAnalysis.h"

#include <gtest/gtest.h>

#include <set>

namespace harvex::test
{
namespace
{
    class ChordSuggestionsTest : public testing::Test
    {
    protected:
        // Not passed to any call; as a member it is built before each test body and lives until
        // the test has ended.
        MusicDatabaseHolder database;

        static juce::StringArray typeNames (const std::vector<ChordPtr>& chords)
        {
            juce::StringArray names;
            for (const auto& c : chords)
                names.add (c->getType()->name);
            return names;
        }

        // Collects roots as pitch classes from 0 to 11. The set drops repeats, so comparing it
        // finds both a missing root and an unexpected one.
        static std::set<int> rootsOf (const std::vector<ChordPtr>& chords)
        {
            std::set<int> roots;
            for (const auto& c : chords)
                roots.insert (c->getRoot()->pitchClass);
            return roots;
        }

        static int sizeOf (const ChordPtr& c) { return (int) c->getChordNotes().size(); }

        // The catalogue's chord count on pitch class 0, used as the number of types on other roots
        // too.
        static size_t typeCount() { return getChordsOnRootNote (getNoteForPitchClass (0)).size(); }
    };

    TEST_F (ChordSuggestionsTest, KeysGiveAdmittedTypesOnTheRootCloseToTheirCount)
    {
        struct Row
        {
            std::vector<int> keys;
            int smallest, largest;
            // Follows from the lowest key as key / 12 - 2: key 62 gives 5 - 2 = 3 and key 48 gives
            // 4 - 2 = 2.
            int octave;
        };
        // Without a working chord the lowest key is the root: one key offers up to three notes,
        // three distinct keys three to five, six distinct keys six or seven, eight none at all.
        const Row rows[] = {{{62}, 1, 3, 3},
                            {{48, 52, 55}, 3, 5, 2},
                            {{60, 62, 64, 65, 67, 69}, 6, 7, 3},
                            {{60, 62, 64, 65, 67, 69, 71, 72, 73}, 0, 0, 3}};

        for (const auto& row : rows)
        {
            const auto chords = suggestChordsFromNotes (row.keys, nullptr);
            // Works because the lowest key is listed first in every row; 62 % 12 = 2, which is D.
            const auto root = row.keys.front() % 12;

            // A largest size of 0 marks the row that must give nothing. It has nine keys but eight
            // distinct notes, since 72 repeats the C of 60.
            if (row.largest == 0)
            {
                EXPECT_TRUE (chords.empty()) << row.keys.size() << " keys";
                continue;
            }

            ASSERT_FALSE (chords.empty()) << row.keys.size() << " keys";
            for (const auto& c : chords)
            {
                EXPECT_GE (sizeOf (c), row.smallest) << c->getChordName();
                EXPECT_LE (sizeOf (c), row.largest) << c->getChordName();
                EXPECT_EQ (c->getRoot()->pitchClass, root) << c->getChordName();
                EXPECT_TRUE (makeSuggestionTypeNames().contains (c->getType()->name)) << c->getChordName();
                EXPECT_EQ (c->getOctave(), row.octave) << c->getChordName();
            }

            // Equal sizes may follow each other; only a step down in size fails.
            for (size_t i = 1; i < chords.size(); ++i)
                EXPECT_LE (sizeOf (chords[i - 1]), sizeOf (chords[i])) << "smaller chords first";
        }

        EXPECT_TRUE (suggestChordsFromNotes ({}, nullptr).empty());
        // Compares the whole list, so for a single key both the choice of types and their order
        // are fixed.
        EXPECT_EQ (typeNames (suggestChordsFromNotes ({62}, nullptr)),
                   juce::StringArray ({"maj", "min", "sus2", "sus4"}));
    }

    TEST_F (ChordSuggestionsTest, TheWorkingChordsOwnTypeIsLeftOutButAnAdHocTypeDropsNothing)
    {
        const std::vector<int> keys{60, 64, 67};
        const auto named = analyseChordFromPitches (keys);
        ASSERT_NE (named, nullptr);
        ASSERT_EQ (named->getType()->name, "maj");

        // With the working chord passed in, its own type "maj" disappears while other types on the
        // same root remain.
        const auto withNamed = typeNames (suggestChordsFromNotes (keys, named));
        EXPECT_FALSE (withNamed.contains ("maj"));
        for (const auto* name : {"min", "sus2", "sus4", "maj7", "min7", "6", "7", "maj9", "min9"})
            EXPECT_TRUE (withNamed.contains (name)) << name;
        EXPECT_FALSE (withNamed.contains ("dim"));
        EXPECT_FALSE (withNamed.contains ("maj13")) << "seven notes are beyond three keys' reach";

        // The same three keys as above, but built without analysis, so the type is flagged as
        // unidentified. No catalogue type is then excluded and "maj" comes back.
        const auto adHoc = makeChordFromPitches (keys);
        ASSERT_TRUE (adHoc->getType()->isUnidentified);
        EXPECT_TRUE (typeNames (suggestChordsFromNotes (keys, adHoc)).contains ("maj"));

        // The rest chord has no root among the catalogue's notes.
        EXPECT_TRUE (suggestChordsFromNotes (keys, getRestChord()).empty());
    }

    // Rows move the octave of what they show: every row holds chords of its own, so a slot's
    // chord, another row's chord and the catalogue stay where they were.
    TEST_F (ChordSuggestionsTest, EveryRowHoldsCopiesSoAnOctaveChangeReachesNoOtherChord)
    {
        const auto& catalogue = getChordsOnRootNote (getNoteForPitchClass (0));
        // Octaves are noted before any suggestion is made, so the comparison further down shows
        // whether a call altered the shared chords.
        std::vector<int> catalogueOctaves;
        for (const auto& c : catalogue)
            catalogueOctaves.push_back (c->getOctave());

        // All three calls reach chords on C, in octaves 1, 4 and 5, so shared objects would
        // overwrite each other's octave. Key 84 gives 84 / 12 - 2 = 5.
        const auto searched = searchChordsByName ("C maj", 1);
        const auto circled = suggestChordsForKey (0, false, 4);
        const auto suggested = suggestChordsFromNotes ({84}, nullptr);
        ASSERT_FALSE (searched.empty());
        ASSERT_FALSE (circled.empty());
        ASSERT_FALSE (suggested.empty());

        const auto slotChord = searched.front();
        EXPECT_EQ (slotChord->getOctave(), 1);
        // The lowest pitch of a C chord in octave 1 is (1 + 2) * 12 = 36.
        EXPECT_EQ (slotChord->getPitches (true).front(), 36);

        for (const auto& c : circled)
            EXPECT_NE (c, slotChord);
        for (const auto& c : suggested)
            EXPECT_EQ (c->getOctave(), 5);

        for (size_t i = 0; i < catalogue.size(); ++i)
            EXPECT_EQ (catalogue[i]->getOctave(), catalogueOctaves[i]) << catalogue[i]->getChordName();
        // Compares addresses, not contents: a search result may equal a catalogue chord but must
        // be a separate object.
        for (const auto& c : searched)
            for (const auto& shared : catalogue)
                EXPECT_NE (c.get(), shared.get());
    }

    TEST_F (ChordSuggestionsTest, AKeyOfTheCircleOffersEveryTypeOfItsModeInCatalogueOrder)
    {
        const auto major = suggestChordsForKey (2, false, 3);
        const auto minor = suggestChordsForKey (2, true, 3);

        // Together the two modes make up the whole catalogue of one root. With the isMinor checks
        // below, no type is missing or listed under both modes.
        EXPECT_EQ (major.size() + minor.size(), typeCount());
        EXPECT_EQ (rootsOf (major), std::set<int> ({2}));
        EXPECT_EQ (rootsOf (minor), std::set<int> ({2}));
        for (const auto& c : major)
            EXPECT_FALSE (c->getType()->isMinor) << c->getChordName();
        for (const auto& c : minor)
            EXPECT_TRUE (c->getType()->isMinor) << c->getChordName();

        EXPECT_EQ (major.front()->getType()->name, "maj");
        EXPECT_EQ (minor.front()->getType()->name, "min");
        // D minor in octave 3 starts at (3 + 2) * 12 + 2 = 62.
        EXPECT_EQ (minor.front()->getPitches (true), (std::vector<int>{62, 65, 69}));
        // A negative key gives an empty list.
        EXPECT_TRUE (suggestChordsForKey (-1, false, 3).empty());
    }

    TEST_F (ChordSuggestionsTest, SearchReadsARootAndTheStartOfATypeName)
    {
        const auto all = typeCount();

        struct Row
        {
            const char* text;
            std::set<int> roots;
            size_t count; // 0: not checked
            std::vector<const char*> present, absent;
        };
        const auto everyRoot = std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        // A bare root lists every type, and letter case does not matter. Only the text before the
        // first comma counts, so "C min7, G# sus4,..." stays on C. Without a root all twelve are
        // searched. Accidentals are resolved to pitch classes: E# is 4 + 1 = 5, and Cb wraps from
        // 0 to 11.
        const Row rows[] = {
            {"C", {0}, all, {"maj", "min", "dim"}, {}},
            {"c maj", {0}, 0, {"maj", "maj7", "maj9", "maj7(sus2)"}, {"min", "7"}},
            {"C min7, G# sus4,...", {0}, 0, {"min", "min7"}, {"maj", "sus4"}},
            {"maj7", everyRoot, 0, {"maj7", "maj", "maj7(sus2)"}, {"maj9", "min7"}},
            {"dim", everyRoot, 0, {"dim", "dim7", "dim9"}, {"maj", "min"}},
            {"E#maj", {5}, 0, {"maj", "maj7"}, {"min"}},
            {"Cb", {11}, all, {}, {}},
            {"Db", {1}, all, {}, {}},
            {"C#", {1}, all, {}, {}},
        };

        for (const auto& row : rows)
        {
            const auto found = searchChordsByName (row.text, 3);
            const auto names = typeNames (found);
            EXPECT_EQ (rootsOf (found), row.roots) << row.text;

            // The exact count is compared only for rows that consist of a root alone.
            if (row.count != 0)
            {
                EXPECT_EQ (found.size(), row.count) << row.text;
            }
            for (const auto* name : row.present)
                EXPECT_TRUE (names.contains (name)) << row.text << ": " << name;
            for (const auto* name : row.absent)
                EXPECT_FALSE (names.contains (name)) << row.text << ": " << name;
            for (const auto& c : found)
                EXPECT_EQ (c->getOctave(), 3) << row.text;
        }

        // "maj7" reads the same type list on every root.
        const auto maj7 = searchChordsByName ("maj7", 3);
        // Twelve roots with the same types each give a total that divides by 12.
        EXPECT_EQ (maj7.size() % 12, 0u);

        // A letter that names no root, a leading space and a type that no name starts with each
        // give an empty list instead of falling back to every chord.
        for (const auto* nothing : {"", "H7", " C", "Cxyz"})
            EXPECT_TRUE (searchChordsByName (nothing, 3).empty()) << "'" << nothing << "'";
    }
} // namespace
} // namespace harvex::test
