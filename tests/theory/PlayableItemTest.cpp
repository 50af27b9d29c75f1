/*
 * Exercises the note container that can be played, from adding and removing notes through to MIDI
 * output and storage. Notes are kept in a list per pitch, and several tests depend on the
 * difference between a pitch that is absent and one whose list is empty. Timing, velocity rounding
 * and channel limits are checked on the raw MIDI bytes and sample positions. The last tests read
 * items from XML and send one through a tree and back. No database is needed here.
 */
#include "theory/PlayableItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace harvex;

namespace
{
// Copies the messages out in buffer order, and their sample positions too when a list is given.
// Callers pass temporary buffers, so the result must own its messages and not point into the
// buffer.
std::vector<juce::MidiMessage> messagesOf (const juce::MidiBuffer& buffer, std::vector<int>* positions = nullptr)
{
    std::vector<juce::MidiMessage> result;

    for (const auto meta : buffer)
    {
        result.push_back (meta.getMessage());

        if (positions != nullptr)
            positions->push_back (meta.samplePosition);
    }

    return result;
}
} // namespace

TEST (PlayableItem, AddNoteRejectsPitchesAndVelocitiesOutOfRange)
{
    struct Case
    {
        int pitch;
        float velocity;
        bool added;
    };

    // Both ends of each range are valid: 0 and 127 for pitch, 0.0 and 1.0 for velocity. NaN needs
    // its own row because it is neither below 0 nor above 1, so a check that only looks for values
    // outside the range would let it in.
    const Case cases[] = {
        {128, 0.5f, false},
        {-1, 0.5f, false},
        {60, 1.5f, false},
        {60, -0.01f, false},
        {60, std::numeric_limits<float>::quiet_NaN(), false},
        {60, 1.0f, true},
        {0, 0.0f, true},
        {127, 0.5f, true},
    };

    for (const auto& c : cases)
    {
        PlayableItem item;
        item.addNote (c.pitch, c.velocity, 0.0, 500.0);
        EXPECT_EQ (item.getNoteCount (true), c.added ? 1 : 0) << c.pitch << " " << c.velocity;

        // Every other way in applies the same rule.
        EXPECT_EQ (PlayableItem (c.pitch, c.velocity).getNoteCount (true), c.added ? 1 : 0);
        EXPECT_EQ (PlayableItem (std::vector<int>{c.pitch}, c.velocity).getNoteCount (true), c.added ? 1 : 0);
        EXPECT_EQ (PlayableItem ({MidiNote (c.pitch, c.velocity, 10.0, 20.0)}).getNoteCount (true), c.added ? 1 : 0);
    }
}

TEST (PlayableItem, TwoListsPairUpToTheShorterAndSkipInvalidPairs)
{
    // Pairs are matched by position before they are judged. 200 is no valid pitch, 64 is paired
    // with the invalid velocity 2.0, and 67 has no velocity at all, which leaves 60.
    const PlayableItem item (std::vector<int>{60, 200, 64, 67}, std::vector<float>{0.5f, 0.5f, 2.0f});
    EXPECT_EQ (item.getPitches (true), std::vector<int>{60});

    PlayableItem other;
    // The surplus third velocity is ignored.
    other.setNotesWithVelocities ({48, 52}, {0.25f, 1.0f, 0.5f});
    EXPECT_EQ (other.getPitches (true), (std::vector<int>{48, 52}));
    EXPECT_EQ (other.getVelocities(), (std::vector<float>{0.25f, 1.0f}));
}

TEST (PlayableItem, RemoveNoteTakesTheLastAddedThenTheKey)
{
    PlayableItem item;
    item.addNote (60, 0.2f, 0.0, 500.0);
    item.addNote (60, 0.9f, 10.0, 500.0);

    // Two notes share pitch 60. The one added last, with velocity 0.9, goes first, so the note
    // left over has 0.2.
    item.removeNote (60);
    ASSERT_EQ (item.getNoteCount (true), 1);
    EXPECT_FLOAT_EQ (item.getMidiNoteAt (0).velocity, 0.2f);

    item.removeNote (60);
    // Counting with false includes pitches whose list is empty, so 0 shows that the key itself
    // went with its last note.
    EXPECT_EQ (item.getNoteCount (false), 0);

    item.removeNote (60); // absent: nothing happens
    EXPECT_EQ (item.getNoteCount (false), 0);

    PlayableItem chord (std::vector<int>{60, 60, 64, 67}, 0.5f);
    // One note is removed for each note of the other item. The doubled 60 loses one and keeps one,
    // 67 disappears, and 72 has nothing to remove.
    chord.removeNotesOf (PlayableItem (std::vector<int>{60, 67, 72}, 0.5f));
    EXPECT_EQ (chord.getPitches (true), (std::vector<int>{60, 64}));
}

