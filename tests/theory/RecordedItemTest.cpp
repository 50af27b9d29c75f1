/*
 * Checks the item that records either a chord or a set of loose notes, built directly or read from
 * an older XML form. A chord item takes over the chord and its velocities but resets the timing,
 * whereas one made from a played item keeps the timing it was played with. One made from note
 * names gets default pitches, velocity and timing. For XML, a table of small documents shows which
 * child element decides the kind, and when no item results.
 */
#include "theory/RecordedItem.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

#include "support/TheoryText.h"

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

using harvex::test::noteNames;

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
        // These timings differ from the defaults on purpose, so the checks for start 0 and
        // duration 500 below prove that the item resets them.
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
    // There is one entry per note played, not per pitch class: 48 and 60 are both C, so C is
    // listed twice.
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
    // Five entries go in and the null one is left out. The silent note stays, since it is a real
    // object, and sounds at 59.
    EXPECT_EQ (item.getNoteList().size(), 4u);
    // Only the first three are compared as text. The silent note has an empty name, so it is
    // checked by identity on the next line.
    EXPECT_EQ (noteNames ({item.getNoteList().begin(), item.getNoteList().begin() + 3}), "C E G");
    EXPECT_EQ (item.getNoteList()[3], silentNote());
    EXPECT_EQ (item.getPitches (true), (Pitches{59, 60, 64, 67}));
    EXPECT_EQ (item.getVelocities(), (std::vector<float>{0.7f, 0.7f, 0.7f, 0.7f}));

    // Without notes the item is still of the notes kind, so the kind cannot be judged from its
    // contents.
    const RecordedItem empty (std::vector<NotePtr>{});
    EXPECT_TRUE (empty.isNotes());
    EXPECT_EQ (empty.getNoteCount (true), 0);
}

namespace
{
// The NOTE pitches are pitch classes, and the octave turns them into MIDI pitches: G in octave 3
// is 67, and the intervals 0, 4 and 7 give 67, 71 and 74. The attribute names 0, 1 and 2 are not
// legal in standard XML, so reading this relies on JUCE's lenient parser.
const char* const gMajorChord = R"(<CHORD type="maj" octave="3" inversionIndex="0">
  <NOTE pitch="7"/>
  <NOTES><NOTE pitch="7"/><NOTE pitch="11"/><NOTE pitch="2"/></NOTES>
  <VOICINGNOTES><NOTE pitch="7"/><NOTE pitch="11"/><NOTE pitch="2"/></VOICINGNOTES>
  <VOICING type="chord" relativePitch="7"><INTERVALS 0="0" 1="4" 2="7"/></VOICING>
  <INTERVALS note0="0" note1="4" note2="7"/>
</CHORD>)";

// An unknown type and no notes leave nothing to build a chord from, so the reader has to treat
// this element as if it yielded none.
const char* const damagedChord = R"(<CHORD type="no such type"><NOTES/></CHORD>)";

const char* const notesCEG = R"(<NOTES><NOTE pitch="0"/><NOTE pitch="4"/><NOTE pitch="7"/></NOTES>)";

RecordedItemPtr readItem (const juce::String& text)
{
    const auto xml = juce::parseXML (text);
    // An ASSERT macro cannot be used in a function that returns a value, so bad XML is reported
    // here and a null item is returned.
    EXPECT_NE (xml, nullptr) << text;
    return xml != nullptr ? recordedItemFromXml (*xml) : RecordedItemPtr();
}

juce::String wrap (const juce::String& children, const char* tag = "RecordedItem")
{
    return juce::String ("<") + tag + ">" + children + "</" + tag + ">";
}
} // namespace

TEST_F (RecordedItemTest, LegacyElementTheLastNotesOrChordChildDecides)
{
    struct Row
    {
        const char* what;
        juce::String xml;
        const char* kind; // nullptr: no item
        Pitches pitches;
        const char* noteList;
    };

    // The last usable child wins, so a damaged chord after valid notes leaves the notes in force,
    // and a damaged chord alone gives no item. A missing or unreadable pitch counts as 0, which is
    // C, while 12 names no note and is dropped. The note list keeps document order, "E C",
    // although the pitches come out ascending as 60 and 64.
    const Row rows[] = {
        {"notes then chord", wrap (juce::String (notesCEG) + gMajorChord), "chord", {67, 71, 74}, ""},
        {"chord then notes", wrap (juce::String (gMajorChord) + notesCEG), "notes", {60, 64, 67}, "C E G"},
        {"notes only", wrap (notesCEG), "notes", {60, 64, 67}, "C E G"},
        {"other letter case",
         wrap (juce::String (notesCEG).replace ("NOTES", "notes").replace ("NOTE ", "note "), "recordeditem"),
         "notes",
         {60, 64, 67},
         "C E G"},
        {"chord in other case",
         wrap (juce::String (gMajorChord).replace ("CHORD", "Chord")),
         "chord",
         {67, 71, 74},
         ""},
        {"note without pitch is C", wrap ("<NOTES><NOTE/></NOTES>"), "notes", {60}, "C"},
        {"note naming no note is left out",
         wrap ("<NOTES><NOTE pitch=\"12\"/><NOTE pitch=\"4\"/><NOTE pitch=\"x9\"/></NOTES>"),
         "notes",
         {60, 64},
         "E C"},
        {"empty notes", wrap ("<NOTES/>"), "notes", {}, ""},
        {"damaged chord is passed over", wrap (juce::String (notesCEG) + damagedChord), "notes", {60, 64, 67}, "C E G"},
        {"damaged chord alone", wrap (damagedChord), nullptr, {}, ""},
        {"neither child", wrap ("<NOTE pitch=\"3\"/><VOICING/>"), nullptr, {}, ""},
        {"another tag", wrap (notesCEG, "PlayableItem"), nullptr, {}, ""},
    };

    for (const auto& row : rows)
    {
        const auto item = readItem (row.xml);

        if (row.kind == nullptr)
        {
            EXPECT_EQ (item, nullptr) << row.what;
            continue;
        }

        ASSERT_NE (item, nullptr) << row.what;
        EXPECT_EQ (item->getKind(), row.kind) << row.what;
        EXPECT_EQ (item->getPitches (true), row.pitches) << row.what;
        EXPECT_EQ (noteNames (item->getNoteList()), row.noteList) << row.what;
        // A chord pointer is present exactly when the item is of the chord kind.
        EXPECT_EQ (item->isChord(), item->getChord() != nullptr) << row.what;

        for (const auto& n : item->getMidiNotes())
        {
            // The XML examples give no velocity or timing, so chords and notes alike must come out
            // with the defaults.
            EXPECT_FLOAT_EQ (n.velocity, 0.7f) << row.what;
            EXPECT_EQ (n.getStart(), 0.0) << row.what;
            EXPECT_EQ (n.getDuration(), 500.0) << row.what;
        }
    }
}
