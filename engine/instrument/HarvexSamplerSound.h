#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace harvex
{

/**
    One sample file of a preview sound: decoded whole into memory when it is made, cut to a
    maximum length, with the loop crossfade baked in, so that playing it only interpolates.
*/
class HarvexSamplerSound : public juce::SynthesiserSound
{
public:
    HarvexSamplerSound (const juce::String& name, juce::AudioFormatReader& source, const juce::BigInteger& notes,
                        int rootNote, double attackSeconds, double releaseSeconds, double maxLengthSeconds, float gain,
                        int loopStart, int loopEnd, int crossfadeLength, int crossfadeMode);

    bool appliesToNote (int midiNoteNumber) override;
    bool appliesToChannel (int midiChannel) override;

    const juce::String& getName() const noexcept { return name; }
    /** nullptr for a sound that could not be read; it answers no note. */
    const juce::AudioBuffer<float>* getAudioData() const noexcept { return data.get(); }
    double getSourceSampleRate() const noexcept { return sourceSampleRate; }
    int getLength() const noexcept { return length; }
    int getMidiRootNote() const noexcept { return midiRootNote; }
    bool isLooped() const noexcept { return loopStart >= 0; }
    int getLoopStart() const noexcept { return loopStart; }
    int getLoopEnd() const noexcept { return loopEnd; }
    int getLoopLength() const noexcept { return loopLength; }
    float getGain() const noexcept { return gain; }
    const juce::ADSR::Parameters& getEnvelope() const noexcept { return envelope; }

private:
    void bakeCrossfade (int crossfadeLength, int crossfadeMode);

    juce::String name;
    std::unique_ptr<juce::AudioBuffer<float>> data;
    double sourceSampleRate = 0.0;
    juce::BigInteger midiNotes;
    int length = 0;
    int midiRootNote = 60;
    int loopStart = -1;
    int loopEnd = -1;
    int loopLength = 0;
    float gain = 1.0f;
    juce::ADSR::Parameters envelope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexSamplerSound)
};

} // namespace harvex
