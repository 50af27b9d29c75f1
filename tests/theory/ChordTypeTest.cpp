/*
 * Pins down the chord type catalogue and how a chord type works out its own fields. The fixture
 * tests hold a database, because lookups by name and id read its tables; the plain tests build
 * chord types straight from pitches or formula tokens and hold none. Expected values follow one
 * chain: formula tokens give semitones, and semitones give variants, first by leaving out optional
 * tones and then by folding tones above the octave down by 12. Variant lists are compared in
 * order, so a change in the order of generation fails here too.
 */
#include "theory/MusicDatabase.h"
#include "data/SharedMusicDatabase.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
using Shapes = std::vector<std::vector<int>>;

juce::String joined (const juce::StringArray& tokens)
{
    return tokens.joinIntoString (" ");
}

class ChordTypeCatalogue : public ::testing::Test
{
protected:
    // A failed lookup is recorded as a test failure and the shared rest type is returned, so the
    // caller can go on reading fields without a null dereference. Each call replaces held, but
    // catalogue entries stay alive through the fixture's database.
    const ChordType& type (const juce::String& name)
    {
        held = getChordTypeByName (name);
        EXPECT_NE (held, nullptr) << name;
        return held != nullptr ? *held : *restChordType();
    }

    // Members are built in this order and destroyed in reverse, so the tables exist before any
    // lookup and held lets go of its type before the database goes.
    MusicDatabaseHolder database;
    ChordTypePtr held;
};
} // namespace

TEST_F (ChordTypeCatalogue, LoadsEveryTypeInDocumentOrder)
{
    // Stops the test on a wrong count, since the lines below index into the list. The two keyed
    // tables must have the same size: a name or id used twice would leave one of them smaller.
    ASSERT_EQ (MusicDatabase::get().chordTypes.size(), 254u);
    EXPECT_EQ (MusicDatabase::get().chordTypesByName.size(), 254u);
    EXPECT_EQ (MusicDatabase::get().chordTypesById.size(), 254u);
    EXPECT_EQ (MusicDatabase::get().chordTypes.front()->name, "maj");
    EXPECT_EQ (MusicDatabase::get().chordTypes[1]->name, "min");
    EXPECT_EQ (MusicDatabase::get().chordTypes.back()->name, "6(sus2) b5 b9 11");

    int minor = 0;

    for (size_t i = 0; i < MusicDatabase::get().chordTypes.size(); ++i)
    {
        // The id is the position in the list, which is what lets ids run from 0 to 253 without
        // gaps.
        ASSERT_EQ (MusicDatabase::get().chordTypes[i]->id, (int) i);
        ASSERT_EQ (getChordTypeById ((int) i), MusicDatabase::get().chordTypes[i]);
        ASSERT_EQ (MusicDatabase::get().chordTypes[i]->semitones, MusicDatabase::get().chordTypes[i]->getSemitones());
        // The full, unfolded shape comes first among the variants, so front() can stand for the
        // chord as written.
        ASSERT_EQ (MusicDatabase::get().chordTypes[i]->variants.front(), MusicDatabase::get().chordTypes[i]->semitones);
        minor += MusicDatabase::get().chordTypes[i]->isMinor ? 1 : 0;
    }

    EXPECT_EQ (minor, 82);
    // 254 is one past the last id. Ids outside the range and names in the wrong case give null,
    // not a nearest match.
    EXPECT_EQ (getChordTypeById (254), nullptr);
    EXPECT_EQ (getChordTypeById (-1), nullptr);
    EXPECT_EQ (getChordTypeByName ("Maj"), nullptr);
}

TEST_F (ChordTypeCatalogue, FieldsOfTellingEntries)
{
    const auto& maj7 = type ("maj7");
    EXPECT_EQ (joined (maj7.formula), "1 3 5 7");
    EXPECT_EQ (maj7.superscript, "M7");
    EXPECT_FALSE (maj7.isMinor);
    EXPECT_FALSE (maj7.isUnidentified);
    EXPECT_TRUE (maj7.subscript.isEmpty());

    const auto& m = type ("min7 b9");
    EXPECT_EQ (m.superscript, "m7 b9");
    EXPECT_TRUE (m.isMinor);

    EXPECT_EQ (type ("9").semitones, (std::vector<int>{0, 4, 7, 10, 14}));
    // Tokens above the octave keep their height: #9 is 14 + 1 = 15 and 13 is 9 + 12 = 21, while b5
    // is 7 - 1 = 6.
    EXPECT_EQ (type ("maj7(b5) #9 13").semitones, (std::vector<int>{0, 4, 6, 11, 15, 21}));
}

