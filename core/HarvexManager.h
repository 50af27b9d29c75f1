#pragma once

#include "core/HarvexState.h"
#include "theory/MusicDatabase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class HarvexAudioProcessor;

namespace harvex
{

/**
    The hub of one plug-in instance: it owns every model of the instance and holds the
    instance-wide values (tempo, ticks per beat, sample rate).
*/
class HarvexManager
{
public:
    explicit HarvexManager (HarvexAudioProcessor* processor);
    ~HarvexManager();

    //==============================================================================
    HarvexAudioProcessor* getProcessor() const noexcept { return processor; }

    /** The instance's settings and view state; it lives as long as the hub. */
    HarvexState& getState() noexcept { return state; }
    const HarvexState& getState() const noexcept { return state; }

    double getSampleRate() const noexcept { return sampleRate; }
    void setSampleRate (double newSampleRate);

    double getTempo() const noexcept { return tempo; }
    int getTicksPerBeat() const noexcept { return ticksPerBeat; }

    /** The running time of the audio stream in seconds, as the processor counts it. */
    double getElapsedSeconds() const noexcept;

private:
    // First member, so that it is acquired before everything else and released last: the first
    // hub of a process builds the shared music database, the last one frees it.
    MusicDatabaseHolder musicDatabase;
    HarvexAudioProcessor* processor;
    HarvexState state;
    double tempo = 90.0;
    int ticksPerBeat = 960;
    double sampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexManager)
};

} // namespace harvex
