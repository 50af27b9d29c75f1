#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace harvex
{

/**
    A reader for a sample file of the sounds folder. Such a file can be damaged or come from
    anywhere, so it is read through the same libsndfile reader as the audio files the analysis
    opens (AudioFileReader), not through JUCE's readers, which trust the sizes and counts a header
    gives. The reader reads from the start on, in order, as the sampler decodes.

    Null, with the reason in error, for a file that is not WAV, AIFF, FLAC or Ogg audio, or that
    has more than maxChannels channels or a rate outside minRate to maxRate. The length is what the
    file announces, but never more frames than its bytes could hold.
*/
std::unique_ptr<juce::AudioFormatReader> createSampleFileReader (const juce::File& file, juce::String& error);

namespace sampleFileLimits
{
    constexpr int maxChannels = 8;
    constexpr double minRate = 8000.0, maxRate = 192000.0;
} // namespace sampleFileLimits

} // namespace harvex
