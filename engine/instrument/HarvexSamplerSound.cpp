#include "engine/instrument/HarvexSamplerSound.h"

#include <cmath>

namespace harvex
{

HarvexSamplerSound::HarvexSamplerSound (const juce::String& soundName, juce::AudioFormatReader& source,
                                        const juce::BigInteger& notes, int rootNote, double attackSeconds,
                                        double releaseSeconds, double maxLengthSeconds, float soundGain,
                                        int loopStartSample, int loopEndSample, int crossfadeLength, int crossfadeMode)
    : name (soundName)
    , sourceSampleRate (source.sampleRate)
    , midiNotes (notes)
    , midiRootNote (rootNote)
    , gain (soundGain)
{
    envelope.attack = (float) attackSeconds;
    envelope.decay = 0.1f;
    envelope.sustain = 1.0f;
    envelope.release = (float) releaseSeconds;

    if (sourceSampleRate <= 0.0 || source.lengthInSamples <= 0 || source.numChannels == 0)
        return;

    const auto maxLength = (juce::int64) (sourceSampleRate * juce::jmax (0.0, maxLengthSeconds));
    length = (int) juce::jmin (maxLength, source.lengthInSamples, (juce::int64) std::numeric_limits<int>::max() - 4);

    if (length <= 0)
        return;

    // Four samples past the end, so the interpolation may read one ahead of the last used sample.
    auto buffer = std::make_unique<juce::AudioBuffer<float>> ((int) juce::jmin (2u, source.numChannels), length + 4);
    buffer->clear();

    if (! source.read (buffer.get(), 0, length + 4, 0, true, true))
    {
        length = 0;
        return;
    }

    data = std::move (buffer);

    // A loop must start inside the sample and keep at least two samples after clipping,
    // or the render's modulo would divide by zero.
    if (loopStartSample >= 0 && loopStartSample < length)
    {
        loopStart = loopStartSample;
        loopEnd = juce::jmin (loopEndSample, length);
        loopLength = loopEnd - loopStart;
    }

    if (loopLength < 2)
    {
        loopStart = loopEnd = -1;
        loopLength = 0;
        return;
    }

    bakeCrossfade (crossfadeLength, crossfadeMode);
}

void HarvexSamplerSound::bakeCrossfade (int crossfadeLength, int crossfadeMode)
{
    const auto fade = juce::jmin (crossfadeLength, loopStart);

    if (fade <= 0)
        return;

    for (int u = 1 - fade; u <= 0; ++u)
    {
        const auto d = (float) std::abs (u) / (float) fade;
        const auto a = crossfadeMode == 1 ? d : std::sqrt (d);
        const auto b = crossfadeMode == 1 ? 1.0f - d : std::sqrt (1.0f - d);

        for (int channel = 0; channel < data->getNumChannels(); ++channel)
        {
            auto* samples = data->getWritePointer (channel);
            samples[loopEnd + u] = b * samples[loopStart + u] + a * samples[loopEnd + u];
        }
    }
}

bool HarvexSamplerSound::appliesToNote (int midiNoteNumber)
{
    return data != nullptr && midiNotes[midiNoteNumber];
}

bool HarvexSamplerSound::appliesToChannel (int)
{
    return true;
}

} // namespace harvex