TEST_F (ChordTypeCatalogue, VariantsFromOptionalTonesThenOctaveFolding)
{
    // For "9", leaving out the fifth turns {0, 4, 7, 10, 14} into {0, 4, 10, 14}; folding 14 to 2
    // then adds a sorted copy of both, four shapes in all. For "maj13", 4 shapes gain 2 by folding
    // the 9, 3 by folding the 11 and 9 by folding the 13, which makes 18.
    const std::pair<const char*, Shapes> rows[] = {
        {"maj", {{0, 4, 7}}},
        {"maj7", {{0, 4, 7, 11}, {0, 4, 11}}},
        {"9", {{0, 4, 7, 10, 14}, {0, 4, 10, 14}, {0, 2, 4, 7, 10}, {0, 2, 4, 10}}},
        {"6 9", {{0, 4, 7, 9, 14}, {0, 2, 4, 7, 9}}},
        // Folding 18 applies to both earlier shapes.
        {"sus4 b9 #11", {{0, 5, 7, 13, 18}, {0, 1, 5, 7, 18}, {0, 5, 6, 7, 13}, {0, 1, 5, 6, 7}}},
        // Optional 9 and 11: without the 11, without both, without the 9; then 9, 11 and 13 folded.
        {"maj13",
         {{0, 4, 7, 11, 14, 17, 21},
          {0, 4, 7, 11, 14, 21},
          {0, 4, 7, 11, 21},
          {0, 4, 7, 11, 17, 21},
          {0, 2, 4, 7, 11, 17, 21},
          {0, 2, 4, 7, 11, 21},
          {0, 4, 5, 7, 11, 14, 21},
          {0, 4, 5, 7, 11, 21},
          {0, 2, 4, 5, 7, 11, 21},
          {0, 4, 7, 9, 11, 14, 17},
          {0, 4, 7, 9, 11, 14},
          {0, 4, 7, 9, 11},
          {0, 4, 7, 9, 11, 17},
          {0, 2, 4, 7, 9, 11, 17},
          {0, 2, 4, 7, 9, 11},
          {0, 4, 5, 7, 9, 11, 14},
          {0, 4, 5, 7, 9, 11},
          {0, 2, 4, 5, 7, 9, 11}}},
    };

    for (const auto& [name, expected] : rows)
        EXPECT_EQ (type (name).variants, expected) << name;

    // Seven tones with the fifth optional: 2 shapes, each folded by 9, 11 and 13 in turn.
    const auto& m = type ("min11 b13");
    ASSERT_EQ (m.variants.size(), 16u);
    EXPECT_EQ (m.variants[1], (std::vector<int>{0, 3, 10, 14, 17, 20}));
    // The last shape has no fifth and all three upper tones folded: 14, 17 and 20 become 2, 5 and
    // 8.
    EXPECT_EQ (m.variants.back(), (std::vector<int>{0, 2, 3, 5, 8, 10}));
}

TEST (ChordType, SubsetsOfOptionalPositionsComeLastFirst)
{
    // Optional a, b, c = 1, 2, 3 give {c}, {b, c}, {b}, {a, c}, {a, b, c}, {a, b}, {a}.
    const auto v = makeChordTypeVariants ({0, 1, 2, 3}, {1, 2, 3});
    const Shapes expected{{0, 1, 2, 3}, {0, 1, 2}, {0, 1}, {0, 1, 3}, {0, 2}, {0}, {0, 3}, {0, 2, 3}};
    EXPECT_EQ (v, expected);
}

TEST (ChordType, AdHocTypesFromPitches)
{
    struct Row
    {
        std::vector<int> pitches;
        int root;
        const char* formula;
        std::vector<int> semitones;
        bool minor;
    };

    // With root 11, pitch 60 has class 0, and 0 - 11 + 12 = 1 gives b9, stored as 13. Semitones
    // follow the order of the formula tokens and are not sorted, and octave doublings such as 48
    // and 60 collapse into one token.
    const Row rows[] = {
        {{60, 64, 67}, 0, "1 3 5", {0, 4, 7}, false},
        // A semitone above the root has no tone name below the octave: b9, after the others.
        {{60, 61, 64, 67}, 0, "1 3 5 b9", {0, 4, 7, 13}, false},
        // Pitch classes below the root's number are named from their distance above it.
        {{59, 60, 63, 66}, 11, "1 b9 3 5", {0, 13, 4, 7}, false},
        {{62, 67, 71}, 7, "1 3 5", {0, 4, 7}, false},
        {{48, 60}, 0, "1", {0}, false},
        {{60, 63, 67}, 0, "1 b3 5", {0, 3, 7}, true},
        {{57, 60, 64}, 9, "1 b3 5", {0, 3, 7}, true},
        {{}, 0, "", {}, false},
    };

    for (const auto& r : rows)
    {
        const ChordType t ("?", r.pitches, r.root);
        EXPECT_EQ (joined (t.formula), r.formula) << r.formula;
        EXPECT_EQ (t.semitones, r.semitones) << r.formula;
        EXPECT_EQ (t.isMinor, r.minor) << r.formula;
        // Types built from pitches share the id 999, outside the catalogue's range, even when
        // their tones match a catalogue entry.
        EXPECT_EQ (t.id, 999);
        EXPECT_TRUE (t.variants.empty());
    }
}

TEST (ChordType, UnidentifiedMarkAndRestType)
{
    const ChordType unknown ("?", {60, 61, 62}, 0);
    EXPECT_TRUE (unknown.isUnidentified);
    EXPECT_EQ (unknown.superscript, "*");
    EXPECT_FALSE (ChordType ("Maj Third", {60, 64}, 0).isUnidentified);

    const auto& rest = restChordType();
    // Compares pointers: every call must hand out the same rest object.
    EXPECT_EQ (rest, restChordType());
    EXPECT_EQ (rest->name, "Rest");
    EXPECT_EQ (rest->name, restTypeName());
    EXPECT_EQ (rest->id, 999);
    EXPECT_EQ (rest->superscript, "*");
    EXPECT_TRUE (rest->formula.isEmpty());
    EXPECT_TRUE (rest->semitones.empty());
    EXPECT_TRUE (rest->variants.empty());
    // The rest type shows the same asterisk as an unidentified chord, so only this flag tells the
    // two apart.
    EXPECT_FALSE (rest->isUnidentified);
    EXPECT_FALSE (rest->isMinor);
}

TEST (ChordType, UnknownTokensCountZero)
{
    const ChordType t (0, "odd", {"1", "x", "3"}, {7}, false, {}, "odd");
    // The unknown token keeps its place as 0, so semitones and formula stay the same length.
    EXPECT_EQ (t.semitones, (std::vector<int>{0, 0, 4}));
    // A position outside the formula removes nothing, and the unchanged shape is not repeated.
    EXPECT_EQ (t.variants.size(), 1u);
}
