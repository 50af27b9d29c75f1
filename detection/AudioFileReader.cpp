/*
 * Opens an audio file through libsndfile and delivers it as separate float channels. Opening
 * passes through three gates, a regular file, an offered container and a non-empty stream, and
 * each failure returns null with a reason. After that, read is called repeatedly and advances
 * through the file, since libsndfile keeps the position.
 */
#include "detection/AudioFileReader.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace harvex
{

struct AudioFileReader::Handle
{
    Handle (SNDFILE* f, int d)
        : file (f)
        , fd (d)
    {
    }

    ~Handle()
    {
        // The library goes first, as it may still use the descriptor; it was opened so that
        // sf_close leaves the descriptor open, which is why it is closed separately.
        sf_close (file);
        ::close (fd);
    }

    SNDFILE* file;
    int fd;
};

namespace
{
    bool isOfferedFormat (int format)
    {
        // The format value packs container, encoding and byte order together; the mask leaves the
        // container alone, so a 16-bit and a float WAV both match.
        switch (format & SF_FORMAT_TYPEMASK)
        {
            case SF_FORMAT_WAV:
            case SF_FORMAT_WAVEX:
            case SF_FORMAT_RF64:
            case SF_FORMAT_AIFF:
            case SF_FORMAT_FLAC:
            case SF_FORMAT_OGG:
                return true;
            default:
                return false;
        }
    }

    int integerBitsOf (int format)
    {
        switch (format & SF_FORMAT_SUBMASK)
        {
            case SF_FORMAT_PCM_S8:
            case SF_FORMAT_PCM_U8:
                return 8;
            case SF_FORMAT_PCM_16:
                return 16;
            case SF_FORMAT_PCM_24:
                return 24;
            case SF_FORMAT_PCM_32:
                return 32;
            default:
                return 0;
        }
    }

    /** A descriptor of the file, only when it is a regular file: a pipe or a device would block. */
    int openRegularFile (const juce::File& file, juce::String& error)
    {
        // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before its type
        // could be checked. The flag is taken off again once the file proves regular.
        const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

        if (fd < 0)
        {
            error = "cannot be opened";
            return -1;
        }

        struct stat info
        {
        };

        // Asks about the open descriptor rather than the path, so the answer holds for the very
        // file that will be read.
        if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
        {
            ::close (fd);
            error = "is not a regular file";
            return -1;
        }

        ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
} // namespace

AudioFileReader::AudioFileReader (std::unique_ptr<Handle> h, double rate, int channels, juce::int64 length)
    : handle (std::move (h))
    , sampleRate (rate)
    , numChannels (channels)
    , lengthInFrames (length)
{
}

// Defined here because Handle is incomplete in the header, and unique_ptr needs the full type to
// delete it.
AudioFileReader::~AudioFileReader() = default;

std::unique_ptr<AudioFileReader> AudioFileReader::open (const juce::File& file, juce::String& error)
{
    const auto fd = openRegularFile (file, error);

    if (fd < 0)
        return nullptr;

    SF_INFO info{};
    // The descriptor stays ours to close, whether the open succeeds or not.
    auto* sndfile = sf_open_fd (fd, SFM_READ, &info, SF_FALSE);

    if (sndfile == nullptr)
    {
        // There is no handle to ask after a failed open, so the library's global error text is
        // used.
        error = sf_strerror (nullptr);
        ::close (fd);
        return nullptr;
    }

    // From here the handle owns both the library's file and the descriptor, so the early returns
    // below close them.
    auto handle = std::make_unique<Handle> (sndfile, fd);

    if (! isOfferedFormat (info.format))
    {
        error = "is not a WAV, AIFF, FLAC or Ogg file";
        return nullptr;
    }

    if (info.samplerate <= 0 || info.channels <= 0 || info.frames <= 0)
    {
        error = "holds no audio";
        return nullptr;
    }

    // The constructor is private, which make_unique cannot reach.
    std::unique_ptr<AudioFileReader> reader (
        new AudioFileReader (std::move (handle), (double) info.samplerate, info.channels, (juce::int64) info.frames));
    reader->integerBits = integerBitsOf (info.format);
    return reader;
}

int AudioFileReader::read (juce::AudioBuffer<float>& dest, int numFrames)
{
    jassert (dest.getNumChannels() >= numChannels && dest.getNumSamples() >= numFrames);

    if (numFrames <= 0)
        return 0;

    interleaved.resize ((size_t) numFrames * (size_t) numChannels);
    const auto got = (int) sf_readf_float (handle->file, interleaved.data(), numFrames);

    // A short read is the normal end of the file unless the library also reports an error.
    if (got < numFrames && sf_error (handle->file) != SF_ERR_NO_ERROR)
        return -1;

    // Samples lie frame by frame: in a stereo file, frame 3 of the second channel is at 3 * 2 + 1
    // = 7. Whatever lies past the frames read is cleared, so dest keeps nothing from the previous
    // block.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* out = dest.getWritePointer (channel);

        for (int i = 0; i < got; ++i)
            out[i] = interleaved[(size_t) i * (size_t) numChannels + (size_t) channel];

        juce::FloatVectorOperations::clear (out + got, numFrames - got);
    }

    return got;
}

} // namespace harvex
