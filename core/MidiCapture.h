#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace harvex
{

/**
    The MIDI take that the progression builder's capture controls record and the MIDI engine fills
    while capturing. The audio thread reads isCapturing, so it is atomic; the take itself is guarded
    by the engine's own lock.
*/
struct MidiCapture
{
    std::atomic<bool> isCapturing{false};
    /** A stopped take is ready to be dragged out. */
    bool hasTake = false;
    juce::Array<juce::MidiMessage> messages;
    /** The MIDI drag button drags the take instead of the progression. */
    bool dragsCapture = false;

    void start()
    {
        isCapturing = true;
        hasTake = false;
        messages.clear(); // frees the memory too
        dragsCapture = true;
    }

    void stop()
    {
        isCapturing = false;
        hasTake = true;
    }

    void reset()
    {
        isCapturing = false;
        hasTake = false;
        dragsCapture = false;
        messages.clear();
    }
};

} // namespace harvex
