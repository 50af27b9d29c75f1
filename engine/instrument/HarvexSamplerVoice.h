#pragma once

#include "engine/instrument/VoiceEnvelope.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace harvex
{

class HarvexSamplerSound;

/** Plays one HarvexSamplerSound: linear interpolation through the sample and its loop, shaped by
    an envelope that runs at the output rate. */
class HarvexSamplerVoice : public juce::SynthesiserVoice
{
public:
    HarvexSamplerVoice() = default;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound, int pitchWheel) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    /** Releases the note within the given time, whatever the sound's own release; a retriggered
        note fades its previous instance this way. */
    void fadeOut (float releaseSeconds);

    /** Asks the memory system for the samples the next numSamples will read, so that the misses
        of all voices overlap instead of each voice waiting for its own in turn. */
    void prefetch (int numSamples) const noexcept;

    double getPitchRatio() const noexcept { return pitchRatio; }
    double getSourceSamplePosition() const noexcept { return sourceSamplePosition; }

private:
    template <typename Sample, bool stereoIn, bool stereoOut>
    void render (const HarvexSamplerSound& sound, const Sample* left, const Sample* right, float soundGain,
                 juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples);

    VoiceEnvelope envelope;
    const HarvexSamplerSound* playingSound = nullptr;
    const char* playingLeft = nullptr;
    const char* playingRight = nullptr;
    int playingBytesPerSample = sizeof (float);
    int playingLength = 0;
    double pitchRatio = 0.0;
    double sourceSamplePosition = 0.0;
    float lgain = 0.0f, rgain = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexSamplerVoice)
};

} // namespace harvex
