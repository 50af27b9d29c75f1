/*
 * Checks how chords are named from notes, from played keys and from recorded MIDI events. Each
 * rotation of a note list is turned into a shape key and looked up in the dictionary, which can
 * give several readings, and the bass and the number of notes then decide between them. The later
 * tests follow that result outwards: into a chord that sounds exactly the pitches it was given,
 * into a recorded item, and into a list of items cut from an event sequence. The fixture keeps the
 * music database alive during each test, because note and type lookups depend on it.
 */
#include "theory/ChordIdentification.h"
#include "data/SharedMusicDatabase.h"
#include "theory/ChordAnalysis.h"
#include "theory/ChordShapeDictionary.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

#include "support/TheoryText.h"

#include <algorithm>

using namespace harvex;

namespace
{
using Pitches = std::vector<int>;

// Keeps the given order, which matters because identifyChordType lists its readings by rotation of
// that order.
std::vector<NotePtr> notes (std::initializer_list<const char*> names)
{
    std::vector<NotePtr> list;

    for (const auto* n : names)
        list.push_back (getNoteByName (n));

    return list;
}

using harvex::test::noteNames;

juce::String chordNames (const std::vector<ChordPtr>& chords)
{
    juce::StringArray names;

    for (const auto& c : chords)
        names.add (c->getChordName());

    return names.joinIntoString (", ");
}

class ChordIdentificationTest : public ::testing::Test
{
protected:
    MusicDatabaseHolder database;
};
} // namespace

TEST_F (ChordIdentificationTest, IntervalKeys)
{
    EXPECT_EQ (intervalsToKey ({0, 4, 7}), "0-4-7");
    EXPECT_EQ (intervalsToKey ({0, 3, 7, 10}), "0-3-7-10");
    EXPECT_EQ (intervalsToKey ({}), "");
    EXPECT_EQ (ChordShapeDictionary::lookup ("0-4-7"), getChordTypeByName ("maj"));
    // A shape that is not in the dictionary gives null, not the nearest chord.
    EXPECT_EQ (ChordShapeDictionary::lookup ("0-1-2"), nullptr);
}

TEST_F (ChordIdentificationTest, MajorTriadInEveryOrderIsOneChord)
{
    std::vector<const char*> order{"C", "E", "G"};
    // next_permutation stops when it returns to the lowest order, so only a sorted start visits
    // all six orders. Both calls compare the pointers, not the letters, which is enough here.
    std::sort (order.begin(), order.end());

    do
    {
        const auto found = identifyChordType (notes ({order[0], order[1], order[2]}));
        EXPECT_EQ (chordNames (found), "C maj") << order[0] << order[1] << order[2];
    } while (std::next_permutation (order.begin(), order.end()));
}

TEST_F (ChordIdentificationTest, SeveralReadingsAreChosenByTheBass)
{
    // Take the notes C, F, G. Rooted on G the shape is 0-5-10, which gives no reading; on F it is
    // 0-2-7, F sus2; on C it is 0-5-7, C sus4. So found reads "F sus2, C sus4", and the bass C
    // picks the second.
    struct Row
    {
        std::vector<NotePtr> notes;
        const char* found; // in rotation order: rooted on the last note first
        const char* bass;
        const char* chosen;
    };

    const Row rows[] = {
        {notes ({"C", "F", "G"}), "F sus2, C sus4", "C", "C sus4"},
        {notes ({"F", "C", "G"}), "C sus4, F sus2", "F", "F sus2"},
        // The dictionary keeps maj add 13 for the shape 0-4-7-9.
        {notes ({"A", "C", "E", "G"}), "C maj add 13, A min7", "A", "A min7"},
        {notes ({"C", "E", "G", "A"}), "A min7, C maj add 13", "C", "C maj add 13"},
        // Every rotation of a diminished seventh has the same shape.
        {notes ({"C", "D#/Eb", "F#/Gb", "A"}), "A dim7, F#/Gb dim7, D#/Eb dim7, C dim7", "C", "C dim7"},
        {notes ({"C", "D#/Eb", "F#/Gb", "A"}), "A dim7, F#/Gb dim7, D#/Eb dim7, C dim7", "A", "A dim7"},
        // The three-note rule keeps the triad B dim over D min6, although D is the bass.
        {notes ({"D", "F", "B"}), "B dim, D min6", "D", "B dim"},
    };

    for (const auto& r : rows)
    {
        const auto found = identifyChordType (r.notes);
        EXPECT_EQ (chordNames (found), r.found) << noteNames (r.notes);

        // The number of notes is passed along because the rule that prefers a triad applies to
        // three notes: D, F, B stays B dim over the bass D.
        const auto chosen = chooseIdentifiedChord (found, r.notes.size(), getNoteByName (r.bass));
        ASSERT_NE (chosen, nullptr) << noteNames (r.notes);
        EXPECT_EQ (chosen->getChordName(), r.chosen) << noteNames (r.notes) << " over " << r.bass;
    }

    // No notes, or a cluster without a known shape, give an empty list, and choosing from an empty
    // list gives null.
    EXPECT_TRUE (identifyChordType ({}).empty());
    EXPECT_TRUE (identifyChordType (notes ({"C", "C#/Db", "D"})).empty());
    EXPECT_EQ (chooseIdentifiedChord ({}, 0, getNoteByName ("C")), nullptr);
}

