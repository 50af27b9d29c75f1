#pragma once

#include "engine/instrument/VoiceEnvelope.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace harvex
{

class HarvexSamplerSound;

/** Plays one HarvexSamplerSound: linear interpolation through the sample and its loop, shaped by
    an envelope that runs at the output rate.

    What a block reads of the voice sits in two cache lines of its own besides the framework's
    fields, with its sound's figures copied in when the note starts, so that a block after a sleep
    fetches little beyond the samples themselves. */
class alignas (64) HarvexSamplerVoice final : public juce::SynthesiserVoice
{
public:
    HarvexSamplerVoice() = default;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound, int pitchWheel) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    /** Here, so that the synthesiser's walk over its voices passes a silent voice without a call. */
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override
    {
        // Set whenever the voice starts a note, and held by the voice while it is active.
        if (getCurrentlyPlayingNote() >= 0 && playingSound != nullptr && outputBuffer.getNumChannels() > 0)
            renderNote (outputBuffer, startSample, numSamples);
    }
    using juce::SynthesiserVoice::renderNextBlock;

    /** Releases the note within the given time, whatever the sound's own release; a retriggered
        note fades its previous instance this way. */
    void fadeOut (float releaseSeconds);

    /** Asks the memory system for the samples the next numSamples will read, so that the misses
        of all voices overlap instead of each voice waiting for its own in turn. */
    void prefetch (int numSamples) const noexcept
    {
        if (getCurrentlyPlayingNote() >= 0 && playingLeft != nullptr)
            prefetchSamples (numSamples);
    }

    /** The sound of the note playing, the same as getCurrentlyPlayingSound() without its reference. */
    const HarvexSamplerSound* getPlayingSound() const noexcept { return playingSound; }
    double getPitchRatio() const noexcept { return pitchRatio; }
    double getSourceSamplePosition() const noexcept { return sourceSamplePosition; }

private:
    void renderNote (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples);
    void prefetchSamples (int numSamples) const noexcept;

    template <typename Sample, bool stereoIn, bool stereoOut>
    void render (const Sample* left, const Sample* right, juce::AudioBuffer<float>& outputBuffer, int startSample,
                 int numSamples);

    // The first line holds what the prefetch reads and the sample walk's figures; the second the
    // envelope and the gains.
    alignas (64) const char* playingLeft = nullptr;
    const char* playingRight = nullptr;
    double pitchRatio = 0.0;
    double sourceSamplePosition = 0.0;
    int playingBytesPerSample = sizeof (float);
    /** The samples held, and of them the length that plays. */
    int playingLength = 0, playingSampleLength = 0;
    int playingLoopStart = -1, playingLoopEnd = -1, playingLoopLength = 0;
    /** The sound's gain, with the 16-bit scale for a compact sound. */
    float playingGain = 1.0f;
    float lgain = 0.0f;
    alignas (64) VoiceEnvelope envelope;
    const HarvexSamplerSound* playingSound = nullptr;
    float rgain = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexSamplerVoice)
};

} // namespace harvex