TEST (PlayableItem, TruncateAt)
{
    PlayableItem item;
    item.addNote (64, 0.5f, 200.0, 500.0); // starts after the cut: removed, key stays
    item.addNote (60, 0.5f, 0.0, 500.0);   // sounds across the cut: shortened
    item.addNote (67, 0.5f, 0.0, 120.0);   // ends exactly at the cut: unchanged

    item.truncateAt (120.0);

    // The two counts differ by pitch 64, whose list is now empty but whose key remains.
    EXPECT_EQ (item.getNoteCount (false), 3);
    EXPECT_EQ (item.getNoteCount (true), 2);

    // Indexes run over sounding notes in ascending pitch and pass over the empty 64, so 60 is at 0
    // and 67 at 1.
    const auto cut = item.getMidiNoteAt (0);
    EXPECT_EQ (cut.pitch, 60);
    EXPECT_EQ (cut.getEnd(), 120.0);
    EXPECT_EQ (cut.getDuration(), 120.0);

    const auto kept = item.getMidiNoteAt (1);
    EXPECT_EQ (kept.pitch, 67);
    EXPECT_EQ (kept.getEnd(), 120.0);

    item.removeNote (64); // its list is empty: nothing changes
    EXPECT_EQ (item.getNoteCount (false), 3);
}

TEST (PlayableItem, Queries)
{
    const PlayableItem item (std::vector<int>{76, 48, 64, 60}, 0.5f);
    // The lowest pitch of each pitch class is kept: 60 yields to 48, and 76 yields to 64.
    EXPECT_EQ (item.getPitchesOnePerPitchClass(), (std::vector<int>{48, 64}));

    const PlayableItem three (std::vector<int>{60, 64, 67}, 0.5f);
    // An index outside the item, above or below, gives a default note instead of failing. Callers
    // recognise it by pitch -1, since its duration of 500 looks like that of a real note.
    const auto none = three.getMidiNoteAt (5);
    EXPECT_EQ (none.pitch, -1);
    EXPECT_EQ (none.getStart(), 0.0);
    EXPECT_EQ (none.getEnd(), 500.0);
    EXPECT_EQ (none.getDuration(), 500.0);
    EXPECT_EQ (none.velocity, 0.0f);
    EXPECT_EQ (three.getMidiNoteAt (-1).pitch, -1);

    // With no notes there is no average, and the result is NaN. It compares unequal to everything,
    // itself included, so only isnan can detect it.
    EXPECT_TRUE (std::isnan (PlayableItem().getAverageVelocity()));
    EXPECT_FLOAT_EQ (PlayableItem (std::vector<int>{60, 64}, std::vector<float>{0.2f, 0.6f}).getAverageVelocity(),
                     0.4f);

    PlayableItem changed (std::vector<int>{60, 60, 64}, 0.5f);
    // Velocities are handed out per pitch, not per note: both notes on 60 take 0.1, and 64 takes
    // the second value. Unlike addNote, which rejects 3.0, this limits it to 1.0.
    changed.setVelocities ({0.1f, 3.0f});
    EXPECT_EQ (changed.getVelocities(), (std::vector<float>{0.1f, 0.1f, 1.0f}));
}

TEST (PlayableItem, Properties)
{
    PlayableItem item;
    item.setProperty ("chordName", "C maj");
    // Merging overwrites a key that is already there and adds new ones.
    item.mergeProperties ({{"chordName", "D min"}, {"source", "x"}});
    EXPECT_EQ (item.getProperty ("chordName"), "D min");

    // Removal goes by key alone, so the differing value does not matter. Reading the key
    // afterwards gives empty text.
    item.removeProperties ({{"source", "whatever"}});
    EXPECT_EQ (item.getProperties().size(), 1u);
    EXPECT_EQ (item.getProperty ("source"), "");
}