TEST_F (ChordIdentificationTest, NameFromNotesSoundsTheGivenPitches)
{
    // The bass 50 lies in the octave that starts at 48, which becomes the relative pitch. The
    // intervals are counted from there and not from the root B: 50 - 48 = 2, 65 - 48 = 17, 71 - 48
    // = 23 and 74 - 48 = 26.
    const Pitches pitches{50, 65, 71, 74};
    const auto c = nameChordFromNotes (notes ({"D", "F", "B"}), getNoteByName ("D"), 50, pitches);
    ASSERT_NE (c, nullptr);

    EXPECT_EQ (c->getChordName(), "B dim");
    EXPECT_EQ (noteNames (c->getChordNotes()), "B D F");
    EXPECT_EQ (c->getPitches (true), pitches);
    EXPECT_EQ (c->getOctave(), 2);
    EXPECT_EQ (c->getVoicing()->kind, "named");
    EXPECT_EQ (c->getVoicing()->relativePitch, 48);
    EXPECT_EQ (c->getVoicing()->intervals, (Pitches{2, 17, 23, 26}));
    // Voicing notes follow the sounding pitches and repeat the D, while the chord notes above
    // start at the root and name each note once.
    EXPECT_EQ (noteNames (c->getVoicingNotes()), "D F B D");
    EXPECT_EQ (c->getVelocities(), (std::vector<float> (4, 0.7f)));

    EXPECT_EQ (nameChordFromNotes (notes ({"C", "C#/Db", "D"}), getNoteByName ("C"), 60, {60, 61, 62}), nullptr);
}

TEST_F (ChordIdentificationTest, NoteSetsOfVoicings)
{
    // Letters count from 1 for C to 7 for B, and the black key 61 falls under 2. Octaves round
    // down, so -1 is the B of octave -1, not of octave 0.
    EXPECT_EQ (pitchToOctaveAndLetter (61), std::make_pair (5, 2));
    EXPECT_EQ (pitchToOctaveAndLetter (11), std::make_pair (0, 7));
    EXPECT_EQ (pitchToOctaveAndLetter (-1), std::make_pair (-1, 7));

    // The 2 is added to each interval: -13, 2 and 11. Negative pitches must wrap upwards, so -13
    // has pitch class 11 and gives B, the same note as 11. Passing false drops that repeat.
    const auto song = std::make_shared<const Voicing> (Pitches{-15, 0, 9}, "song", 0, 2);
    EXPECT_EQ (noteNames (chordPitchClassNotes (song, true)), "B D B");
    EXPECT_EQ (noteNames (chordPitchClassNotes (song, false)), "B D");

    // A scale without a third degree: the triad's III is dropped.
    const auto noThird =
        std::find_if (MusicDatabase::get().allScales.begin(), MusicDatabase::get().allScales.end(), [] (const ScalePtr& s) { return ! s->hasNumeral ("III"); });
    // The iterator is dereferenced below, so the test has to stop here if every scale has a third
    // degree.
    ASSERT_NE (noThird, MusicDatabase::get().allScales.end());
    const auto triad = std::make_shared<const Voicing> (Pitches{0, 4, 7}, "chord", 0, 0);
    EXPECT_EQ (spellNotesInScale (triad, *noThird, true),
               (std::vector<NotePtr>{(*noThird)->getNoteForNumeral ("I"), (*noThird)->getNoteForNumeral ("V")}));
}

