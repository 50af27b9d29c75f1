#pragma once

#include <atomic>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace harvex
{

/**
    One sample file of a preview sound: decoded whole into memory when it is made, cut to a
    maximum length, with the loop crossfade baked in, so that playing it only interpolates.

    The samples are kept as 16-bit integers when the file holds no more than 16 bits, and as
    floats otherwise; the voice converts them as it renders. A sound is immutable once made, so
    that the samplers of every instance in the process can share one (SharedSampleCache).
*/
class HarvexSamplerSound final : public juce::SynthesiserSound
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<HarvexSamplerSound>;

    /** The sample rates a file may have; any other is refused. */
    static constexpr double lowestSampleRate = 8000.0, highestSampleRate = 192000.0;
    /** The longest a sample is kept, whatever the sound list asks. */
    static constexpr double longestSeconds = 60.0;

    HarvexSamplerSound (const juce::String& name, juce::AudioFormatReader& source, const juce::BigInteger& notes,
                        int rootNote, double attackSeconds, double releaseSeconds, double maxLengthSeconds, float gain,
                        int loopStart, int loopEnd, int crossfadeLength, int crossfadeMode,
                        const std::atomic<bool>* stop = nullptr);

    bool appliesToNote (int midiNoteNumber) override { return playsNote (midiNoteNumber); }
    bool appliesToChannel (int) override { return true; }
    bool playsNote (int midiNoteNumber) const noexcept { return numChannels > 0 && midiNotes[midiNoteNumber]; }

    const juce::String& getName() const noexcept { return name; }
    /** False for a sound that could not be read; it answers no note. */
    bool hasSamples() const noexcept { return numChannels > 0; }
    /** Why the file was refused, when it was. */
    const juce::String& getRefusal() const noexcept { return refusal; }

    int getNumChannels() const noexcept { return numChannels; }
    /** The samples held: the length used and four more, so that interpolation may read ahead. */
    int getNumSamples() const noexcept { return numChannels > 0 ? length + tailSamples : 0; }
    bool isCompact() const noexcept { return compact; }
    /** One channel's samples: 16-bit for a compact sound, floats otherwise. */
    const juce::int16* getCompactChannel (int channel) const noexcept
    {
        return reinterpret_cast<const juce::int16*> (samples.get()) + (size_t) channel * (size_t) getNumSamples();
    }
    const float* getFloatChannel (int channel) const noexcept
    {
        return reinterpret_cast<const float*> (samples.get()) + (size_t) channel * (size_t) getNumSamples();
    }
    /** One sample as a float from -1 to 1, whatever the storage. */
    float getSample (int channel, int index) const noexcept
    {
        return compact ? getCompactChannel (channel)[index] * compactScale : getFloatChannel (channel)[index];
    }
    /** The bytes its samples take. */
    size_t getMemoryBytes() const noexcept
    {
        return (size_t) numChannels * (size_t) getNumSamples() * (compact ? sizeof (juce::int16) : sizeof (float));
    }

    double getSourceSampleRate() const noexcept { return sourceSampleRate; }
    int getLength() const noexcept { return length; }
    int getMidiRootNote() const noexcept { return midiRootNote; }
    bool isLooped() const noexcept { return loopStart >= 0; }
    int getLoopStart() const noexcept { return loopStart; }
    int getLoopEnd() const noexcept { return loopEnd; }
    int getLoopLength() const noexcept { return loopLength; }
    float getGain() const noexcept { return gain; }
    const juce::ADSR::Parameters& getEnvelope() const noexcept { return envelope; }

    static constexpr int tailSamples = 4;
    static constexpr float compactScale = 1.0f / 32768.0f;

private:
    /** False when the source fails, or when stop is set: a closing instance waits no longer than
        for one chunk. */
    bool decode (juce::AudioFormatReader& source, const std::atomic<bool>* stop);
    void setSample (int channel, int index, float value) noexcept;
    void bakeCrossfade (int crossfadeLength, int crossfadeMode);

    juce::String name, refusal;
    juce::HeapBlock<char> samples;
    int numChannels = 0;
    bool compact = false;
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
