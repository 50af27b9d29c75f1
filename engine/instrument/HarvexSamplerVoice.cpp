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

    if (sound == nullptr || sound->getAudioData() == nullptr || getSampleRate() <= 0.0)
    {
        clearCurrentNote();
        return;
    }

    pitchRatio = std::pow (2.0, (midiNoteNumber - sound->getMidiRootNote()) / 12.0) * sound->getSourceSampleRate() /
                 getSampleRate();
    sourceSamplePosition = 0.0;
    lgain = rgain = velocity;

    const auto& data = *sound->getAudioData();
    playingLeft = data.getReadPointer (0);
    playingRight = data.getNumChannels() > 1 ? data.getReadPointer (1) : nullptr;
    playingLength = data.getNumSamples();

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
    constexpr int floatsPerLine = 16, maxLines = 8;
    const auto first = juce::jlimit (0, playingLength - 1, (int) sourceSamplePosition);
    const auto ahead = juce::jmin ((double) (floatsPerLine * maxLines), numSamples * pitchRatio + 1.0);
    const auto last = juce::jlimit (0, playingLength - 1, (int) (sourceSamplePosition + ahead));
    for (int i = first; i <= last; i += floatsPerLine)
    {
        __builtin_prefetch (playingLeft + i);
        if (playingRight != nullptr)
            __builtin_prefetch (playingRight + i);
    }
}

void HarvexSamplerVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    auto* sound = dynamic_cast<const HarvexSamplerSound*> (getCurrentlyPlayingSound().get());

    if (sound == nullptr || sound->getAudioData() == nullptr)
        return;

    const auto& data = *sound->getAudioData();
    const auto* inL = data.getReadPointer (0);
    const auto* inR = data.getNumChannels() > 1 ? data.getReadPointer (1) : nullptr;
    auto* outL = outputBuffer.getWritePointer (0, startSample);
    auto* outR = outputBuffer.getNumChannels() > 1 ? outputBuffer.getWritePointer (1, startSample) : nullptr;

    const bool looped = sound->isLooped();
    const auto loopStart = sound->getLoopStart();
    const auto loopEnd = sound->getLoopEnd();
    const auto loopLength = sound->getLoopLength();
    const auto length = sound->getLength();
    const auto soundGain = sound->getGain();

    for (int n = 0; n < numSamples; ++n)
    {
        // Past the loop end the position steps back by whole loops: the same sample as the
        // modulo, without the precision a long-held note would lose on an ever-growing position.
        if (looped && sourceSamplePosition >= (double) (loopEnd + 1))
            sourceSamplePosition -= loopLength * std::floor ((sourceSamplePosition - loopStart) / loopLength);

        const auto i = (int) sourceSamplePosition;
        const auto alpha = (float) (sourceSamplePosition - i);
        const auto j = (looped && i == loopEnd) ? loopStart : i + 1;

        auto l = (1.0f - alpha) * inL[i] + alpha * inL[j];
        auto r = inR != nullptr ? (1.0f - alpha) * inR[i] + alpha * inR[j] : l;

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
