#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace harvex
{

/**
    A reader for a sample file of the sounds folder, whose end is fixed when it is opened. JUCE's
    file stream asks the file system for the size of the path on every end-of-file check, so a file
    replaced or cut while it is read (a user copying sounds in during the scan) reads as never
    ending, and the FLAC decoder then waits for bytes forever. Null when the file is not audio.
*/
std::unique_ptr<juce::AudioFormatReader> createSampleFileReader (juce::AudioFormatManager& formats,
                                                                 const juce::File& file);

/** The stream under that reader: it ends at the size the file had when it was opened, or earlier
    when the file is cut shorter meanwhile. */
class FixedLengthFileInputStream : public juce::InputStream
{
public:
    explicit FixedLengthFileInputStream (const juce::File& file);

    bool openedOk() const noexcept { return stream.openedOk(); }

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return ended || stream.getPosition() >= length; }
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override { return stream.getPosition(); }
    bool setPosition (juce::int64 position) override;

private:
    juce::FileInputStream stream;
    const juce::int64 length;
    bool ended = false;
};

} // namespace harvex
