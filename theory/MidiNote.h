#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace harvex
{

/**
    One timed note of a playable item. Times carry no unit of their own; the MIDI builders
    take a time scale and an offset. The end is always start + duration.
*/
class MidiNote
{
public:
    /** A note that is no note: pitch -1, velocity 0, starting at 0 and lasting 500. */
    MidiNote() = default;
    MidiNote (int pitch, float velocity, double start = 0.0, double duration = 500.0) noexcept;
    // Inline: items copy and shift notes on the audio thread, many at a time.
    MidiNote (const MidiNote& other) noexcept
        : pitch (other.pitch), velocity (other.velocity), start (other.start), end (other.start + other.duration),
          duration (other.duration)
    {
    }

    MidiNote& operator= (const MidiNote& other) noexcept
    {
        pitch = other.pitch;
        velocity = other.velocity;
        start = other.start;
        duration = other.duration;
        end = start + duration;
        return *this;
    }

    //==============================================================================
    double getStart() const noexcept { return start; }
    double getEnd() const noexcept { return end; }
    double getDuration() const noexcept { return duration; }

    /** Moves the note, keeping its duration. */
    void setStart (double newStart) noexcept;
    void setDuration (double newDuration) noexcept;
    /** Moves the end, keeping the start; the duration follows. */
    void setEnd (double newEnd) noexcept;

    //==============================================================================
    /** The note-on and/or note-off of this note at sample positions
        trunc ((atZeroTime ? 0 : timeScale * time) + offset). */
    juce::MidiBuffer toMidiBuffer (int channel, float timeScale, double offset, bool withNoteOn, bool withNoteOff,
                                   bool atZeroTime) const;

    /** The note-on at the start and the note-off at the end, matched as a pair. */
    juce::MidiMessageSequence toMidiMessageSequence (int channel, double timeAdjustment) const;

    /** The note-on of this note; only valid for pitches 0..127. */
    juce::MidiMessage makeNoteOn (int channel) const;
    /** The note-off of this note, carrying the same velocity byte as its note-on. */
    juce::MidiMessage makeNoteOff (int channel) const;

    /** The pitch rem 12, keeping its sign: -1 for the default note. */
    int getPitchClass() const noexcept { return pitch % 12; }

    /** Whether this note can be sent as MIDI at all. */
    bool hasMidiPitch() const noexcept { return pitch >= 0 && pitch < 128; }

    //==============================================================================
    int pitch = -1;
    float velocity = 0.0f;

private:
    double start = 0.0;
    double end = 500.0;
    double duration = 500.0;
};

//==============================================================================
/** The MIDI velocity byte of a velocity 0..1: v * 127 in float, rounded half to even, limited to 0..127. */
juce::uint8 velocityToMidiByte (float velocity) noexcept;

/** The stored 0..127 form of a velocity 0..1: v * 127 in float, rounded half away from zero. */
int velocityToStoredValue (float velocity) noexcept;

/** The velocity 0..1 of a stored 0..127 value. */
float storedValueToVelocity (int value) noexcept;

/** MIDI channels are 1..16: lower values act as 1, higher as 16. */
int clampMidiChannel (int channel) noexcept;

} // namespace harvex
