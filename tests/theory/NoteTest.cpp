/*
 * Checks the twelve note objects and the small tables built around them. Lookups by spelling or
 * pitch class must hand back the very objects held in allNotes, whose index is the pitch class,
 * and a failed lookup must leave the maps as they were. The tests that need the lookups use a
 * fixture holding the database, while the others read the notes and tables directly. Further tests
 * cover the silent note, playback of a single note, spelling with a chosen letter and white key
 * degrees.
 */
#include "theory/Note.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"
#include "theory/TheoryTables.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace harvex;

namespace
{
class NoteTest : public ::testing::Test
{
protected:
    MusicDatabaseHolder database;
};

struct NameCase
{
    const char* text;
    int pitchClass; // -1: no note
};

// Each note has three accepted spellings: its name, a flat one and a sharp one. Matching is exact,
// so a lower case letter, a trailing space or the two halves of a double name in swapped order all
// miss. "Cbb" misses as well, although it would sound like A#/Bb, because it is not one of that
// note's three spellings.
const NameCase nameCases[] = {
    {"C", 0},
    {"Dbb", 0},
    {"B#", 0},
    {"C#/Db", 1},
    {"Db", 1},
    {"C#", 1},
    {"D", 2},
    {"Ebb", 2},
    {"C##", 2},
    {"D#/Eb", 3},
    {"Eb", 3},
    {"D#", 3},
    {"E", 4},
    {"Fb", 4},
    {"D##", 4},
    {"F", 5},
    {"Gbb", 5},
    {"E#", 5},
    {"F#/Gb", 6},
    {"Gb", 6},
    {"F#", 6},
    {"G", 7},
    {"Abb", 7},
    {"F##", 7},
    {"G#/Ab", 8},
    {"Ab", 8},
    {"G#", 8},
    {"A", 9},
    {"Bbb", 9},
    {"G##", 9},
    {"A#/Bb", 10},
    {"Bb", 10},
    {"A#", 10},
    {"B", 11},
    {"Cb", 11},
    {"A##", 11},
    // misses
    {"H", -1},
    {"c", -1},
    {"", -1},
    {"Db/C#", -1},
    {"Cbb", -1},
    {"C ", -1},
};
} // namespace

TEST_F (NoteTest, LookupByEverySpellingAndItsMisses)
{
    for (const auto& c : nameCases)
    {
        SCOPED_TRACE (c.text);
        const auto note = getNoteByName (c.text);

        if (c.pitchClass < 0)
        {
            EXPECT_EQ (note, nullptr);
            EXPECT_EQ (getNoteByName (c.text), nullptr); // a miss inserts nothing
        }
        else
        {
            ASSERT_NE (note, nullptr);
            EXPECT_EQ (note, allNotes()[(size_t) c.pitchClass]); // the very same object
        }
    }

    // Twelve notes with three spellings each make 36 keys. The count is taken after the misses, so
    // a lookup that inserted an empty entry would raise it.
    EXPECT_EQ (MusicDatabase::get().notesByName.size(), 36u);
}

TEST_F (NoteTest, LookupByPitchClass)
{
    for (int pc = 0; pc < 12; ++pc)
        EXPECT_EQ (getNoteForPitchClass (pc), allNotes()[(size_t) pc]);

    // Values outside 0 to 11 are refused, not wrapped: 60 is a MIDI pitch for C, yet it does not
    // find C here.
    for (auto outside : {-1, 12, 60, -13})
    {
        EXPECT_EQ (getNoteForPitchClass (outside), nullptr);
        EXPECT_EQ (noteSlotForPitchClass (outside), nullptr);
    }

    // Still twelve after the failed lookups, so those left no null entries behind.
    EXPECT_EQ (MusicDatabase::get().notesByPitchClass.size(), 12u);
}

TEST (Note, FixedIdentifiersAndSpellings)
{
    struct Row
    {
        const char *name, *sharp, *flat, *uuid;
        bool black;
    };

    // The row order is the pitch class order, because the loop below uses one index for both
    // lists. White keys have a sharp and a flat spelling too, such as B# and Dbb for C.
    const Row rows[] = {
        {"C", "B#", "Dbb", "ad72b5cb-571e-401b-a882-a686c8bdaec6", false},
        {"C#/Db", "C#", "Db", "d7e9a48f-e82d-4e19-93a4-5123578431ca", true},
        {"D", "C##", "Ebb", "cea7d06c-355e-4089-8945-b2b5091824f8", false},
        {"D#/Eb", "D#", "Eb", "43540aa4-26e7-4d4d-81e6-43405d2e4b28", true},
        {"E", "D##", "Fb", "e9e30a0e-2d8b-43f0-8801-f8ac9e202093", false},
        {"F", "E#", "Gbb", "2a1ee224-8319-4723-8f15-4e83eb21f3c4", false},
        {"F#/Gb", "F#", "Gb", "992a4689-fcbe-4823-bc03-b011f4734aa9", true},
        {"G", "F##", "Abb", "2e88c13b-77fd-4677-a5aa-ab3b891467ed", false},
        {"G#/Ab", "G#", "Ab", "44ecbf63-c6de-405c-8386-b33b8eb6a115", true},
        {"A", "G##", "Bbb", "86cbd097-5128-43eb-b077-6bb6bcc9c99d", false},
        {"A#/Bb", "A#", "Bb", "3fc5a065-7e11-4800-ae45-124b141bccac", true},
        {"B", "A##", "Cb", "dfd64d32-7927-44aa-8da1-f2a3858a3a1d", false},
    };

    ASSERT_EQ (allNotes().size(), 12u);

    for (int pc = 0; pc < 12; ++pc)
    {
        const auto& note = *allNotes()[(size_t) pc];
        const auto& row = rows[pc];
        SCOPED_TRACE (row.name);
        EXPECT_EQ (note.pitchClass, pc);
        EXPECT_EQ (note.name, row.name);
        EXPECT_EQ (note.sharpName, row.sharp);
        EXPECT_EQ (note.flatName, row.flat);
        EXPECT_EQ (note.isBlack, row.black);
        // JUCE writes a Uuid as plain hex digits, so the dashes in the table have to go before the
        // comparison.
        EXPECT_EQ (note.uuid.toString(), juce::String (row.uuid).removeCharacters ("-"));
    }

    const auto& silent = *silentNote();
    // The pitch class -1 lies outside the range the lookups accept, so the silent note cannot be
    // mistaken for one of the twelve.
    EXPECT_EQ (silent.pitchClass, -1);
    EXPECT_FALSE (silent.isBlack);
    EXPECT_TRUE (silent.name.isEmpty() && silent.flatName.isEmpty() && silent.sharpName.isEmpty());
    EXPECT_EQ (silent.uuid.toString(), "cb717a24bd0f4c20bbddaabf81e8be24");
}

