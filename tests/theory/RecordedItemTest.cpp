#include "theory/RecordedItem.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

juce::String noteNames (const std::vector<NotePtr>& notes)
{
    juce::StringArray names;

    for (const auto& n : notes)
        names.add (n != nullptr ? n->name : "null");

    return names.joinIntoString (" ");
}

class RecordedItemTest : public ::testing::Test
{
protected:
    MusicDatabaseHolder database;
};
} // namespace

TEST_F (RecordedItemTest, ChordItemSoundsTheChordAtStartZeroAndCarriesItsName)
{
    auto chord = getChordByName ("C", "maj");
    ASSERT_NE (chord, nullptr);
    chord->setVelocities ({0.2f, 0.4f, 0.6f});

    for (int i = 0; i < 3; ++i)
    {
        auto* n = chord->getMidiNotePtrAt (i);
        n->setStart (1000.0);
        n->setDuration (250.0);
    }

    const RecordedItem item (chord);

    EXPECT_TRUE (item.isChord());
    EXPECT_EQ (item.getKind(), "chord");
    EXPECT_EQ (item.getChord(), chord);
    EXPECT_TRUE (item.getNoteList().empty());
    EXPECT_EQ (item.getProperty ("chordName"), "C maj");
    EXPECT_EQ (item.getPitches (true), (Pitches{60, 64, 67}));
    EXPECT_EQ (item.getVelocities(), (std::vector<float>{0.2f, 0.4f, 0.6f}));

    for (const auto& n : item.getMidiNotes())
    {
        EXPECT_EQ (n.getStart(), 0.0);
        EXPECT_EQ (n.getDuration(), 500.0);
    }
}

TEST_F (RecordedItemTest, NotesItemFromPlayedItemKeepsTimingAndListsEachPitchClassPerNote)
{
    PlayableItem played;
    played.addNote (48, 0.5f, 1000.0, 250.0);
    played.addNote (60, 0.8f, 1000.0, 250.0);
    played.setProperty ("origin", "midi");

    const RecordedItem item (played);

    EXPECT_TRUE (item.isNotes());
    EXPECT_EQ (item.getChord(), nullptr);
    EXPECT_EQ (noteNames (item.getNoteList()), "C C");
    EXPECT_EQ (item.getProperty ("origin"), "midi");

    for (const auto& n : item.getMidiNotes())
    {
        EXPECT_EQ (n.getStart(), 1000.0);
        EXPECT_EQ (n.getDuration(), 250.0);
    }
}

TEST_F (RecordedItemTest, NotesItemFromNotesSoundsAroundMiddleCAndSkipsEmptyEntries)
{
    const RecordedItem item ({getNoteByName ("C"), nullptr, getNoteByName ("E"), getNoteByName ("G"), silentNote()});

    EXPECT_TRUE (item.isNotes());
    EXPECT_EQ (item.getNoteList().size(), 4u);
    EXPECT_EQ (noteNames ({item.getNoteList().begin(), item.getNoteList().begin() + 3}), "C E G");
    EXPECT_EQ (item.getNoteList()[3], silentNote());
    EXPECT_EQ (item.getPitches (true), (Pitches{59, 60, 64, 67}));
    EXPECT_EQ (item.getVelocities(), (std::vector<float>{0.7f, 0.7f, 0.7f, 0.7f}));

    const RecordedItem empty (std::vector<NotePtr>{});
    EXPECT_TRUE (empty.isNotes());
    EXPECT_EQ (empty.getNoteCount (true), 0);
}
