/*
 * Turns an audio reader into the finished sample that the voice plays. The constructor checks the
 * source, settles length, channel count and storage format, decodes in chunks and finally fixes
 * the loop and blends its crossfade into the decoded data. The order matters: the channel
 * accessors compute their offsets from the length, channel count and format, so these must be set
 * before decoding. A refused source leaves zero channels and a reason instead of throwing.
 */
#include "engine/instrument/HarvexSamplerSound.h"

#include <cmath>

namespace harvex
{

namespace
{
    // Lossless audio with long silent tails shrinks to about a thirtieth of its 16-bit size, and
    // no real sample file further: a header that claims more than that is not believed.
    constexpr juce::int64 mostFramesPerByte = 64 / 2;
    constexpr int decodeChunk = 8192;
} // namespace

HarvexSamplerSound::HarvexSamplerSound (const juce::String& soundName, juce::AudioFormatReader& source,
                                        const juce::BigInteger& notes, int rootNote, double attackSeconds,
                                        double releaseSeconds, double maxLengthSeconds, float soundGain,
                                        int loopStartSample, int loopEndSample, int crossfadeLength, int crossfadeMode,
                                        const std::atomic<bool>* stop)
    : name (soundName)
    , sourceSampleRate (source.sampleRate)
    , midiNotes (notes)
    , midiRootNote (rootNote)
    , gain (soundGain)
{
    // With sustain at full level the decay has nothing to lower, so only attack and release shape
    // the note.
    envelope.attack = (float) attackSeconds;
    envelope.decay = 0.1f;
    envelope.sustain = 1.0f;
    envelope.release = (float) releaseSeconds;

    if (source.lengthInSamples <= 0 || source.numChannels == 0)
    {
        refusal = "it holds no samples";
        return;
    }

    // Written as a negated range test so that a NaN rate is refused too, since both comparisons
    // are then false.
    if (! (sourceSampleRate >= lowestSampleRate && sourceSampleRate <= highestSampleRate))
    {
        refusal = "its sample rate of " + juce::String (sourceSampleRate) + " Hz is outside " +
                  juce::String (lowestSampleRate) + " to " + juce::String (highestSampleRate) + " Hz";
        return;
    }

    const auto channelsInFile = (juce::int64) source.numChannels;
    auto frames = juce::jmin ((juce::int64) (sourceSampleRate * juce::jlimit (0.0, longestSeconds, maxLengthSeconds)),
                              source.lengthInSamples);

    // The header's length is a claim; the buffer is sized from what the file's bytes can hold.
    if (source.input != nullptr)
        if (const auto bytes = source.input->getTotalLength(); bytes > 0)
            frames = juce::jmin (frames, bytes * mostFramesPerByte / channelsInFile);

    // Frames can reach zero here through a maximum length of zero or less, or through the byte
    // limit above: a stereo file of 1000 bytes is held to 1000 * 32 / 2 = 16000 frames.
    if (frames <= 0)
    {
        refusal = "it holds no samples";
        return;
    }

    // The cast cannot overflow: 60 seconds at 192000 Hz is 11520000 frames. Channels beyond the
    // second are dropped.
    length = (int) frames;
    numChannels = (int) juce::jmin ((juce::int64) 2, channelsInFile);
    compact = ! source.usesFloatingPointData && source.bitsPerSample > 0 && source.bitsPerSample <= 16;

    if (! decode (source, stop))
    {
        refusal = stop != nullptr && stop->load() ? "its load was stopped" : "it cannot be decoded";
        samples.free();
        numChannels = 0;
        length = 0;
        return;
    }

    // A loop must start inside the sample and keep at least two samples after clipping,
    // or the render's modulo would divide by zero.
    if (loopStartSample >= 0 && loopStartSample < length)
    {
        loopStart = loopStartSample;
        loopEnd = juce::jmin (loopEndSample, length);
        loopLength = loopEnd - loopStart;
    }

    // Also reached when the start was out of range, as the loop length is then still 0. With 1000
    // samples, a loop from 999 to 1200 is clipped to one sample, so the sound plays unlooped.
    if (loopLength < 2)
    {
        loopStart = loopEnd = -1;
        loopLength = 0;
        return;
    }

    bakeCrossfade (crossfadeLength, crossfadeMode);
}

bool HarvexSamplerSound::decode (juce::AudioFormatReader& source, const std::atomic<bool>* stop)
{
    const auto stopped = [stop] { return stop != nullptr && stop->load (std::memory_order_relaxed); };

    // Every sample is written by the reader, which fills past the file's end with silence, so
    // nothing is cleared first.
    const auto total = getNumSamples();
    samples.malloc ((size_t) numChannels * (size_t) total * (compact ? sizeof (juce::int16) : sizeof (float)));

    if (! compact)
    {
        for (int start = 0; start < total; start += decodeChunk)
        {
            const auto count = juce::jmin (decodeChunk, total - start);
            // The view points into the sound's own memory, so the reader writes floats straight
            // into place.
            float* channels[2] = {const_cast<float*> (getFloatChannel (0)) + start,
                                  numChannels > 1 ? const_cast<float*> (getFloatChannel (1)) + start : nullptr};
            juce::AudioBuffer<float> view (channels, numChannels, count);
            if (stopped() || ! source.read (&view, 0, count, start, true, true))
                return false;
        }
        return true;
    }

    // Integer readers give samples left-justified in 32 bits.
    juce::HeapBlock<int> chunk ((size_t) numChannels * (size_t) decodeChunk);
    int* chunks[2] = {chunk.get(), numChannels > 1 ? chunk.get() + decodeChunk : nullptr};

    for (int start = 0; start < total; start += decodeChunk)
    {
        const auto count = juce::jmin (decodeChunk, total - start);
        // The stop flag is tested before each chunk, so a stop waits for one read at most.
        if (stopped() || ! source.read (chunks, numChannels, start, count, true))
            return false;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* out = const_cast<juce::int16*> (getCompactChannel (channel)) + start;
            const auto* in = chunks[channel];
            for (int n = 0; n < count; ++n)
                out[n] = (juce::int16) (in[n] >> 16);
        }
    }
    return true;
}

