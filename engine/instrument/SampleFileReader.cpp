/*
 * Opens a sample file, refuses one whose channels, rate or length fall outside the limits, and
 * wraps the rest as a juce::AudioFormatReader. The wrapper decodes forward only, through a float
 * chunk, and hands out floats or 32-bit integers depending on the file's sample format. Its length
 * is bounded by the file's size in bytes before it is built, so callers that size buffers from
 * lengthInSamples work from the bounded figure.
 */
#include "engine/instrument/SampleFileReader.h"

#include "detection/AudioFileReader.h"

namespace harvex
{

namespace
{
    // Lossless audio with long silent tails shrinks to about a thirtieth of its 16-bit size, and
    // no real sample file further: a header that claims more than that is not believed.
    constexpr juce::int64 mostFramesPerByte = 64 / 2;
    constexpr int chunkFrames = 4096;

    class CheckedSampleReader final : public juce::AudioFormatReader
    {
    public:
        CheckedSampleReader (std::unique_ptr<AudioFileReader> r, juce::int64 frames)
            : juce::AudioFormatReader (nullptr, "Sample file")
            , reader (std::move (r))
            , chunk (reader->getNumChannels(), chunkFrames)
        {
            sampleRate = reader->getSampleRate();
            numChannels = (unsigned int) reader->getNumChannels();
            lengthInSamples = frames;
            // Integer samples of 16 bits or fewer are given as such, so that the sampler keeps
            // them compact; the rest as floats.
            const auto bits = reader->getIntegerBits();
            // A 24-bit file is therefore given as 32-bit floats, while an 8-bit file stays integer
            // with bitsPerSample at 8.
            usesFloatingPointData = bits == 0 || bits > 16;
            bitsPerSample = usesFloatingPointData ? 32 : (unsigned int) bits;
        }

        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override
        {
            // Only read in order: a damaged file is never searched through.
            if (startSampleInFile != position || failed)
                return false;

            while (numSamples > 0)
            {
                const auto count = juce::jmin (numSamples, chunkFrames);
                // Past the end there is nothing to read and the output is silence. With a length
                // of 5000 and a request for 6000, the first pass reads 4096 frames, the second
                // reads 904 of its 1904 and leaves 1000 at zero.
                const auto fromFile =
                    (int) juce::jlimit ((juce::int64) 0, (juce::int64) count, lengthInSamples - position);
                // The chunk is reused, so without this the frames a read does not fill would
                // repeat the previous chunk.
                chunk.clear();

                if (fromFile > 0 && reader->read (chunk, fromFile) < 0)
                {
                    // The position has not moved, so without this flag a second call for the same
                    // frames would read the damaged file again.
                    failed = true;
                    return false;
                }

                for (int c = 0; c < numDestChannels; ++c)
                {
                    if (destChannels[c] == nullptr)
                        continue;

                    // Destination channels beyond the file's own repeat its last one, so a mono
                    // file fills both sides of a stereo buffer.
                    const auto* in = chunk.getReadPointer (juce::jmin (c, (int) numChannels - 1));

                    if (usesFloatingPointData)
                    {
                        juce::FloatVectorOperations::copy (
                            reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer, in, count);
                    }
                    else
                    {
                        // Left-justified in 32 bits, as JUCE's integer readers give them.
                        auto* out = destChannels[c] + startOffsetInDestBuffer;
                        for (int n = 0; n < count; ++n)
                            out[n] = (int) juce::jlimit (-2147483648.0, 2147483647.0, (double) in[n] * 2147483648.0);
                    }
                }

                startOffsetInDestBuffer += count;
                numSamples -= count;
                position += count;
            }

            return true;
        }

    private:
        // Must stay declared before chunk, whose construction asks it for the channel count.
        std::unique_ptr<AudioFileReader> reader;
        juce::AudioBuffer<float> chunk;
        juce::int64 position = 0;
        bool failed = false;
    };
} // namespace

std::unique_ptr<juce::AudioFormatReader> createSampleFileReader (const juce::File& file, juce::String& error)
{
    auto reader = AudioFileReader::open (file, error);

    if (reader == nullptr)
        return nullptr;

    // Checked before the wrapper is built, since its buffer grows with the channel count.
    if (reader->getNumChannels() > sampleFileLimits::maxChannels)
    {
        error = "has " + juce::String (reader->getNumChannels()) + " channels, more than " +
                juce::String (sampleFileLimits::maxChannels);
        return nullptr;
    }

    const auto rate = reader->getSampleRate();

    // Written as a negated range so that a NaN rate, which fails every comparison, is refused too.
    if (! (rate >= sampleFileLimits::minRate && rate <= sampleFileLimits::maxRate))
    {
        error = "has a sample rate of " + juce::String (rate) + " Hz, outside " +
                juce::String (sampleFileLimits::minRate) + " to " + juce::String (sampleFileLimits::maxRate) + " Hz";
        return nullptr;
    }

    // A stereo file of 1000 bytes may hold at most 1000 * 32 / 2 = 16000 frames, whatever its
    // header says.
    const auto frames = juce::jmin (reader->getLengthInFrames(), juce::jmax ((juce::int64) 0, file.getSize()) *
                                                                     mostFramesPerByte / reader->getNumChannels());

    if (frames <= 0)
    {
        error = "holds no audio";
        return nullptr;
    }

    return std::make_unique<CheckedSampleReader> (std::move (reader), frames);
}

} // namespace harvex
