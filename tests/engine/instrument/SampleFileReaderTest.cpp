/*
 * Checks that a sample file either opens as a reader or is refused with a reason, and that the
 * sampler decodes what the reader delivers. Each file test puts a file in the fixture's temporary
 * folder and opens it with createSampleFileReader, which hands back a reader, or null and a text
 * in its error argument. Some tests pass that reader to a HarvexSamplerSound, which decodes it
 * while it is constructed. The last test uses no file: a reader in memory raises the stop flag
 * during its own first read.
 */
#include "engine/instrument/SampleFileReader.h"
#include "engine/instrument/HarvexSamplerSound.h"

#include "SamplerFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
// GoogleTest builds a new fixture for each test, so no test sees another's files.
struct SampleFileReaderTest : testing::Test
{
    // Runs after a failed ASSERT too, since that only returns from the test body.
    ~SampleFileReaderTest() override { folder.deleteRecursively(); }

    juce::File write (const juce::String& name, size_t bytes)
    {
        juce::MemoryBlock data (bytes, true);
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        return file;
    }

    // Writes 16-bit samples. The writer is destroyed on return, which finishes the header, so the
    // caller gets a complete file.
    juce::File writeWav (const juce::String& name, const juce::AudioBuffer<float>& samples, double rate)
    {
        const auto file = folder.getChildFile (name);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
            new juce::FileOutputStream (file), rate, (unsigned int) samples.getNumChannels(), 16, {}, 0));
        EXPECT_TRUE (writer != nullptr && writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()));
        return file;
    }

    // Static, so the detached thread below can call it without holding the fixture, which may be
    // gone by then.
    static harvex::HarvexSamplerSound::Ptr makeSound (juce::AudioFormatReader& reader)
    {
        juce::BigInteger keys;
        // The arguments are a start and a count: this sets keys 0 to 127.
        keys.setRange (0, 128, true);
        return new harvex::HarvexSamplerSound ("test", reader, keys, 60, 0.0, 0.2, 10.0, 1.0f, -1, -1, -1, 1);
    }

    const juce::File folder{juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("harvex-sample-reader-" + juce::Uuid().toString())};
    // Members are initialised in the order of their declaration, so this has to stay below folder.
    // writeWav opens its stream straight in the folder, which must exist by then.
    bool made = folder.createDirectory().wasOk();
};

TEST_F (SampleFileReaderTest, ReadsASampleFileAndRefusesOtherBytes)
{
    const auto flac = folder.getChildFile ("sine.flac");
    const auto written = harvex::test::sine (440.0, 44100.0, 4410);
    ASSERT_TRUE (harvex::test::writeFlac (flac, written, 44100.0));

    juce::String error;
    const auto reader = harvex::createSampleFileReader (flac, error);
    ASSERT_NE (reader, nullptr) << error;
    EXPECT_EQ (reader->lengthInSamples, 4410);
    juce::AudioBuffer<float> samples (1, 4410);
    EXPECT_TRUE (reader->read (&samples, 0, 4410, 0, true, false));
    // The sine peaks at 0.5, so 0.4 proves that real audio came back and still leaves room for
    // rounding.
    EXPECT_GT (samples.getMagnitude (0, 4410), 0.4f);

    // 16-bit samples stay 16-bit in the sampler, and each one is the file's.
    const auto again = harvex::createSampleFileReader (flac, error);
    const auto sound = makeSound (*again);
    ASSERT_TRUE (sound->hasSamples()) << sound->getRefusal();
    EXPECT_TRUE (sound->isCompact());
    for (int n = 0; n < 4410; n += 7)
        ASSERT_NEAR (sound->getSample (0, n), written.getSample (0, n), 1.0f / 32768.0f) << n;

    for (const auto& file : {write ("zeros.flac", 3000), folder.getChildFile ("missing.flac")})
    {
        // Cleared for each file, so that the text of the first refusal can't satisfy the check of
        // the second.
        error = {};
        EXPECT_EQ (harvex::createSampleFileReader (file, error), nullptr) << file.getFileName();
        EXPECT_TRUE (error.isNotEmpty()) << file.getFileName();
    }
}

TEST_F (SampleFileReaderTest, TakesOnlyTheChannelsAndRatesOfASample)
{
    struct Case
    {
        int channels;
        double rate;
        bool taken;
        const char* reason;
    };

    // The channel limit is pinned exactly, with 8 taken and 9 refused. The rates are only
    // bracketed: 44100 and 192000 are taken, 4000 and 384000 refused.
    for (const auto& c : {Case{1, 44100.0, true, ""}, Case{8, 192000.0, true, ""}, Case{9, 44100.0, false, "channels"},
                          Case{2, 4000.0, false, "sample rate"}, Case{2, 384000.0, false, "sample rate"}})
    {
        const auto file = writeWav ("take.wav", harvex::test::sine (440.0, c.rate, 512, c.channels), c.rate);
        juce::String error;
        const auto reader = harvex::createSampleFileReader (file, error);
        EXPECT_EQ (reader != nullptr, c.taken) << c.channels << " channels at " << c.rate;
        EXPECT_TRUE (error.contains (c.reason)) << error;
        // The next case uses the same name, and a FileOutputStream opens an existing file at its
        // end. Without this, the new WAV would land behind the old one and the reader would find
        // the old header.
        file.deleteFile();
    }
}

