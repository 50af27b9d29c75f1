#include "engine/instrument/HarvexSamplerVoice.h"

#include "engine/instrument/HarvexSamplerSound.h"

#include <array>
#include <cmath>
#include <type_traits>

namespace harvex
{

bool HarvexSamplerVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<const HarvexSamplerSound*> (sound) != nullptr;
}

void HarvexSamplerVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* s, int)
{
    auto* sound = dynamic_cast<const HarvexSamplerSound*> (s);

    playingSound = nullptr;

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
    playingSound = sound;

    // The envelope runs at the output rate, so its times hold whatever the sample's own rate.
    adsr.setSampleRate (getSampleRate());
    const auto& envelope = sound->getEnvelope();
    adsr.setParameters (envelope);
    adsr.noteOn();

    // An attack straight into a sustain below full leaves the envelope's level at full until its
    // next step, which the part-at-once sustain would skip: such envelopes go a sample at a time.
    stepEnvelope = envelope.attack > 0.0f && envelope.decay <= 0.0f && envelope.sustain != 1.0f;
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
        playingSound = nullptr;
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
    // Set whenever the voice starts a note, and held by the voice while it is active.
    const auto* sound = playingSound;

    if (! isVoiceActive() || sound == nullptr || ! sound->hasSamples() || outputBuffer.getNumChannels() == 0)
        return;

    // 16-bit samples are scaled to floats by the sound's gain, which costs nothing per sample.
    const auto right = sound->getNumChannels() > 1;
    const auto stereoOut = outputBuffer.getNumChannels() > 1;
    const auto play = [&] (auto* left, auto* rightChannel, float gain)
    {
        using Sample = std::remove_const_t<std::remove_pointer_t<decltype (left)>>;
        if (rightChannel != nullptr)
        {
            if (stereoOut)
                render<Sample, true, true> (*sound, left, rightChannel, gain, outputBuffer, startSample, numSamples);
            else
                render<Sample, true, false> (*sound, left, rightChannel, gain, outputBuffer, startSample, numSamples);
        }
        else
        {
            if (stereoOut)
                render<Sample, false, true> (*sound, left, left, gain, outputBuffer, startSample, numSamples);
            else
                render<Sample, false, false> (*sound, left, left, gain, outputBuffer, startSample, numSamples);
        }
    };

    if (sound->isCompact())
        play (sound->getCompactChannel (0), right ? sound->getCompactChannel (1) : nullptr,
              sound->getGain() * HarvexSamplerSound::compactScale);
    else
        play (sound->getFloatChannel (0), right ? sound->getFloatChannel (1) : nullptr, sound->getGain());
}

template <typename Sample, bool stereoIn, bool stereoOut>
void HarvexSamplerVoice::render (const HarvexSamplerSound& sound, const Sample* inL, const Sample* inR, float soundGain,
                                 juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    auto* outL = outputBuffer.getWritePointer (0, startSample);
    auto* outR = stereoOut ? outputBuffer.getWritePointer (1, startSample) : nullptr;

    const bool looped = sound.isLooped();
    const auto loopStart = sound.getLoopStart();
    const auto loopEnd = sound.getLoopEnd();
    const auto loopLength = sound.getLoopLength();
    const auto length = sound.getLength();

    // The envelope's gains come first, a part at a time, so that the sample loop runs without the
    // envelope's state machine; the part ends at the sample the envelope finishes on.
    // The position lives in a local while the loop runs: as a member it would be stored back after
    // every sample, since the output could alias the voice.
    auto position = sourceSamplePosition;
    constexpr int partLength = 64;
    std::array<float, partLength> gainsL, gainsR;

    for (int done = 0; done < numSamples;)
    {
        const auto count = juce::jmin (partLength, numSamples - done);
        auto m = count;
        bool envelopeEnds = false;
        if (stepEnvelope)
        {
            for (m = 0; m < count;)
            {
                gainsL[(size_t) m++] = adsr.getNextSample();
                if (! adsr.isActive())
                {
                    envelopeEnds = true;
                    break;
                }
            }
        }
        else
        {
            // The framework applies a held note's sustain to the part at once. Only a release can
            // end within a part, and its gains stay above zero up to the sample it ends on.
            std::fill (gainsL.begin(), gainsL.begin() + count, 1.0f);
            float* const envelope[] = {gainsL.data()};
            juce::AudioBuffer<float> envelopeView (envelope, 1, count);
            adsr.applyEnvelopeToBuffer (envelopeView, 0, count);

            envelopeEnds = ! adsr.isActive();
            if (envelopeEnds)
                for (int n = 0; n < count; ++n)
                    if (! (gainsL[(size_t) n] > 0.0f))
                    {
                        m = n + 1;
                        break;
                    }
        }

        for (int n = 0; n < m; ++n)
        {
            const auto e = gainsL[(size_t) n];
            gainsR[(size_t) n] = e * rgain * soundGain;
            gainsL[(size_t) n] = e * lgain * soundGain;
        }

        for (int n = 0; n < m; ++n)
        {
            // Past the loop end the position steps back by whole loops: the same sample as the
            // modulo, without the precision a long-held note would lose on an ever-growing position.
            if (looped && position >= (double) (loopEnd + 1))
                position -= loopLength * std::floor ((position - loopStart) / loopLength);

            const auto i = (int) position;
            const auto alpha = (float) (position - i);
            const auto j = (looped && i == loopEnd) ? loopStart : i + 1;

            auto l = (1.0f - alpha) * (float) inL[i] + alpha * (float) inL[j];
            auto r = l;
            if constexpr (stereoIn)
                r = (1.0f - alpha) * (float) inR[i] + alpha * (float) inR[j];

            l *= gainsL[(size_t) n];
            r *= gainsR[(size_t) n];

            if constexpr (stereoOut)
            {
                outL[done + n] += l;
                outR[done + n] += r;
            }
            else
            {
                outL[done + n] += (l + r) * 0.5f;
            }

            position += pitchRatio;

            if (! looped && position > (double) length)
            {
                sourceSamplePosition = position;
                stopNote (0.0f, false);
                return;
            }
        }

        if (envelopeEnds)
        {
            sourceSamplePosition = position;
            stopNote (0.0f, false);
            return;
        }

        done += m;
    }

    sourceSamplePosition = position;
}

} // namespace harvex
