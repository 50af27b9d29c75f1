#include "engine/instrument/HarvexSamplerVoice.h"

#include "engine/instrument/HarvexSamplerSound.h"

#include <cmath>

namespace harvex
{

bool HarvexSamplerVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<const HarvexSamplerSound*> (sound) != nullptr;
}

void HarvexSamplerVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* s, int)
{
    auto* sound = dynamic_cast<const HarvexSamplerSound*> (s);

    if (sound == nullptr || ! sound->hasSamples() || getSampleRate() <= 0.0)
    {
        clearCurrentNote();
        return;
    }

    pitchRatio = std::pow (2.0, (midiNoteNumber - sound->getMidiRootNote()) / 12.0) * sound->getSourceSampleRate() /
                 getSampleRate();
    sourceSamplePosition = 0.0;
    lgain = rgain = velocity;

    const auto bytes = sound->isCompact() ? (int) sizeof (juce::int16) : (int) sizeof (float);
    playingLeft =
        sound->isCompact() ? (const char*) sound->getCompactChannel (0) : (const char*) sound->getFloatChannel (0);
    playingRight =
        sound->getNumChannels() > 1 ? playingLeft + (size_t) sound->getNumSamples() * (size_t) bytes : nullptr;
    playingBytesPerSample = bytes;
    playingLength = sound->getNumSamples();

    // The envelope runs at the output rate, so its times hold whatever the sample's own rate.
    adsr.setSampleRate (getSampleRate());
    adsr.setParameters (sound->getEnvelope());
    adsr.noteOn();
}

void HarvexSamplerVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        adsr.noteOff();
    }
    else
    {
        clearCurrentNote();
        adsr.reset();
        playingLeft = playingRight = nullptr;
    }
}

void HarvexSamplerVoice::fadeOut (float releaseSeconds)
{
    if (auto* sound = dynamic_cast<const HarvexSamplerSound*> (getCurrentlyPlayingSound().get()))
    {
        auto parameters = sound->getEnvelope();
        parameters.release = releaseSeconds;
        adsr.setParameters (parameters);
    }

    stopNote (0.0f, true);
}

void HarvexSamplerVoice::prefetch (int numSamples) const noexcept
{
    if (! isVoiceActive() || playingLeft == nullptr)
        return;

    // Only the first lines: further on, the hardware's own prefetcher has caught up with the
    // voice. A loop wrap reads from the loop start, which earlier blocks have warmed.
    constexpr int bytesPerLine = 64, maxLines = 8;
    const auto samplesPerLine = bytesPerLine / playingBytesPerSample;
    const auto first = juce::jlimit (0, playingLength - 1, (int) sourceSamplePosition);
    const auto ahead = juce::jmin ((double) (samplesPerLine * maxLines), numSamples * pitchRatio + 1.0);
    const auto last = juce::jlimit (0, playingLength - 1, (int) (sourceSamplePosition + ahead));
    for (int i = first; i <= last; i += samplesPerLine)
    {
        __builtin_prefetch (playingLeft + (size_t) i * (size_t) playingBytesPerSample);
        if (playingRight != nullptr)
            __builtin_prefetch (playingRight + (size_t) i * (size_t) playingBytesPerSample);
    }
}

void HarvexSamplerVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    auto* sound = dynamic_cast<const HarvexSamplerSound*> (getCurrentlyPlayingSound().get());

    if (sound == nullptr || ! sound->hasSamples())
        return;

    // 16-bit samples are scaled to floats by the sound's gain, which costs nothing per sample.
    const auto right = sound->getNumChannels() > 1;
    if (sound->isCompact())
        render (*sound, sound->getCompactChannel (0), right ? sound->getCompactChannel (1) : nullptr,
                sound->getGain() * HarvexSamplerSound::compactScale, outputBuffer, startSample, numSamples);
    else
        render (*sound, sound->getFloatChannel (0), right ? sound->getFloatChannel (1) : nullptr, sound->getGain(),
                outputBuffer, startSample, numSamples);
}

template <typename Sample>
void HarvexSamplerVoice::render (const HarvexSamplerSound& sound, const Sample* inL, const Sample* inR, float soundGain,
                                 juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    auto* outL = outputBuffer.getWritePointer (0, startSample);
    auto* outR = outputBuffer.getNumChannels() > 1 ? outputBuffer.getWritePointer (1, startSample) : nullptr;

    const bool looped = sound.isLooped();
    const auto loopStart = sound.getLoopStart();
    const auto loopEnd = sound.getLoopEnd();
    const auto loopLength = sound.getLoopLength();
    const auto length = sound.getLength();

    for (int n = 0; n < numSamples; ++n)
    {
        // Past the loop end the position steps back by whole loops: the same sample as the
        // modulo, without the precision a long-held note would lose on an ever-growing position.
        if (looped && sourceSamplePosition >= (double) (loopEnd + 1))
            sourceSamplePosition -= loopLength * std::floor ((sourceSamplePosition - loopStart) / loopLength);

        const auto i = (int) sourceSamplePosition;
        const auto alpha = (float) (sourceSamplePosition - i);
        const auto j = (looped && i == loopEnd) ? loopStart : i + 1;

        auto l = (1.0f - alpha) * (float) inL[i] + alpha * (float) inL[j];
        auto r = inR != nullptr ? (1.0f - alpha) * (float) inR[i] + alpha * (float) inR[j] : l;

        const auto e = adsr.getNextSample();
        l *= e * lgain * soundGain;
        r *= e * rgain * soundGain;

        if (outR != nullptr)
        {
            outL[n] += l;
            outR[n] += r;
        }
        else
        {
            outL[n] += (l + r) * 0.5f;
        }

        sourceSamplePosition += pitchRatio;

        if ((! looped && sourceSamplePosition > (double) length) || ! adsr.isActive())
        {
            stopNote (0.0f, false);
            break;
        }
    }
}

} // namespace harvex
