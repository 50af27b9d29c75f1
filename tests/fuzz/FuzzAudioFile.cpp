// An audio file chosen or dropped for analysis, read to its end as the analysis reads it.
#include "FuzzSupport.h"
#include "detection/AudioFileReader.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = harvex::fuzz::scratchFolder().getChildFile ("audio.wav");

    if (! harvex::fuzz::writeFile (file, data, size))
        return 0;

    juce::String error;
    auto reader = harvex::AudioFileReader::open (file, error);

    if (reader == nullptr || reader->getNumChannels() > 2)
        return 0;

    constexpr int blockSize = 1024;
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (juce::int64 position = 0; position < reader->getLengthInFrames(); position += blockSize)
        if (reader->read (buffer, blockSize) < blockSize)
            break;

    return 0;
}