TEST_F (ChordIdentificationTest, PlayedItems)
{
    const PlayableItem item (Pitches{48, 60, 64}, 0.5f);
    // One note for each key, with the C of 48 and 60 repeated; getNotes below names it once.
    EXPECT_EQ (noteNames (notesOfItem (item)), "C C E");
    EXPECT_EQ (noteNames (PlayableItem::getNotes (item)), "C E");
    EXPECT_EQ (noteOfMidiNote (MidiNote (61, 0.5f)), getNoteByName ("C#"));
    // A default MidiNote holds no pitch: it gives a null note and the pitch class -1.
    EXPECT_EQ (noteOfMidiNote (MidiNote()), nullptr);
    EXPECT_EQ (MidiNote (61, 0.5f).getPitchClass(), 1);
    EXPECT_EQ (MidiNote().getPitchClass(), -1);

    // The chord sounds what was played, with the played velocities.
    const PlayableItem played (Pitches{52, 60, 67}, std::vector<float>{0.2f, 0.4f, 0.9f});
    const auto chord = identifyChordFromNotes (played);
    ASSERT_NE (chord, nullptr);
    // The lowest key, 52, is an E, so the full name adds it as the bass of C major.
    EXPECT_EQ (chord->getName (true), "C maj / E");
    EXPECT_EQ (chord->getPitches (true), (Pitches{52, 60, 67}));
    EXPECT_EQ (chord->getVelocities(), (std::vector<float>{0.2f, 0.4f, 0.9f}));

    // Two keys of one pitch class are still analysed; one key is not.
    const auto octave = identifyChordFromNotes (PlayableItem (Pitches{60, 72}, 0.5f));
    ASSERT_NE (octave, nullptr);
    EXPECT_EQ (octave->getName (true), "C octave");
    // Equal keys count once, so 60 twice is a single pitch and gives no chord, whereas 60 and 72
    // are two.
    EXPECT_EQ (identifyChordFromNotes (PlayableItem (Pitches{60, 60}, 0.5f)), nullptr);

    const auto chordItem = recordedItemFromPlayableItem (played);
    ASSERT_NE (chordItem, nullptr);
    EXPECT_TRUE (chordItem->isChord());
    // The stored name leaves out the bass that getName (true) adds.
    EXPECT_EQ (chordItem->getProperty ("chordName"), "C maj");

    // One held pitch, even twice, is a group of notes.
    const auto notesItem = recordedItemFromPlayableItem (PlayableItem (Pitches{60, 60}, 0.5f));
    ASSERT_NE (notesItem, nullptr);
    EXPECT_TRUE (notesItem->isNotes());
    // Both notes are kept although they have the same pitch.
    EXPECT_EQ (notesItem->getNoteCount (true), 2);

    EXPECT_EQ (recordedItemFromPlayableItem (PlayableItem()), nullptr);
}

TEST_F (ChordIdentificationTest, MidiEventsAreGroupedByTheirTiming)
{
    struct Event
    {
        double time;
        int pitch;
        bool on;
    };

    const auto sequence = [] (std::initializer_list<Event> events)
    {
        // addEvent adds the given time to the message's own time stamp, which is 0 here. Events
        // with equal times keep the order in which they were added, so the rows can put the
        // note-offs at 480 before the note-ons at 480.
        juce::MidiMessageSequence s;

        for (const auto& e : events)
            s.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.pitch, (juce::uint8) 100)
                             : juce::MidiMessage::noteOff (1, e.pitch),
                        e.time);

        return s;
    };

    // A chord is shown by its name and any other item by its note count, so one string checks the
    // kind, number and order of the items.
    const auto names = [] (const std::vector<RecordedItemPtr>& items)
    {
        juce::StringArray list;

        for (const auto& i : items)
            list.add (i->isChord() ? i->getChord()->getChordName() : "notes " + juce::String (i->getNoteCount (true)));

        return list.joinIntoString (", ");
    };

    struct Row
    {
        const char* what;
        juce::MidiMessageSequence events;
        const char* expected;
    };

    // What is held together decides the grouping. In the arpeggio the keys start 40 apart but
    // overlap until 480, so they make one chord. In the first two rows every key is released
    // before the next chord starts, so there are two, with or without a pause between them.
    const Row rows[] = {
        {"back to back",
         sequence ({{0, 60, true},
                    {0, 64, true},
                    {0, 67, true},
                    {480, 60, false},
                    {480, 64, false},
                    {480, 67, false},
                    {480, 62, true},
                    {480, 65, true},
                    {480, 69, true},
                    {960, 62, false},
                    {960, 65, false},
                    {960, 69, false}}),
         "C maj, D min"},
        {"with a gap",
         sequence ({{0, 60, true},
                    {0, 64, true},
                    {0, 67, true},
                    {480, 60, false},
                    {480, 64, false},
                    {480, 67, false},
                    {520, 62, true},
                    {520, 65, true},
                    {520, 69, true},
                    {960, 62, false},
                    {960, 65, false},
                    {960, 69, false}}),
         "C maj, D min"},
        {"arpeggio",
         sequence (
             {{0, 60, true}, {40, 64, true}, {80, 67, true}, {480, 60, false}, {480, 64, false}, {480, 67, false}}),
         "C maj"},
        {"one held pitch", sequence ({{0, 60, true}, {480, 60, false}}), "notes 1"},
        // Still held at the end of the track: closed after the last event.
        {"unfinished", sequence ({{0, 60, true}, {0, 64, true}, {0, 67, true}}), "C maj"},
        {"nothing", sequence ({}), ""},
    };

    for (const auto& r : rows)
    {
        const auto items = recordedItemsFromMidiEvents (r.events);
        EXPECT_EQ (names (items), r.expected) << r.what;

        // The note-ons carry velocity 100, which must arrive scaled by 127. An empty result has no
        // items, so front() is not reached for it.
        for (const auto& i : items)
            EXPECT_FLOAT_EQ (i->getVelocities().front(), 100.0f / 127.0f) << r.what;
    }
}
