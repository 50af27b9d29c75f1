#include "detection/PlayedNotes.h"

#include <gtest/gtest.h>

// The panic's note-offs of all channels take what sixteen note-offs take from each pitch, in one
// go or one by one, and the events after them still count.
TEST (PlayedNotes, EveryNoteOffOfAllChannelsCountsAsSixteenPerPitch)
{
    std::array<std::array<harvex::PlayedNotes::Pitch, 128>, 2> after;
    for (const bool inOrder : {true, false})
    {
        harvex::PlayedNotes played;
        juce::MidiBuffer notes;
        for (int k = 0; k < 20; ++k)
            notes.addEvent (juce::MidiMessage::noteOn (1 + k % 16, 60, (juce::uint8) 100), 0);
        for (int k = 0; k < 3; ++k)
            notes.addEvent (juce::MidiMessage::noteOn (2, 72, (juce::uint8) 90), 0);
        ASSERT_TRUE (played.follow (notes));
        ASSERT_EQ (played.pitches[60].count, 20);

        juce::MidiBuffer panic;
        for (int c = 1; c <= 16; ++c)
            for (int note = 0; note < 128; ++note)
                panic.addEvent (juce::MidiMessage::noteOff (inOrder ? c : 17 - c, note), 0);
        panic.addEvent (juce::MidiMessage::noteOn (5, 40, (juce::uint8) 80), 9);
        EXPECT_TRUE (played.follow (panic));

        EXPECT_EQ (played.pitches[60].count, 4);
        EXPECT_EQ (played.pitches[72].count, 0);
        EXPECT_EQ (played.pitches[40].count, 1);
        after[inOrder ? 0 : 1] = played.pitches;
    }

    for (int pitch = 0; pitch < 128; ++pitch)
        EXPECT_EQ (after[0][(size_t) pitch].count, after[1][(size_t) pitch].count) << "pitch " << pitch;
}
