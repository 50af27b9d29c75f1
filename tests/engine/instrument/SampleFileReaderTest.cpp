#include "engine/instrument/SampleFileReader.h"

#include "SamplerFixtures.h"

#include <gtest/gtest.h>

namespace
{
struct SampleFileReaderTest : testing::Test
{
    ~SampleFileReaderTest() override { folder.deleteRecursively(); }

    juce::File write (const juce::String& name, size_t bytes)
    {
        juce::MemoryBlock data (bytes, true);
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        return file;
    }

    const juce::File folder{juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("harvex-sample-reader-" + juce::Uuid().toString())};
    bool made = folder.createDirectory().wasOk();
};

// The file a stream has open is replaced by a longer one at its path (a user copying sounds in):
// JUCE's own stream then never reads as exhausted, which is what kept the FLAC decoder reading.
TEST_F (SampleFileReaderTest, AFileReplacedWhileOpenEndsWhereTheOpenedFileEnds)
{
    const auto file = write ("sample.flac", 1000);
    harvex::FixedLengthFileInputStream fixed (file);
    juce::FileInputStream plain (file);
    ASSERT_TRUE (fixed.openedOk() && plain.openedOk());

    const auto longer = write ("longer.flac", 5000);
    ASSERT_TRUE (longer.moveFileTo (file));

    char buffer[8192];
    EXPECT_EQ (fixed.read (buffer, sizeof (buffer)), 1000);
    EXPECT_EQ (fixed.read (buffer, sizeof (buffer)), 0);
    EXPECT_TRUE (fixed.isExhausted());

    EXPECT_EQ (plain.read (buffer, sizeof (buffer)), 1000);
    EXPECT_EQ (plain.read (buffer, sizeof (buffer)), 0);
    EXPECT_FALSE (plain.isExhausted()) << "the fault the fixed stream avoids";
}

TEST_F (SampleFileReaderTest, AFileCutWhileOpenEndsAtTheCut)
{
    const auto file = write ("sample.flac", 1000);
    harvex::FixedLengthFileInputStream fixed (file);
    ASSERT_TRUE (fixed.openedOk());
    {
        juce::FileOutputStream cut (file);
        ASSERT_TRUE (cut.openedOk());
        ASSERT_TRUE (cut.setPosition (0));
        ASSERT_TRUE (cut.truncate().wasOk());
        juce::MemoryBlock half (400, true);
        cut.write (half.getData(), half.getSize());
    }

    char buffer[8192];
    EXPECT_EQ (fixed.read (buffer, sizeof (buffer)), 400);
    EXPECT_EQ (fixed.read (buffer, sizeof (buffer)), 0);
    EXPECT_TRUE (fixed.isExhausted());
    EXPECT_EQ (fixed.getTotalLength(), 1000);
}

TEST_F (SampleFileReaderTest, ReadsASampleFileAndRefusesOtherBytes)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto flac = folder.getChildFile ("sine.flac");
    ASSERT_TRUE (harvex::test::writeFlac (flac, harvex::test::sine (440.0, 44100.0, 4410), 44100.0));

    const auto reader = harvex::createSampleFileReader (formats, flac);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 4410);
    juce::AudioBuffer<float> samples (1, 4410);
    EXPECT_TRUE (reader->read (&samples, 0, 4410, 0, true, false));
    EXPECT_GT (samples.getMagnitude (0, 4410), 0.4f);

    EXPECT_EQ (harvex::createSampleFileReader (formats, write ("zeros.flac", 3000)), nullptr);
    EXPECT_EQ (harvex::createSampleFileReader (formats, folder.getChildFile ("missing.flac")), nullptr);
}
} // namespace