TEST (PlayableItem, MidiBytesAndStoredVelocities)
{
    // 62.5 / 127 scales back to exactly 62.5 in float, the one tie the two roundings split.
    const float tieAt62 = 62.5f / 127.0f;

    struct Case
    {
        int channel;
        float velocity;
        int status, midiVelocity, storedVelocity;
    };

    // A note-on status is 0x90 plus the channel less one, so channel 10 gives 0x99 and channel 16
    // gives 0x9f. Velocities are scaled by 127: 0.7 becomes 88.9 and rounds to 89 either way.
    const Case cases[] = {
        {1, 0.5f, 0x90, 64, 64},   // 63.5: ties to even for MIDI, away from zero when stored
        {0, 1.0f, 0x90, 127, 127}, // channel below 1 acts as 1
        {-5, 0.0f, 0x90, 0, 0},    {17, tieAt62, 0x9f, 62, 63}, // channel above 16 acts as 16
        {16, 0.7f, 0x9f, 89, 89},  {10, 0.25f, 0x99, 32, 32},   // 31.75
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.velocity);
        const PlayableItem item (60, c.velocity);
        std::vector<int> positions;
        const auto messages = messagesOf (item.toMidiBuffer (c.channel, 1.0f, 0.0), &positions);

        ASSERT_EQ (messages.size(), 2u);
        // The raw bytes are compared because JUCE's isNoteOn by default says no to a note-on with
        // velocity 0, which one of the rows has.
        EXPECT_EQ (messages[0].getRawData()[0], c.status);
        EXPECT_EQ (messages[0].getRawData()[1], 60);
        EXPECT_EQ (messages[0].getRawData()[2], c.midiVelocity);
        EXPECT_EQ (messages[1].getRawData()[0], c.status - 0x10); // note-off on the same channel
        EXPECT_EQ (messages[1].getRawData()[2], c.midiVelocity);  // with the note-on's velocity
        EXPECT_EQ (positions, (std::vector<int>{0, 500}));

        const auto tree = item.toValueTree();
        ASSERT_EQ (tree.getNumChildren(), 1);
        EXPECT_EQ ((int) tree.getChild (0)["velocity"], c.storedVelocity);
        EXPECT_EQ ((int) tree.getChild (0)["number"], 60);
    }
}

TEST (PlayableItem, MidiPositions)
{
    const MidiNote note (64, 0.5f, 100.0, 50.0);

    struct Case
    {
        float timeScale;
        double offset;
        bool atZeroTime;
        int onAt, offAt;
    };

    // Start and end are scaled first and the offset is added unscaled: 100 * 2.5 + 7.9 is 257.9,
    // and 150 * 2.5 + 7.9 is 382.9.
    const Case cases[] = {
        {1.0f, 0.0, false, 100, 150},
        {2.5f, 7.9, false, 257, 382}, // truncated toward zero
        {2.5f, 7.9, true, 7, 7},      // both at the offset
    };

    for (const auto& c : cases)
    {
        std::vector<int> positions;
        const auto messages =
            messagesOf (note.toMidiBuffer (1, c.timeScale, c.offset, true, true, c.atZeroTime), &positions);
        ASSERT_EQ (messages.size(), 2u);
        // When both messages share a position, the note-on still has to come first, or the note
        // would be started after its own note-off and keep sounding.
        EXPECT_TRUE (messages[0].isNoteOn());
        EXPECT_EQ (positions, (std::vector<int>{c.onAt, c.offAt}));
    }

    PlayableItem item;
    item.addNote (60, 0.5f, 0.0, 100.0);
    item.addNote (64, 0.5f, 10.0, 100.0);

    std::vector<int> ons, offs;
    // Only note-ons are written, each at its own start: 10 * 2 + 5 gives 25 for the second note.
    EXPECT_EQ (messagesOf (item.addNoteOnsTo (1, 2.0f, 5.0), &ons).size(), 2u);
    EXPECT_EQ (ons, (std::vector<int>{5, 25}));
    // The note-offs ignore the notes' own ends of 100 and 110 and go out together at the given
    // time, cut to a whole sample.
    const auto offMessages = messagesOf (item.addNoteOffsAt (1, 33.7), &offs);
    EXPECT_EQ (offs, (std::vector<int>{33, 33}));
    EXPECT_TRUE (offMessages[0].isNoteOff());
}

TEST (PlayableItem, NoNoteSendsNoMessage)
{
    // The default note's pitch -1 would otherwise come out as note 127.
    EXPECT_TRUE (MidiNote().toMidiBuffer (1, 1.0f, 0.0, true, true, false).isEmpty());
    EXPECT_EQ (MidiNote().toMidiMessageSequence (1, 0.0).getNumEvents(), 0);
    // Pitch 128 would lose its top bit in a MIDI data byte and come out as note 0.
    EXPECT_TRUE (MidiNote (128, 0.5f).toMidiBuffer (1, 1.0f, 0.0, true, true, false).isEmpty());
}

