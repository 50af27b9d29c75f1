#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace harvex
{

/**
    How a chord's tones are laid out: offsets from a base pitch whose meaning depends on the kind
    ("chord": semitones above the root, relativePitch = the root's pitch class; "song", "artist",
    "community", "voicing", "user": offsets from MIDI note 60; and so on).

    A voicing is shared by a chord and its copies. A chord that changes its layout takes a fresh
    voicing rather than writing into a shared one, so a voicing is never changed once a chord
    holds it.
*/
struct Voicing
{
    Voicing (std::vector<int> intervalsToUse, juce::String kindToUse, int relativePitchToUse, int transpositionToUse)
        : intervals (std::move (intervalsToUse))
        , kind (std::move (kindToUse))
        , relativePitch (relativePitchToUse)
        , transposition (transpositionToUse)
    {
    }

    std::vector<int> intervals;
    juce::String kind;
    int relativePitch = 0;
    /** Semitone transposition of a chord-set voicing; 0 elsewhere. */
    int transposition = 0;
};

using VoicingPtr = std::shared_ptr<const Voicing>;

/** The voicing kinds that the chord code reads. */
namespace voicingKinds
{
    inline const juce::String& chord()
    {
        static const juce::String k ("chord");
        return k;
    }
    inline const juce::String& song()
    {
        static const juce::String k ("song");
        return k;
    }
    inline const juce::String& artist()
    {
        static const juce::String k ("artist");
        return k;
    }
    inline const juce::String& community()
    {
        static const juce::String k ("community");
        return k;
    }
    inline const juce::String& voicing()
    {
        static const juce::String k ("voicing");
        return k;
    }
    inline const juce::String& user()
    {
        static const juce::String k ("user");
        return k;
    }
    inline const juce::String& named()
    {
        static const juce::String k ("named");
        return k;
    }
    inline const juce::String& rest()
    {
        static const juce::String k ("rest");
        return k;
    }
    /** An extracted layout: offsets from 12 * (octave + 2). */
    inline const juce::String& extraction()
    {
        static const juce::String k ("extraction");
        return k;
    }
    /** A layout made by detection or by applying a voicing shape: offsets from 12 * (octave + 2). */
    inline const juce::String& detection()
    {
        static const juce::String k ("detection");
        return k;
    }
} // namespace voicingKinds

} // namespace harvex
