#include "engine/instrument/HarvexSamplerVoice.h"

#include "engine/instrument/HarvexSamplerSound.h"

#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace harvex
{

namespace
{
    // The sound class is final: its exact type is a pointer comparison, where a cast walks the class tree.
    const HarvexSamplerSound* asSamplerSound (juce::SynthesiserSound* sound) noexcept
    {
        return sound != nullptr && typeid (*sound) == typeid (HarvexSamplerSound)
                   ? static_cast<const HarvexSamplerSound*> (sound)
                   : nullptr;
    }

    // 2^(d/12) for the note distances MIDI can reach, from the same std::pow a note computed
    // before: one line of a table instead of the function's own tables and branches.
    constexpr int widestDistance = 255;
    const std::array<double, 2 * widestDistance + 1> semitoneRatios = []
    {
        std::array<double, 2 * widestDistance + 1> ratios{};
        for (int d = -widestDistance; d <= widestDistance; ++d)
            ratios[(size_t) (d + widestDistance)] = std::pow (2.0, d / 12.0);
        return ratios;
    }();

    double semitoneRatio (int distance) noexcept
    {
        return std::abs (distance) <= widestDistance ? semitoneRatios[(size_t) (distance + widestDistance)]
                                                     : std::pow (2.0, distance / 12.0);
    }
} // namespace

bool HarvexSamplerVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return asSamplerSound (sound) != nullptr;
}

void HarvexSamplerVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* s, int)
{
    const auto* sound = asSamplerSound (s);

    playingSound = nullptr;

    if (sound == nullptr || ! sound->hasSamples() || getSampleRate() <= 0.0)
    {
        clearCurrentNote();
        return;
    }

    pitchRatio =
        semitoneRatio (midiNoteNumber - sound->getMidiRootNote()) * sound->getSourceSampleRate() / getSampleRate();
    sourceSamplePosition = 0.0;
    lgain = rgain = velocity;

    const auto bytes = sound->isCompact() ? (int) sizeof (juce::int16) : (int) sizeof (float);
    playingLeft =
        sound->isCompact() ? (const char*) sound->getCompactChannel (0) : (const char*) sound->getFloatChannel (0);
    playingRight =
        sound->getNumChannels() > 1 ? playingLeft + (size_t) sound->getNumSamples() * (size_t) bytes : nullptr;
    playingBytesPerSample = bytes;
    playingLength = sound->getNumSamples();
    playingSampleLength = sound->getLength();
    playingLoopStart = sound->getLoopStart();
    playingLoopEnd = sound->getLoopEnd();
    playingLoopLength = sound->getLoopLength();
    playingGain = sound->isCompact() ? sound->getGain() * HarvexSamplerSound::compactScale : sound->getGain();
    playingSound = sound;

    // The envelope runs at the output rate, so its times hold whatever the sample's own rate.
    envelope.setSampleRate (getSampleRate());
    envelope.setParameters (sound->getEnvelope());
    envelope.noteOn();
}

void HarvexSamplerVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        envelope.noteOff();
    }
    else
    {
        clearCurrentNote();
        envelope.reset();
        playingLeft = playingRight = nullptr;
        playingSound = nullptr;
    }
}

void HarvexSamplerVoice::fadeOut (float releaseSeconds)
{
    // The sound the voice holds while it plays, without taking a reference to it.
    if (const auto* sound = playingSound)
    {
        auto parameters = sound->getEnvelope();
        parameters.release = releaseSeconds;
        envelope.setParameters (parameters);
    }

    stopNote (0.0f, true);
}

