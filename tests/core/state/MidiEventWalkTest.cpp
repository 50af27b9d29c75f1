#include "core/state/MidiEventWalk.h"

#include <gtest/gtest.h>

#include <vector>

// The in-place walk sees what the buffer's own iterator sees: every event, in order, with its
// time, its size and its bytes, long system-exclusive messages and equal times included.
TEST (MidiEventWalkTest, VisitsWhatTheBuffersIteratorVisits)
{
    juce::MidiBuffer buffer;
    std::vector<juce::uint8> body (300, 0x11);
    buffer.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 90), 5);
    buffer.addEvent (juce::MidiMessage::createSysExMessage (body.data(), (int) body.size()), 5);
    buffer.addEvent (juce::MidiMessage::noteOff (16, 127), 0);
    buffer.addEvent (juce::MidiMessage::programChange (1, 7), 4095);
    buffer.addEvent (juce::MidiMessage::allNotesOff (2), 5);

    using Event = std::tuple<int, std::vector<juce::uint8>>;
    std::vector<Event> expected, seen;
    for (const auto meta : buffer)
        expected.emplace_back (meta.samplePosition, std::vector<juce::uint8> (meta.data, meta.data + meta.numBytes));

    harvex::forEachMidiEvent (buffer, [&] (const juce::uint8* data, int numBytes, int time)
                              { seen.emplace_back (time, std::vector<juce::uint8> (data, data + numBytes)); });

    ASSERT_EQ (expected.size(), 5u);
    EXPECT_EQ (seen, expected);

    int visits = 0;
    harvex::forEachMidiEvent (juce::MidiBuffer(), [&] (const juce::uint8*, int, int) { ++visits; });
    EXPECT_EQ (visits, 0);
}

namespace
{
// The all-channels note-offs as the framework lays them out, in the given order of channels.
juce::MidiBuffer everyNoteOff (bool reversed = false, int leaveOutNote = -1, juce::uint8 firstVelocity = 0)
{
    juce::MidiBuffer buffer;
    for (int c = 1; c <= 16; ++c)
        for (int note = 0; note < 128; ++note)
            if (note != leaveOutNote)
                buffer.addEvent (juce::MidiMessage::noteOff (reversed ? 17 - c : c, reversed ? 127 - note : note,
                                                             c == 1 && note == 0 ? firstVelocity : (juce::uint8) 0),
                                 0);
    return buffer;
}
} // namespace

// A buffer that begins with the note-off of every note of every channel makes one call for them,
// then visits what follows; any other buffer is visited event by event.
TEST (MidiEventWalkTest, FoldsTheAllChannelsNoteOffsAtTheStartIntoOneCall)
{
    struct Case
    {
        const char* name;
        juce::MidiBuffer buffer;
        int folds, visits;
    };
    const auto withTail = [] (juce::MidiBuffer b)
    {
        b.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        b.addEvent (juce::MidiMessage::controllerEvent (2, 64, 0), 7);
        return b;
    };
    juce::MidiBuffer noteFirst;
    noteFirst.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    noteFirst.addEvents (everyNoteOff(), 0, -1, 0);
    juce::MidiBuffer late;
    for (const auto meta : everyNoteOff())
        late.addEvent (meta.data, meta.numBytes, 1);

    Case cases[] = {
        {"every note-off, then more", withTail (everyNoteOff()), 1, 2},
        {"every note-off alone", everyNoteOff(), 1, 0},
        {"in another order", everyNoteOff (true), 0, 2048},
        {"one note short", withTail (everyNoteOff (false, 5)), 0, 2034},
        {"after a note-on", noteFirst, 0, 2049},
        {"a note-off with a velocity among them", everyNoteOff (false, -1, 64), 0, 2048},
        {"a sample late", late, 0, 2048},
    };

    for (auto& c : cases)
    {
        int folds = 0;
        std::vector<int> times;
        harvex::forEachMidiEvent (
            c.buffer, [&] { ++folds; }, [&] (const juce::uint8*, int, int time) { times.push_back (time); });
        EXPECT_EQ (folds, c.folds) << c.name;
        EXPECT_EQ ((int) times.size(), c.visits) << c.name;
        EXPECT_EQ (harvex::AllNotesOff::begins (c.buffer), c.folds == 1) << c.name;
    }

    // What follows the fold comes with its own times and bytes.
    std::vector<std::pair<int, int>> tail;
    harvex::forEachMidiEvent (
        withTail (everyNoteOff()), [] {},
        [&] (const juce::uint8* data, int, int time) { tail.emplace_back (time, data[0]); });
    EXPECT_EQ (tail, (std::vector<std::pair<int, int>>{{0, 0x90}, {7, 0xb1}}));
}
