#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace harvex
{

/**
    Writes rendered sequences (positions in ticks, 960 to a quarter note) as standard MIDI files of
    format 1: a first track with the tempo and time signature, then the sequence's own track.
    Message thread or any worker; never the audio thread.
*/
class MidiFileWriter
{
public:
    static constexpr int ticksPerQuarterNote = 960;

    struct Timing
    {
        double bpm = 90.0;
        int numerator = 4, denominator = 4;
    };

    /** The file's bytes; false when the stream would not take them. */
    static bool write (const juce::MidiMessageSequence& sequence, const Timing& timing, juce::OutputStream& out);

    /** Written under a temporary name and renamed over the target, so that a failed write leaves
        what was there before; the result says why it failed. */
    static juce::Result writeToFile (const juce::MidiMessageSequence& sequence, const Timing& timing,
                                     const juce::File& target);

    /** Any MIDI file, written the same way: under a temporary name, then renamed over the target. */
    static juce::Result writeFileToTarget (const juce::MidiFile& file, const juce::File& target);

    /** The private folder for files handed to a host by drag-out: created for the user alone
        (0700) and refused when it is a link or someone else's. */
    static juce::Result prepareDragOutFolder (const juce::File& folder);
};

} // namespace harvex
