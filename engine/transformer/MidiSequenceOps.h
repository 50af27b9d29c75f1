#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace harvex
{

/**
    Operations on tick-timed sequences (MidiBuffers whose positions are ticks): cutting, shifting,
    stretching, windowing and joining the engine's rendered performances.

    Each writes into a result buffer the caller owns (cleared first, its storage kept), so that on
    the audio thread they work in storage reserved beforehand and allocate nothing once the buffers
    are large enough. The result must not be one of the inputs. Notes are matched by note number
    only; a note-off is a 0x8n status or a 0x9n status with velocity 0. Positions computed from
    doubles are truncated toward zero.
*/

/** MidiBuffer::isEmpty, inline: the audio pass asks it of a dozen buffers in every block. */
inline bool hasNoEvents (const juce::MidiBuffer& buffer) noexcept
{
    return buffer.data.isEmpty();
}

/** Appends an event at the buffer's end without searching it, where addEvent walks the whole
    buffer for every event: the caller adds in time order. */
void appendInOrder (juce::MidiBuffer& buffer, const juce::uint8* data, int numBytes, int time) noexcept;

/** The two sorted buffers as one, in time order: at equal times the first's events go first, as
    addEvent would place the second's after them. Linear, where adding the second's events one by
    one costs the square of the buffer. */
void mergeInOrder (const juce::MidiBuffer& first, const juce::MidiBuffer& second, juce::MidiBuffer& result) noexcept;

/** Every event at position x factor + offset. */
void scaleTimes (const juce::MidiBuffer& sequence, double factor, double offset, juce::MidiBuffer& result) noexcept;

/** The sequence followed by a copy of all its events at position + shift. */
void appendShiftedCopy (const juce::MidiBuffer& sequence, double shift, juce::MidiBuffer& result) noexcept;

/** The events in [from, to], both ends included. With carryIn, notes sounding at `from` start
    again there (a note-off exactly at `from` is dropped); with closeAtEnd, a note-on exactly at
    `to` is dropped and notes still sounding at `to` are closed there. */
void sliceWindow (const juce::MidiBuffer& sequence, double from, double to, bool carryIn, bool closeAtEnd,
                  juce::MidiBuffer& result) noexcept;

/** The first sequence up to `at` followed by the second from `at` on; a note that ends in the
    first exactly where it starts in the second sounds on without a new attack. The two scratch
    buffers hold the two halves while they are joined. */
void joinTied (const juce::MidiBuffer& first, const juce::MidiBuffer& second, float at, juce::MidiBuffer& result,
               juce::MidiBuffer& scratchFirst, juce::MidiBuffer& scratchSecond) noexcept;

/** The events of the endlessly repeated sequence that fall in [position, position + length), at
    their place on the absolute timeline plus offset. The window may span any number of loops; a
    part of it before position 0 holds nothing; a loop length that is not positive gives nothing.
    Without closeAtEnd, the events exactly at the window's end are left to the next window.
    `scratch` holds the repeated copies. */
void loopWindow (const juce::MidiBuffer& sequence, double position, double length, double loopLength, double offset,
                 bool closeAtEnd, juce::MidiBuffer& result, juce::MidiBuffer& scratch) noexcept;

/** loopWindow over [from, to): a window that ends where the next one starts splits the events
    between the two exactly. */
void loopWindowBetween (const juce::MidiBuffer& sequence, double from, double to, double loopLength, double offset,
                        bool closeAtEnd, juce::MidiBuffer& result, juce::MidiBuffer& scratch) noexcept;

/** Drops the note-ons at or after `at` and their note-offs, moves the note-offs of notes that
    started earlier to `at` + shift, and keeps what lies before the cut (shifted) only with
    keepEarlier. */
void cutAt (const juce::MidiBuffer& sequence, int at, bool keepEarlier, int shift, juce::MidiBuffer& result) noexcept;

/** cutAt without the earlier events: only the note-offs of the notes sounding across the cut. */
void cutAtShifted (const juce::MidiBuffer& sequence, int at, int shift, juce::MidiBuffer& result) noexcept;

} // namespace harvex
