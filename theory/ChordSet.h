#pragma once

#include "theory/Voicing.h"

#include <memory>
#include <vector>

namespace harvex
{

/**
    One named collection of chord voicings offered by the chord browser: a built-in set or one
    the user saved. It holds data only and knows nothing of files. The content library keeps the
    untransposed sets; the browser asks for transposed copies.
*/
class ChordSet
{
public:
    ChordSet (juce::String name, std::vector<VoicingPtr> voicings, juce::String folder, juce::String subfolder,
              juce::Uuid uuid, juce::int32 index, juce::String type, juce::String category, juce::String source,
              juce::String fileName);

    /** Stores the transposition only; the voicings stay as they are. */
    void setTransposition (int semitones) noexcept { transposition = semitones; }
    int getTransposition() const noexcept { return transposition; }

    /** A copy whose voicings carry the given transposition in place of their own; the source is
        not changed. Empty for an empty set pointer. */
    static std::shared_ptr<ChordSet> withTransposition (const std::shared_ptr<const ChordSet>& set, int semitones);

    //==============================================================================
    juce::String name;
    std::vector<VoicingPtr> voicings;
    /** "Voicings", "Song Sets", "Artist Sets", "Community" or "User Sets". */
    juce::String folder;
    juce::String subfolder;
    juce::Uuid uuid;
    /** Position in the content library's load order, from 1. */
    juce::int32 index = 0;
    juce::String type;
    juce::String category;
    juce::String source;
    /** The name followed by ".xml" for a user set; empty for a built-in set. */
    juce::String fileName;

private:
    juce::int32 transposition = 0;

    JUCE_LEAK_DETECTOR (ChordSet)
};

using ChordSetPtr = std::shared_ptr<ChordSet>;

} // namespace harvex
