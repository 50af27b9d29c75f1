#pragma once

#include "theory/Chord.h"

#include <juce_core/juce_core.h>

namespace harvex
{

/**
    The two audio labels as the audio analysis writes them, from its worker thread. Each label is
    a FlaggedText, so a write is one atomic exchange and the status bar reads a whole text.

    Nothing is ever deleted through this interface, so its destructor is protected and not virtual.
*/
class AudioLabels
{
public:
    /** Both audio labels, e.g. "-" once the audio has gone silent. */
    virtual void setAudioLabels (const juce::String& text) = 0;

    /** The notes label names the chord's notes as the MIDI notes label would, the chord label
        the chord, spelled in the selected scale when one is selected. */
    virtual void showAudioChord (const Chord& chord) = 0;

protected:
    ~AudioLabels() = default;
};

} // namespace harvex