// A file cut while the sampler decodes it ends at the cut, with silence after it.
TEST_F (SampleFileReaderTest, AFileCutWhileOpenEndsAtTheCut)
{
    const auto file = writeWav ("cut.wav", harvex::test::sine (440.0, 44100.0, 1000), 44100.0);
    juce::String error;
    // Opened before the cut, so the reader has already taken its length of 1000 samples from the
    // whole file.
    const auto reader = harvex::createSampleFileReader (file, error);
    ASSERT_NE (reader, nullptr) << error;
    {
        juce::FileOutputStream cut (file);
        ASSERT_TRUE (cut.openedOk());
        // The file keeps 44 + 800 = 844 bytes. Behind a header of 44 bytes or more, that leaves
        // room for at most 400 mono samples of two bytes.
        ASSERT_TRUE (cut.setPosition (44 + 400 * 2));
        ASSERT_TRUE (cut.truncate().wasOk());
    }

    // The buffer is not cleared here, so the silence checked below has to be written by the read
    // itself.
    juce::AudioBuffer<float> samples (1, 1000);
    EXPECT_TRUE (reader->read (&samples, 0, 1000, 0, true, false));
    EXPECT_GT (samples.getMagnitude (0, 400), 0.4f);
    // The arguments are a start and a count: this covers samples 400 to 999.
    EXPECT_EQ (samples.getMagnitude (400, 600), 0.0f);
}

// Files whose headers sent JUCE's WAV reader into an endless loop (3,000 channels), a 4 GB
// allocation (a bext chunk's size), a growing loop (a smpl chunk's loop count) or undefined
// behaviour (an extensible format's channel mask). Each is refused or read within its bytes,
// and soon: the sampler's loader thread is shared by every instance.
TEST_F (SampleFileReaderTest, HostileSampleFilesAreRefusedOrReadWithinTheirBytesAtOnce)
{
    auto files = juce::File (HARVEX_SOURCE_DIR)
                     .getChildFile ("tests/fixtures/audio/hostile-samples")
                     .findChildFiles (juce::File::findFiles, false, "*.wav");
    files.sort();
    // Without this count, a moved or empty folder would pass, as the loop would have nothing to
    // check.
    ASSERT_EQ (files.size(), 4);

    for (const auto& file : files)
    {
        // The thread fills the plain fields first and sets done last. The test reads them only
        // after it has seen done, so the atomic flag alone orders the accesses.
        struct Outcome
        {
            std::atomic<bool> done{false};
            bool refused = false;
            size_t bytes = 0;
            juce::String why;
        };
        // Detached, so that a reader that never returns fails the test instead of hanging it.
        auto outcome = std::make_shared<Outcome>();
        // The shared pointer is captured by value, so the outcome outlives the test if the thread
        // is still running when the test gives up.
        std::thread (
            [outcome, file]
            {
                auto reader = harvex::createSampleFileReader (file, outcome->why);
                if (reader != nullptr)
                {
                    const auto sound = makeSound (*reader);
                    outcome->refused = ! sound->hasSamples();
                    outcome->bytes = sound->getMemoryBytes();
                    outcome->why = sound->getRefusal();
                }
                else
                {
                    outcome->refused = true;
                }
                outcome->done = true;
            })
            .detach();

        const auto start = std::chrono::steady_clock::now();
        while (! outcome->done && std::chrono::steady_clock::now() - start < std::chrono::seconds (10))
            std::this_thread::sleep_for (std::chrono::milliseconds (2));

        // Has to be an ASSERT: going on without done would read fields the thread may still be
        // writing.
        ASSERT_TRUE (outcome->done) << file.getFileName() << " still loading after 10 s";
        // Decoded samples may take up to 64 times the file's size, so a file of 1,000 bytes may
        // fill 64,000. A size claimed only in a header would go far beyond that.
        EXPECT_TRUE (outcome->refused || outcome->bytes <= (size_t) file.getSize() * 64) << file.getFileName();
        EXPECT_TRUE (! outcome->refused || outcome->why.isNotEmpty()) << file.getFileName();
        std::cout << file.getFileName() << ": " << (outcome->refused ? "refused: " + outcome->why : "read")
                  << std::endl;
    }
}
} // namespace

namespace
{
// A closing instance cancels its load: the file being decoded stops at the next chunk, so the
// close waits for one chunk, not for the whole sample.
TEST (SampleDecoding, AStoppedLoadStopsAtTheNextChunk)
{
    struct CountingReader : harvex::test::MemoryReader
    {
        using MemoryReader::MemoryReader;
        bool readSamples (int* const* dest, int numDest, int startOffset, juce::int64 start, int num) override
        {
            ++reads;
            // Raised inside the first read, so that chunk still completes and the sound meets the
            // flag before it asks for a second one.
            stop = true;
            return MemoryReader::readSamples (dest, numDest, startOffset, start, num);
        }
        int reads = 0;
        std::atomic<bool> stop{false};
    };

    CountingReader reader (harvex::test::sine (440.0, 44100.0, 441000), 44100.0);
    juce::BigInteger keys;
    keys.setRange (0, 128, true);
    // Declared after the reader, so it is destroyed first and the flag it was given a pointer to
    // outlives it.
    const harvex::HarvexSamplerSound::Ptr sound (
        new harvex::HarvexSamplerSound ("long", reader, keys, 60, 0.0, 0.2, 10.0, 1.0f, -1, -1, -1, 1, &reader.stop));
    EXPECT_FALSE (sound->hasSamples());
    EXPECT_EQ (sound->getRefusal(), "its load was stopped");
    // The whole sample would take 441000 / 8192 + 1 = 54 reads.
    EXPECT_EQ (reader.reads, 1) << "of " << 441000 / 8192 + 1 << " chunks";
}
} // namespace
