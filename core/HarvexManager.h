#pragma once

#include "core/HarvexState.h"
#include "core/LatestValueMailbox.h"
#include "theory/MusicDatabase.h"
#include "theory/PlayableItem.h"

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

    /** Where the audio thread posts the item it last played; the message thread writes it into
        TriggerState.lastPlayableItem, since the state is never written on the audio thread. */
    LatestValueMailbox<PlayableItem>& getLastPlayedItemMailbox() noexcept { return lastPlayedItemMailbox; }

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
    LatestValueMailbox<PlayableItem> lastPlayedItemMailbox {
        [this] (const PlayableItem* item) { state.triggerState.setLastPlayableItem (item); }
    };
    double tempo = 90.0;
    int ticksPerBeat = 960;
    double sampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexManager)
};

} // namespace harvex
