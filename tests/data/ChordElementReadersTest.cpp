/*
 * Checks how voicings, interval lists and notes are read from XML elements. Small snippets are
 * parsed in place and handed to the readers, which accept the tags tried here in either case and
 * fill gaps with defaults. An element of the wrong tag gives null or an empty list instead of an
 * error.
 */
#include "data/ChordElementReaders.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
std::unique_ptr<juce::XmlElement> parse (const char* text)
{
    auto element = juce::parseXML (juce::String (text));
    EXPECT_NE (element, nullptr) << text;
    return element;
}
} // namespace

TEST (ChordElementReaders, VoicingJoinsItsIntervalChildren)
{
    const auto one = parse (R"(<VOICING type="user" relativePitch="3"><INTERVALS 0="0" 1="4" 2="7"/></VOICING>)");
    const auto v = voicingFromXml (*one);
    ASSERT_NE (v, nullptr);
    EXPECT_EQ (v->kind, "user");
    EXPECT_EQ (v->relativePitch, 3);
    EXPECT_EQ (v->transposition, 0);
    EXPECT_EQ (v->intervals, (std::vector<int>{0, 4, 7}));

    // Two lists become one; a lower-case tag reads too; a missing attribute reads its default.
    const auto two = parse (R"(<voicing><INTERVALS 0="-12" 1="0"/><OTHER 0="9"/><intervals 0="7" x="1"/></voicing>)");
    const auto joined = voicingFromXml (*two);
    ASSERT_NE (joined, nullptr);
    EXPECT_EQ (joined->kind, "");
    EXPECT_EQ (joined->relativePitch, 0);
    // The last list has two attributes, so numbers 0 and 1 are read; x is counted, but "1" is
    // missing and gives the final 0. OTHER is skipped.
    EXPECT_EQ (joined->intervals, (std::vector<int>{-12, 0, 7, 0}));

    EXPECT_EQ (voicingFromXml (*parse ("<CHORD/>")), nullptr);
}

TEST (ChordElementReaders, IntervalsCountAttributesAndReadNumberedNames)
{
    struct Row
    {
        const char* xml;
        std::vector<int> expected;
    };

    // The attribute count sets the length and the names are numbered from 0: with note0 and note2
    // the reader asks for note0 and note1, gets 0 for the missing note1 and doesn't reach note2.
    // Text reads by its leading number, "-3x" as -3 and "abc" as 0.
    const Row rows[] = {
        {R"(<INTERVALS note0="-12" note1="0" note2="7"/>)", {-12, 0, 7}},
        {R"(<INTERVALS note0="-12" note2="7"/>)", {-12, 0}},
        {R"(<intervals note0=" +5" note1="abc" note2="-3x"/>)", {5, 0, -3}},
        {R"(<INTERVALS/>)", {}},
        {R"(<VOICINGS note0="1"/>)", {}},
    };

    for (const auto& row : rows)
        EXPECT_EQ (intervalsFromXml (*parse (row.xml)), row.expected) << row.xml;
}

TEST (ChordElementReaders, NotesByPitchClass)
{
    MusicDatabaseHolder database;
    // Kept to show that asking for pitch 12 or -2 adds no entry to the shared table.
    const auto tableSize = notesByPitchClass.size();

    EXPECT_EQ (noteFromPitch (*parse (R"(<NOTE pitch="-1"/>)")), silentNote());
    EXPECT_EQ (noteFromPitch (*parse (R"(<NOTE pitch="4"/>)")), getNoteForPitchClass (4));
    EXPECT_EQ (noteFromPitch (*parse (R"(<note/>)")), getNoteForPitchClass (0));
    EXPECT_EQ (noteFromPitch (*parse (R"(<NOTE pitch="12"/>)")), nullptr);
    EXPECT_EQ (noteFromPitch (*parse (R"(<NOTE pitch="-2"/>)")), nullptr);
    EXPECT_EQ (noteFromPitch (*parse (R"(<NOTES pitch="4"/>)")), nullptr);
    EXPECT_EQ (notesByPitchClass.size(), tableSize);

    // Other children are skipped, and so is a note that names no pitch class.
    const auto notes =
        notesFromXml (*parse (R"(<NOTES><NOTE pitch="0"/><CHORD/><NOTE pitch="12"/><NOTE pitch="7"/></NOTES>)"));
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0], getNoteForPitchClass (0));
    EXPECT_EQ (notes[1], getNoteForPitchClass (7));

    EXPECT_EQ (notesFromXml (*parse (R"(<VoicingNotes><NOTE pitch="2"/></VoicingNotes>)")).size(), 1u);
    EXPECT_TRUE (notesFromXml (*parse (R"(<CHORD><NOTE pitch="2"/></CHORD>)")).empty());
}
