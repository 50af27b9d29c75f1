/*
 * Checks a fixed-capacity note container that turns its notes into MIDI events at given ticks. The
 * tests cover which notes it accepts and in what order, how its events merge into a buffer that
 * already holds some, how it converts to and from a PlayableItem, and that copying and building
 * allocate nothing. pitchesOf and eventsOf flatten an item or a buffer into vectors, so that whole
 * results can be compared at once.
 */
#include "engine/transformer/EngineItem.h"
#include "support/AllocationCounter.h"
#include "theory/PlayableItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using harvex::EngineItem;

namespace
{
std::vector<int> pitchesOf (const EngineItem& item)
{
    std::vector<int> pitches;
    for (int i = 0; i < item.getNoteCount (true); ++i)
        pitches.push_back (item[i].pitch);
    return pitches;
}

struct Event
{
    int status, note, velocity, tick;
    bool operator== (const Event& o) const
    {
        return status == o.status && note == o.note && velocity == o.velocity && tick == o.tick;
    }
};

// Reads three bytes of each event, so the buffer may hold only three-byte messages such as notes
// and controllers.
std::vector<Event> eventsOf (const juce::MidiBuffer& buffer)
{
    std::vector<Event> events;
    for (const auto meta : buffer)
        events.push_back ({meta.data[0], meta.data[1], meta.data[2], meta.samplePosition});
    return events;
}
} // namespace

TEST (EngineItem, KeepsPitchOrderAndDropsInvalidNotes)
{
    EngineItem item;
    item.addNote (67, 0.5f);
    item.addNote (60, 0.5f, 10.0);
    item.addNote (64, 0.5f);
    item.addNote (60, 0.7f, 20.0);
    // Pitches outside 0 to 127, a velocity above 1 and a NaN velocity are all ignored, so no 62
    // appears in the list below.
    item.addNote (128, 0.5f);
    item.addNote (-1, 0.5f);
    item.addNote (62, 1.5f);
    item.addNote (62, std::nanf (""));

    EXPECT_EQ (pitchesOf (item), (std::vector<int>{60, 60, 64, 67}));
    EXPECT_DOUBLE_EQ (item[0].getStart(), 10.0); // adding order within one key
    EXPECT_DOUBLE_EQ (item[1].getStart(), 20.0);
    // With false each key counts once: 60, 60, 64, 67 make three, against four notes in all.
    EXPECT_EQ (item.getNoteCount (false), 3);

    item.removeNote (60); // the last added note of the key
    ASSERT_EQ (item.getNoteCount (true), 3);
    EXPECT_DOUBLE_EQ (item[0].getStart(), 10.0);
    // Index 7 is past the three notes left. The answer is a note with pitch -1.
    EXPECT_EQ (item.getMidiNoteAt (7).pitch, -1);
}

TEST (EngineItem, DropsWhatDoesNotFitAndCountsIt)
{
    EngineItem item;
    for (int i = 0; i < EngineItem::capacity + 5; ++i)
        item.addNote (i % 128, 0.5f);

    EXPECT_EQ (item.getNoteCount (true), EngineItem::capacity);
    EXPECT_EQ (item.getDroppedCount(), 5);
}

TEST (EngineItem, TruncatesAndBuildsMidiAtTicks)
{
    EngineItem item;
    item.addNote (60, 1.0f, 0.0, 960.0);
    item.addNote (64, 0.5f, 480.0, 960.0);
    item.addNote (67, 0.5f, 1000.0, 100.0);
    // Arguments three and four of addNote are start and length. The 64 would end at 1440 and is
    // cut to 960, while the 67 starts at 1000, after the cut, and disappears.
    item.truncateAt (960.0);

    juce::MidiBuffer buffer;
    // The offset of 100 is added to each tick, so 480 becomes 580 and the common end 1060.
    // Velocity 0.5 gives 63.5, which is cut to 63, and channel 2 shows as 0x91.
    item.toMidiMessageSequence (buffer, 2, 1.0f, 100.0);
    EXPECT_EQ (eventsOf (buffer), (std::vector<Event>{
                                      {0x91, 60, 127, 100},
                                      {0x91, 64, 63, 580},
                                      {0x81, 60, 0, 1060},
                                      {0x81, 64, 0, 1060},
                                  }));

    buffer.clear();
    item.addNoteOffsAt (buffer, 0, 5.9); // channel clamped to 1, tick truncated
    EXPECT_EQ (eventsOf (buffer), (std::vector<Event>{{0x80, 60, 0, 5}, {0x80, 64, 0, 5}}));
}

