#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace harvex
{

/**
    The preview instrument's synthesiser: a retriggered note fades its previous instance out in
    1 ms instead of overlapping it with a full release, and voice stealing runs without the
    framework's sorted list, so that it allocates nothing on the audio thread.
*/
class HarvexSynthesiser : public juce::Synthesiser
{
public:
    HarvexSynthesiser() = default;

    static constexpr float retriggerFadeSeconds = 0.001f;

    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;

    /** The lock that guards the voices and sounds; rendering holds it. */
    const juce::CriticalSection& getSynthLock() const noexcept { return lock; }

protected:
    void renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples) override;
    using juce::Synthesiser::renderVoices;
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexSynthesiser)
};

} // namespace harvex
