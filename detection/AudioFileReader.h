#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace harvex
{

/**
    Reads an audio file that the user chose or dropped for analysis. Such a file can come from
    anywhere, so it goes through libsndfile, whose readers are fuzzed continuously, rather than
    JUCE's, which trust the sizes a file gives. Only the formats offered for analysis are taken:
    WAV (also RF64 and WAVE_FORMAT_EXTENSIBLE), AIFF, FLAC and Ogg. Worker thread.
*/
class AudioFileReader
{
public:
    ~AudioFileReader();

    /** The reader of a regular file in one of those formats with at least one frame; null with
        the reason in error otherwise. */
    static std::unique_ptr<AudioFileReader> open (const juce::File& file, juce::String& error);

    double getSampleRate() const noexcept { return sampleRate; }
    int getNumChannels() const noexcept { return numChannels; }
    /** The length the file announces; reading may end earlier. */
    juce::int64 getLengthInFrames() const noexcept { return lengthInFrames; }
    /** The bits of each sample of integer PCM (FLAC included); 0 for floating-point or lossy data. */
    int getIntegerBits() const noexcept { return integerBits; }

    /**
        Reads the next numFrames frames into the first channels of dest (which has at least
        getNumChannels() channels and numFrames samples) and fills what the file no longer has
        with silence. Returns the frames read, fewer at the file's end; -1 on a read error.
    */
    int read (juce::AudioBuffer<float>& dest, int numFrames);

private:
    struct Handle;

    AudioFileReader (std::unique_ptr<Handle> handle, double rate, int channels, juce::int64 length);

    std::unique_ptr<Handle> handle;
    double sampleRate = 0.0;
    int numChannels = 0;
    juce::int64 lengthInFrames = 0;
    int integerBits = 0;
    std::vector<float> interleaved;
};

} // namespace harvex
