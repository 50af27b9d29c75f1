#pragma once

#include "theory/RecordedItem.h"

#include <juce_core/juce_core.h>

namespace harvex
{

/**
    Where the live analysis sends the chords it records while recording from audio. Called on the
    analysis worker.

    Nothing is ever deleted through this interface, so its destructor is protected and not virtual.
*/
class AudioChordTarget
{
public:
    /** AnalyserState "isRecording" is on and "analyserSource" is "audio". */
    virtual bool isRecordingAudio() = 0;
    virtual void recordItem (RecordedItemPtr item) = 0;

protected:
    ~AudioChordTarget() = default;
};

} // namespace harvex