// Compact values are rounded and clamped, because 1.0 scales to 32768, one above the 16-bit
// maximum, and an equal-power blend can exceed full scale.
void HarvexSamplerSound::setSample (int channel, int index, float value) noexcept
{
    if (compact)
        const_cast<juce::int16*> (getCompactChannel (channel))[index] =
            (juce::int16) juce::jlimit (-32768, 32767, juce::roundToInt (value * 32768.0f));
    else
        const_cast<float*> (getFloatChannel (channel))[index] = value;
}

void HarvexSamplerSound::bakeCrossfade (int crossfadeLength, int crossfadeMode)
{
    // Capping the fade at the loop start keeps every read before the loop at index 1 or later; a
    // loop starting at 0 gets no crossfade.
    const auto fade = juce::jmin (crossfadeLength, loopStart);

    if (fade <= 0)
        return;

    // The fade ends on the loop end itself, where d is 0 and the sample becomes a copy of the one
    // at the loop start, so the wrap is continuous. That index may equal the length, which the
    // tail samples leave room for. A fade of 4 gives d = 0.75, 0.5, 0.25, 0.
    for (int u = 1 - fade; u <= 0; ++u)
    {
        const auto d = (float) std::abs (u) / (float) fade;
        // Mode 1 is linear, with weights that sum to 1; any other mode uses square roots, whose
        // squares sum to 1.
        const auto a = crossfadeMode == 1 ? d : std::sqrt (d);
        const auto b = crossfadeMode == 1 ? 1.0f - d : std::sqrt (1.0f - d);

        for (int channel = 0; channel < numChannels; ++channel)
            setSample (channel, loopEnd + u,
                       b * getSample (channel, loopStart + u) + a * getSample (channel, loopEnd + u));
    }
}

} // namespace harvex