TEST (EngineItem, KeepsTheBuffersOrderForEventsOfOneTick)
{
    // Events of one tick stay in the order they were made, after what the buffer held at that tick.
    EngineItem item;
    item.addNote (60, 1.0f, 0.0, 480.0);
    item.addNote (62, 1.0f, 480.0, 480.0);
    // A note of length 0 has its on and off at the same tick. The on must stay first, or a
    // receiver would be left with a hanging note.
    item.addNote (64, 1.0f, 480.0, 0.0);

    juce::MidiBuffer buffer;
    const juce::uint8 controller[] = {0xb0, 64, 127};
    buffer.addEvent (controller, 3, 480);
    item.toMidiMessageSequence (buffer, 1, 1.0f, 0.0);
    EXPECT_EQ (eventsOf (buffer), (std::vector<Event>{
                                      {0x90, 60, 127, 0},
                                      {0xb0, 64, 127, 480},
                                      {0x80, 60, 0, 480},
                                      {0x90, 62, 127, 480},
                                      {0x90, 64, 127, 480},
                                      {0x80, 64, 0, 480},
                                      {0x80, 62, 0, 960},
                                  }));

    buffer.clear();
    // The factor 2.0 stretches the starts before the offset is added: 480 * 2 + 10 = 970.
    item.addNoteOnsTo (buffer, 1, 2.0f, 10.0);
    EXPECT_EQ (eventsOf (buffer),
               (std::vector<Event>{{0x90, 60, 127, 10}, {0x90, 62, 127, 970}, {0x90, 64, 127, 970}}));
}

TEST (EngineItem, PlacesEventsAfterWhatTheBufferHoldsUpToTheirTick)
{
    // A buffer that ends exactly at the first new tick, and one with an event past it: the new
    // events go after the earlier ones of their tick and before the later ones either way.
    EngineItem item;
    item.addNote (60, 1.0f, 0.0, 10.0);
    item.addNote (64, 1.0f, 0.0, 10.0);
    const juce::uint8 controller[] = {0xb1, 1, 5};

    for (const int controllerTick : {20, 21})
    {
        SCOPED_TRACE (controllerTick);
        juce::MidiBuffer ons, offs;
        ons.addEvent (controller, 3, controllerTick);
        offs.addEvent (controller, 3, controllerTick);
        item.addNoteOnsTo (ons, 2, 1.0f, 20.0);
        item.addNoteOffsAt (offs, 2, 20.0);

        // Only a controller at tick 20 shares the tick of the new events and stays ahead of them.
        // At 21 it has to follow them.
        const bool before = controllerTick == 20;
        const Event control{0xb1, 1, 5, controllerTick};
        std::vector<Event> expectedOns{{0x91, 60, 127, 20}, {0x91, 64, 127, 20}};
        std::vector<Event> expectedOffs{{0x81, 60, 0, 20}, {0x81, 64, 0, 20}};
        for (auto* expected : {&expectedOns, &expectedOffs})
            expected->insert (before ? expected->begin() : expected->end(), control);
        EXPECT_EQ (eventsOf (ons), expectedOns);
        EXPECT_EQ (eventsOf (offs), expectedOffs);
    }
}

TEST (EngineItem, CutsAChordNameAtACharacterBoundary)
{
    EngineItem item;
    // One byte is left under the limit and the last character needs two. Keeping its first byte
    // would leave broken UTF-8, so the character is dropped whole.
    std::string name (EngineItem::maxChordNameBytes - 1, 'a');
    name += "\xc3\xa9"; // two-byte character straddling the limit
    item.setChordName (name.c_str());

    EXPECT_EQ (std::string (item.getChordName()), std::string (EngineItem::maxChordNameBytes - 1, 'a'));
    EXPECT_TRUE (item.hasProperties());
    item.clearProperties();
    EXPECT_FALSE (item.hasChordName());
}

TEST (EngineItem, RoundTripsThroughPlayableItem)
{
    harvex::PlayableItem source (std::vector<int>{60, 64, 67}, 0.5f);
    source.setProperty ("chordName", juce::String::fromUTF8 ("C maj\xe2\x99\xaf"));
    // The property is text in a PlayableItem but a number in an EngineItem, so \"17\" must become
    // 17 and then the same text again.
    source.setProperty ("originalSamplePosition", "17");

    const auto item = EngineItem::fromPlayableItem (source);
    EXPECT_EQ (pitchesOf (item), (std::vector<int>{60, 64, 67}));
    EXPECT_EQ (item.getOriginalSamplePosition(), 17);

    const auto back = item.toPlayableItem();
    EXPECT_EQ (back.getProperty ("chordName"), source.getProperty ("chordName"));
    EXPECT_EQ (back.getProperty ("originalSamplePosition"), "17");
    EXPECT_EQ (back.getPitches (false), source.getPitches (false));
}

TEST (EngineItem, CopiesAndBuildsWithoutAllocating)
{
    auto a = std::make_unique<EngineItem>();
    auto b = std::make_unique<EngineItem>();
    juce::MidiBuffer buffer;
    // Reserved before the counter exists, as are the two items. From the counter's construction
    // on, any allocation in this scope makes the test fail.
    buffer.ensureSize (4096);

    harvex::test::ScopedAllocationCounter counter;
    // Starts are 10 ticks apart and lengths 100, so ons and offs interleave and many events must
    // be inserted in the middle of the buffer. 40 notes give the 80 events checked at the end.
    for (int i = 0; i < 40; ++i)
        a->addNote (40 + i, 0.5f, i * 10.0, 100.0);
    a->setChordName ("C maj");
    *b = *a;
    // Taking out the copied notes and adding them again covers both operations and leaves the same
    // 40 notes.
    b->removeNotesOf (*a);
    b->addNotesFrom (*a);
    b->toMidiMessageSequence (buffer, 1, 1.0f, 0.0);
    EXPECT_EQ (counter.getCount(), 0u);
    EXPECT_EQ (buffer.getNumEvents(), 80);
}
