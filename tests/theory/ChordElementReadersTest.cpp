#include "theory/ChordElementReaders.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

using namespace harvex;

// The cases of the older chord-set and progression files that the chord-document tests leave out.
TEST (ChordElementReaders, NumberedAttributesAndNoteLists)
{
    MusicDatabaseHolder database;
    const auto parse = [] (const char* text) { return juce::parseXML (juce::String (text)); };

    // Two attributes give two values, the second position having no attribute note1.
    EXPECT_EQ (intervalsFromXml (*parse (R"(<INTERVALS note0="-12" note2="7"/>)")), (std::vector<int>{-12, 0}));
    EXPECT_EQ (intervalsFromXml (*parse (R"(<INTERVALS note0=" +5" note1="abc"/>)")), (std::vector<int>{5, 0}));

    const auto v =
        voicingFromXml (*parse (R"(<voicing type="user" relativePitch="3"><INTERVALS 0="0" 1="4" 2="7"/></voicing>)"));
    ASSERT_NE (v, nullptr);
    EXPECT_EQ (v->kind, "user");
    EXPECT_EQ (v->relativePitch, 3);
    EXPECT_EQ (v->intervals, (std::vector<int>{0, 4, 7}));

    // A pitch outside 0..11 names no note and leaves the table as it was.
    const auto tableSize = MusicDatabase::get().notesByPitchClass.size();
    EXPECT_EQ (noteFromPitch (*parse (R"(<NOTE pitch="12"/>)")), nullptr);
    EXPECT_EQ (MusicDatabase::get().notesByPitchClass.size(), tableSize);

    // Other children are skipped, and so is a note that names no pitch class.
    const auto notes =
        notesFromXml (*parse (R"(<NOTES><NOTE pitch="0"/><CHORD/><NOTE pitch="12"/><NOTE pitch="7"/></NOTES>)"));
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0], getNoteForPitchClass (0));
    EXPECT_EQ (notes[1], getNoteForPitchClass (7));
    EXPECT_EQ (notesFromXml (*parse (R"(<VoicingNotes><NOTE pitch="2"/></VoicingNotes>)")).size(), 1u);
    EXPECT_TRUE (notesFromXml (*parse (R"(<CHORD><NOTE pitch="2"/></CHORD>)")).empty());
}