TEST (PlayableItem, MidiMessageSequence)
{
    const auto sequence = MidiNote (62, 1.0f, 10.0, 30.0).toMidiMessageSequence (3, 100.0);
    ASSERT_EQ (sequence.getNumEvents(), 2);
    // The offset is added to start and end, and time stamps are doubles, so nothing is cut to
    // whole samples here.
    EXPECT_EQ (sequence.getEventPointer (0)->message.getTimeStamp(), 110.0);
    EXPECT_EQ (sequence.getEventPointer (1)->message.getTimeStamp(), 140.0);
    // JUCE sets this link when updateMatchedPairs runs, not when an event is merely added.
    EXPECT_EQ (sequence.getEventPointer (0)->noteOffObject, sequence.getEventPointer (1));
    EXPECT_EQ (sequence.getEventPointer (0)->message.getChannel(), 3);
}

TEST (PlayableItem, TimingKeepsEndInStep)
{
    MidiNote note (60, 0.5f, 10.0, 20.0);
    EXPECT_EQ (note.getEnd(), 30.0);
    // Moving the start keeps the duration, so the end goes from 30 to 70. Changing the duration
    // keeps the start, so the end becomes 50 + 5.
    note.setStart (50.0);
    EXPECT_EQ (note.getEnd(), 70.0);
    note.setDuration (5.0);
    EXPECT_EQ (note.getEnd(), 55.0);

    MidiNote copy;
    // Assignment has to carry the end along with the start and duration it belongs to.
    copy = note;
    EXPECT_EQ (copy.getEnd(), 55.0);
}

TEST (PlayableItem, ReadFromXml)
{
    struct Case
    {
        const char* xml;
        bool hasItem;
        std::vector<int> pitches;
        std::vector<float> velocities;
    };

    // Tag names match in any letter case, and numbers are read leniently, so " 64x" counts as 64.
    // A note out of range is dropped without spoiling its neighbours. An item appears as soon as
    // the right element has a child, even an unknown one that adds no note, while an element with
    // no children gives null.
    const Case cases[] = {
        {R"(<PlayableItem><MidiNote number="60" velocity="127"/><MidiNote number="200" velocity="64"/></PlayableItem>)",
         true,
         {60},
         {1.0f}},
        {R"(<playableitem><midinote number=" 64x" velocity="+64"/></playableitem>)", true, {64}, {64.0f / 127.0f}},
        {R"(<PlayableItem><MidiNote number="60" velocity="128"/><MidiNote number="61" velocity="-1"/></PlayableItem>)",
         true,
         {},
         {}},
        {R"(<PlayableItem><MidiNote velocity="100"/></PlayableItem>)",
         true,
         {0},
         {100.0f / 127.0f}}, // missing counts 0
        {R"(<PlayableItem><Other number="60" velocity="64"/></PlayableItem>)", true, {}, {}},
        {R"(<PlayableItem/>)", false, {}, {}},
        {R"(<Chord><MidiNote number="60" velocity="64"/></Chord>)", false, {}, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        const auto xml = juce::parseXML (c.xml);
        ASSERT_NE (xml, nullptr);
        const auto item = playableItemFromXml (*xml);

        ASSERT_EQ (item != nullptr, c.hasItem);

        if (item == nullptr)
            continue;

        EXPECT_EQ (item->getPitches (true), c.pitches);
        const auto velocities = item->getVelocities();
        ASSERT_EQ (velocities.size(), c.velocities.size());
        for (size_t i = 0; i < velocities.size(); ++i)
            EXPECT_FLOAT_EQ (velocities[i], c.velocities[i]);
    }
}

TEST (PlayableItem, TreeRoundTrip)
{
    const PlayableItem item (std::vector<int>{67, 60, 64}, std::vector<float>{0.5f, 1.0f, 0.1f});
    const auto xml = item.toValueTree().createXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PlayableItem");

    const auto back = playableItemFromXml (*xml);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getPitches (true), (std::vector<int>{60, 64, 67}));
    // Velocities are stored as whole numbers, so 0.5 is written as 64 and read back as 64 / 127,
    // about 0.504. The pairs are compared because the exact floats do not survive.
    EXPECT_EQ (back->getNoteVelocityPairs(), item.getNoteVelocityPairs());
}
