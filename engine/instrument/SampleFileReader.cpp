#include "engine/instrument/SampleFileReader.h"

namespace harvex
{

FixedLengthFileInputStream::FixedLengthFileInputStream (const juce::File& file)
    : stream (file)
    , length (stream.openedOk() ? stream.getTotalLength() : 0)
{
}

int FixedLengthFileInputStream::read (void* destBuffer, int maxBytesToRead)
{
    const auto left = length - stream.getPosition();
    if (ended || left <= 0 || maxBytesToRead <= 0)
        return 0;

    const auto got = stream.read (destBuffer, (int) juce::jmin ((juce::int64) maxBytesToRead, left));

    // Nothing more where the file had bytes: it was cut while it was read.
    if (got <= 0)
        ended = true;

    return juce::jmax (0, got);
}

bool FixedLengthFileInputStream::setPosition (juce::int64 position)
{
    ended = false;
    return stream.setPosition (juce::jlimit ((juce::int64) 0, length, position));
}

std::unique_ptr<juce::AudioFormatReader> createSampleFileReader (juce::AudioFormatManager& formats,
                                                                 const juce::File& file)
{
    auto stream = std::make_unique<FixedLengthFileInputStream> (file);
    if (! stream->openedOk())
        return nullptr;

    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (std::move (stream)));
}

} // namespace harvex