TEST (Note, EveryNoteIsPlayableAsOneNote)
{
    // The pitch is 60 plus the pitch class: 0 gives 60, 11 gives 71, and the silent note's -1
    // gives 59.
    const std::pair<NotePtr, int> cases[] = {{allNotes()[0], 60}, {allNotes()[11], 71}, {silentNote(), 59}};

    for (const auto& [note, pitch] : cases)
    {
        ASSERT_EQ (note->getNoteCount (true), 1);
        const auto only = note->getMidiNoteAt (0);
        EXPECT_EQ (only.pitch, pitch);
        EXPECT_FLOAT_EQ (only.velocity, 0.7f);
        EXPECT_EQ (only.getStart(), 0.0);
        EXPECT_EQ (only.getDuration(), 500.0);
    }
}

TEST (Note, SharpSpelledName)
{
    EXPECT_EQ (allNotes()[10]->getSharpSpelledName(), "A#");
    // A white key keeps its plain name here, so D does not turn into its sharp spelling "C##".
    EXPECT_EQ (allNotes()[2]->getSharpSpelledName(), "D");
    EXPECT_EQ (silentNote()->getSharpSpelledName(), "");
}

TEST_F (NoteTest, SpellWithLetter)
{
    struct Case
    {
        int pitchClass;
        const char *letter, *expected;
    };

    // The letter is fixed and the accidentals make up the distance: pitch class 0 written with D
    // needs two flats, while with B it needs one sharp. A letter that fits none of the note's
    // spellings gives empty text.
    const Case cases[] = {
        {11, "C", "Cb"}, {0, "B", "B#"}, {5, "E", "E#"},  {1, "D", "Db"},  {1, "C", "C#"},
        {4, "F", "Fb"},  {2, "D", "D"},  {0, "D", "Dbb"}, {2, "C", "C##"}, {0, "X", ""},
    };

    for (const auto& c : cases)
        EXPECT_EQ (allNotes()[(size_t) c.pitchClass]->spellWithLetter (c.letter), c.expected) << c.letter;
}

TEST (Note, WhiteKeyDegree)
{
    // Degrees count the white keys from C as 1, in any octave from pitch 0 up. Black keys give -1,
    // and so do negative pitches, even -12, which a plain remainder by 12 would take for C.
    const std::pair<int, int> cases[] = {{60, 1}, {62, 2}, {64, 3},  {65, 4},  {67, 5},  {69, 6},
                                         {71, 7}, {0, 1},  {61, -1}, {70, -1}, {-1, -1}, {-12, -1}};

    for (const auto& [pitch, degree] : cases)
        EXPECT_EQ (getWhiteKeyDegree (pitch), degree) << pitch;
}

TEST (TheoryTables, TextTables)
{
    EXPECT_EQ (noteLetters().joinIntoString (" "), "C D E F G A B");
    EXPECT_EQ (degreeNames()[6], "Leading tone");
    EXPECT_EQ (romanNumerals().joinIntoString (" "), "I II III IV V VI VII");
    // The index is the number of semitones, so both ends count and 0 to 12 needs thirteen names.
    ASSERT_EQ (intervalNames().size(), 13);
    EXPECT_EQ (intervalNames()[6], "Tritone");
    EXPECT_EQ (intervalNames()[12], "Octave");

    EXPECT_EQ (commonToneNumerals().size(), 7u);
    EXPECT_EQ (commonToneNumerals().at ("VI").joinIntoString (" "), "I III");

    EXPECT_EQ (semitonesBySpelling().size(), 30u);
    // The accidentals shift the plain interval: a major seventh of 11 less two is 9, and a
    // thirteenth of 21 plus one is 22.
    EXPECT_EQ (semitonesBySpelling().at ("bb7"), 9);
    EXPECT_EQ (semitonesBySpelling().at ("#13"), 22);

    const auto& tones = toneNameBySemitones();
    EXPECT_EQ (tones.size(), 18u);
    EXPECT_EQ (tones.at (9), "6");
    // These semitone counts have no name, and count is used because at would throw for an absent
    // key.
    for (auto missing : {1, 12, 16, 19})
        EXPECT_EQ (tones.count (missing), 0u) << missing;
}
