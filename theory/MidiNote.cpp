/*
 * Keeps a note's three times consistent and turns the note into MIDI events. Each setter changes
 * one time and derives a second, so the end stays start plus duration. Both builders first refuse
 * a note without a MIDI pitch, then take their messages from makeNoteOn and makeNoteOff, which
 * limit the channel and convert the velocity. The buffer receives whole sample positions, while
 * the sequence keeps the times as time stamps.
 */
#include "theory/MidiNote.h"

#include <cmath>
#include <limits>

namespace harvex
{

namespace
{
    int toSamplePosition (double position) noexcept
    {
        // Out-of-range positions clamp rather than overflow the integer.
        constexpr auto lowest = (double) std::numeric_limits<int>::min();
        constexpr auto highest = (double) std::numeric_limits<int>::max();

        // Tested first because limiting does not remove a NaN, and converting one to int is
        // undefined.
        if (std::isnan (position))
            return 0;

        return (int) std::trunc (juce::jlimit (lowest, highest, position));
    }
} // namespace

juce::uint8 velocityToMidiByte (float velocity) noexcept
{
    if (std::isnan (velocity))
        return 0;

    // nearbyint rounds ties to even in the default rounding mode.
    const auto scaled = std::nearbyint (juce::jlimit (-1.0f, 2.0f, velocity) * 127.0f);
    // Limiting to -1..2 before scaling keeps even an infinite velocity small enough for the int
    // cast; 1.5 scales to 190 and ends as 127.
    return (juce::uint8) juce::jlimit (0, 127, (int) scaled);
}

int velocityToStoredValue (float velocity) noexcept
{
    if (std::isnan (velocity))
        return 0;

    return (int) std::lround (juce::jlimit (0.0f, 1.0f, velocity) * 127.0f);
}

float storedValueToVelocity (int value) noexcept
{
    // Nothing is limited here: 254 gives about 2.
    return (float) value * (1.0f / 127.0f);
}

int clampMidiChannel (int channel) noexcept
{
    return juce::jlimit (1, 16, channel);
}

//==============================================================================
MidiNote::MidiNote (int p, float v, double s, double d) noexcept
    : pitch (p)
    , velocity (v)
    , start (s)
    , end (s + d)
    , duration (d)
{
}

void MidiNote::setStart (double newStart) noexcept
{
    start = newStart;
    end = start + duration;
}

void MidiNote::setDuration (double newDuration) noexcept
{
    duration = newDuration;
    end = start + duration;
}

void MidiNote::setEnd (double newEnd) noexcept
{
    end = newEnd;
    // An end before the start gives a negative duration: start 100 and end 40 make -60, which a
    // later setStart carries along.
    duration = end - start;
}

juce::MidiMessage MidiNote::makeNoteOn (int channel) const
{
    // The mask would turn pitch -1 into 127 and 128 into 0, so callers check hasMidiPitch first.
    return juce::MidiMessage::noteOn (clampMidiChannel (channel), pitch & 0x7f, velocityToMidiByte (velocity));
}

juce::MidiMessage MidiNote::makeNoteOff (int channel) const
{
    return juce::MidiMessage::noteOff (clampMidiChannel (channel), pitch & 0x7f, velocityToMidiByte (velocity));
}

juce::MidiBuffer MidiNote::toMidiBuffer (int channel, float timeScale, double offset, bool withNoteOn, bool withNoteOff,
                                         bool atZeroTime) const
{
    juce::MidiBuffer buffer;

    // A note without a MIDI pitch (the -1 of "no note") must not turn into note 127.
    if (! hasMidiPitch())
        return buffer;

    // The scale applies to the note's time and not to the offset: time 500 at scale 0.5 with
    // offset 10 lands on 260. With atZeroTime both events land on the offset.
    auto positionOf = [&] (double t)
    { return toSamplePosition ((atZeroTime ? 0.0 : (double) timeScale * t) + offset); };

    // Added before the note-off, because a MidiBuffer keeps insertion order for events at the same
    // position.
    if (withNoteOn)
        buffer.addEvent (makeNoteOn (channel), positionOf (start));

    if (withNoteOff)
        buffer.addEvent (makeNoteOff (channel), positionOf (end));

    return buffer;
}

juce::MidiMessageSequence MidiNote::toMidiMessageSequence (int channel, double timeAdjustment) const
{
    juce::MidiMessageSequence sequence;

    if (! hasMidiPitch())
        return sequence;

    auto on = makeNoteOn (channel);
    on.setTimeStamp (start);
    auto off = makeNoteOff (channel);
    off.setTimeStamp (end);

    sequence.addEvent (on, timeAdjustment);
    sequence.addEvent (off, timeAdjustment);
    // Pairing links only events already in the sequence, so it comes after both are added.
    sequence.updateMatchedPairs();
    return sequence;
}

} // namespace harvex
