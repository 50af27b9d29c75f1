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