void HarvexSamplerVoice::prefetchSamples (int numSamples) const noexcept
{
    // The envelope's line is wanted by the render that follows.
    __builtin_prefetch (&envelope);

    // Only the first lines: further on, the hardware's own prefetcher has caught up with the
    // voice. A loop wrap reads from the loop start, which earlier blocks have warmed.
    constexpr int bytesPerLine = 64, maxLines = 8;
    const auto samplesPerLine =
        playingBytesPerSample == (int) sizeof (juce::int16) ? bytesPerLine / 2 : bytesPerLine / 4;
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

void HarvexSamplerVoice::renderNote (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    // 16-bit samples are scaled to floats by the sound's gain, which costs nothing per sample.
    const auto stereoOut = outputBuffer.getNumChannels() > 1;
    const auto play = [&] (auto* left)
    {
        using Sample = std::remove_const_t<std::remove_pointer_t<decltype (left)>>;
        const auto* rightChannel = reinterpret_cast<const Sample*> (playingRight);
        if (rightChannel != nullptr)
        {
            if (stereoOut)
                render<Sample, true, true> (left, rightChannel, outputBuffer, startSample, numSamples);
            else
                render<Sample, true, false> (left, rightChannel, outputBuffer, startSample, numSamples);
        }
        else
        {
            if (stereoOut)
                render<Sample, false, true> (left, left, outputBuffer, startSample, numSamples);
            else
                render<Sample, false, false> (left, left, outputBuffer, startSample, numSamples);
        }
    };

    if (playingBytesPerSample == (int) sizeof (juce::int16))
        play (reinterpret_cast<const juce::int16*> (playingLeft));
    else
        play (reinterpret_cast<const float*> (playingLeft));
}

template <typename Sample, bool stereoIn, bool stereoOut>
void HarvexSamplerVoice::render (const Sample* inL, const Sample* inR, juce::AudioBuffer<float>& outputBuffer,
                                 int startSample, int numSamples)
{
    auto* outL = outputBuffer.getWritePointer (0, startSample);
    auto* outR = stereoOut ? outputBuffer.getWritePointer (1, startSample) : nullptr;

    const bool looped = playingLoopStart >= 0;
    const auto loopStart = playingLoopStart;
    const auto loopEnd = playingLoopEnd;
    const auto loopLength = playingLoopLength;
    const auto length = playingSampleLength;
    const auto ratio = pitchRatio;
    const auto soundGain = playingGain;

    // How many samples from the position read only a sample and the one after it, with neither
    // a loop wrap nor the sample's end among them: those go as a run of separate loops that the
    // compiler can vectorise, all but the reading itself. Each position is the run's first plus
    // a multiple of the step, so that the test here and the positions read agree.
    const auto runFrom = [&] (double position, int available)
    {
        const auto fits = [&] (int run)
        {
            return looped ? run == 0 || position + (double) (run - 1) * ratio < (double) loopEnd
                          : position + (double) run * ratio <= (double) length;
        };
        // The test holds for every shorter run once it holds for a run, so a run to the part's
        // end, the common case, needs no search.
        if (ratio > 0.0 && fits (available))
            return available;

        const auto room = looped ? ((double) loopEnd - position) / ratio + 1.0 : ((double) length - position) / ratio;
        auto run = room > 0.0 ? (int) juce::jmin ((double) available, room) : 0;
        while (run > 0 && ! fits (run))
            --run;
        while (run < available && fits (run + 1))
            ++run;
        return run;
    };

    // The position lives in a local while the loop runs: as a member it would be stored back after
    // every sample, since the output could alias the voice. What the parts keep on the stack is
    // what a block after a sleep must fetch first, so the gains are worked out where they are used,
    // 16-bit pairs are split there too, and they are read into the indices they were read from.
    auto position = sourceSamplePosition;
    constexpr int partLength = 64;
    using Buffer = std::array<float, partLength>;
    alignas (16) Buffer levels, alphas;
    alignas (16) std::array<int, partLength> indices;
    constexpr bool compact = std::is_same_v<Sample, juce::int16>;
    using Read = std::conditional_t<compact, juce::int32, float>;
    // 16-bit samples keep each pair as one word in l0 and r0; floats also need l1 and r1.
    alignas (16) std::array<Read, partLength> floatsL0, l1, r0, r1;
    auto& l0 = [&]() -> std::array<Read, partLength>&
    {
        if constexpr (compact)
            return indices;
        else
            return floatsL0;
    }();
    const auto leftGain = lgain, rightGain = rgain;

    for (int done = 0; done < numSamples;)
    {
        // The envelope's levels come first, a part at a time; the part ends at the sample the
        // envelope finishes on. A held sustain gives the whole part one level, so its gains are
        // worked out once.
        const auto count = juce::jmin (partLength, numSamples - done);
        const auto held = envelope.holdsSustain();
        const auto heldLevel = held ? envelope.holdSustain() : 0.0f;
        const auto m = held ? count : envelope.render (levels.data(), count);
        const bool envelopeEnds = ! envelope.isActive();
        const auto heldLeft = heldLevel * leftGain * soundGain, heldRight = heldLevel * rightGain * soundGain;

        for (int n = 0; n < m;)
        {
            // Past the loop end the position steps back by whole loops: the same sample as the
            // modulo, without the precision a long-held note would lose on an ever-growing position.
            if (looped && position >= (double) (loopEnd + 1))
                position -= loopLength * std::floor ((position - loopStart) / loopLength);

            if (const auto run = runFrom (position, m - n); run > 0)
            {
                for (int k = 0; k < run; ++k)
                {
                    const auto p = position + (double) k * ratio;
                    const auto i = (int) p;
                    indices[(size_t) k] = i;
                    alphas[(size_t) k] = (float) (p - (double) i);
                }

                // A 16-bit sample and the next are read as one 32-bit word, split where they
                // are weighed; floats are read one by one.
                for (int k = 0; k < run; ++k)
                {
                    const auto i = indices[(size_t) k];
                    if constexpr (compact)
                    {
                        std::memcpy (&l0[(size_t) k], inL + i, sizeof (juce::int32));
                        if constexpr (stereoIn)
                            std::memcpy (&r0[(size_t) k], inR + i, sizeof (juce::int32));
                    }
                    else
                    {
                        l0[(size_t) k] = inL[i];
                        l1[(size_t) k] = inL[i + 1];
                        if constexpr (stereoIn)
                        {
                            r0[(size_t) k] = inR[i];
                            r1[(size_t) k] = inR[i + 1];
                        }
                    }
                }

                const auto read = [] (const std::array<Read, partLength>& first,
                                      const std::array<Read, partLength>& second, int k, float& a, float& b)
                {
                    if constexpr (compact)
                    {
                        const auto pair = first[(size_t) k];
                        const auto low = (juce::int32) ((juce::uint32) pair << 16) >> 16;
                        a = (float) (juce::ByteOrder::isBigEndian() ? pair >> 16 : low);
                        b = (float) (juce::ByteOrder::isBigEndian() ? low : pair >> 16);
                    }
                    else
                    {
                        a = first[(size_t) k];
                        b = second[(size_t) k];
                    }
                };

                auto* ol = outL + done + n;
                auto* orr = stereoOut ? outR + done + n : nullptr;
                const auto addRun = [&] (auto gains)
                {
                    for (int k = 0; k < run; ++k)
                    {
                        const auto alpha = alphas[(size_t) k];
                        float a, b;
                        read (l0, l1, k, a, b);
                        auto l = (1.0f - alpha) * a + alpha * b;
                        auto r = l;
                        if constexpr (stereoIn)
                        {
                            read (r0, r1, k, a, b);
                            r = (1.0f - alpha) * a + alpha * b;
                        }

                        const auto [gainL, gainR] = gains (k);
                        l *= gainL;
                        r *= gainR;

                        if constexpr (stereoOut)
                        {
                            ol[k] += l;
                            orr[k] += r;
                        }
                        else
                        {
                            ol[k] += (l + r) * 0.5f;
                        }
                    }
                };

                if (held)
                {
                    addRun ([heldLeft, heldRight] (int) { return std::pair (heldLeft, heldRight); });
                }
                else
                {
                    const auto* lv = levels.data() + n;
                    addRun ([=] (int k)
                            { return std::pair (lv[k] * leftGain * soundGain, lv[k] * rightGain * soundGain); });
                }

                position += (double) run * ratio;
                n += run;
                continue;
            }

            // The sample at the loop end, or the last before the sample's end.
            const auto i = (int) position;
            const auto alpha = (float) (position - i);
            const auto j = (looped && i == loopEnd) ? loopStart : i + 1;

            auto l = (1.0f - alpha) * (float) inL[i] + alpha * (float) inL[j];
            auto r = l;
            if constexpr (stereoIn)
                r = (1.0f - alpha) * (float) inR[i] + alpha * (float) inR[j];

            l *= held ? heldLeft : levels[(size_t) n] * leftGain * soundGain;
            r *= held ? heldRight : levels[(size_t) n] * rightGain * soundGain;

            if constexpr (stereoOut)
            {
                outL[done + n] += l;
                outR[done + n] += r;
            }
            else
            {
                outL[done + n] += (l + r) * 0.5f;
            }

            position += ratio;
            ++n;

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
