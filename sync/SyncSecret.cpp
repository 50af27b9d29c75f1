/*
 * Provides the secret that the user's instances share and compares it with what a message carries.
 * loadOrCreate prepares the folder, has a random secret written when none exists, and takes its
 * result from the file in either case. An empty string stands for failure throughout, and matches
 * refuses it as the expected value.
 */
#include "sync/SyncSecret.h"

#include "sync/SyncPortFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace harvex
{

namespace
{
    constexpr int numDigits = SyncSecret::numBytes * 2;

    juce::String readSecret (const juce::File& file)
    {
        const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

        if (fd < 0)
            return {};

        struct stat info
        {
        };
        // Room for one extra character, so that a file longer than a secret, even by a line end,
        // yields the wrong count and is refused.
        char text[numDigits + 1] = {};
        ssize_t got = -1;

        // Only a regular file of the user's that nobody else can read holds a usable secret.
        if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_uid == ::getuid() &&
            (info.st_mode & 0077) == 0)
            got = ::read (fd, text, sizeof (text));

        ::close (fd);

        if (got != numDigits)
            return {};

        const auto secret = juce::String::fromUTF8 (text, numDigits);
        return SyncSecret::isWellFormed (secret) ? secret : juce::String();
    }

    bool randomBytes (unsigned char* dest, size_t size)
    {
        size_t done = 0;

        while (done < size)
        {
            // getrandom may deliver fewer bytes than asked for or be interrupted by a signal,
            // hence the loop.
            const auto got = ::getrandom (dest + done, size - done, 0);

            if (got < 0)
            {
                if (errno == EINTR)
                    continue;
                return false;
            }

            done += (size_t) got;
        }

        return true;
    }

    bool writeNewSecret (const juce::File& file)
    {
        unsigned char bytes[SyncSecret::numBytes];

        if (! randomBytes (bytes, sizeof (bytes)))
            return false;

        // Group size 0 leaves out the spaces between bytes, and lower case is needed because
        // isWellFormed accepts no capitals.
        const auto text = juce::String::toHexString (bytes, (int) sizeof (bytes), 0).toLowerCase().toStdString();
        auto temporary = file.getSiblingFile (".secret-XXXXXX").getFullPathName().toStdString();
        const auto fd = ::mkstemp (temporary.data()); // mode 0600

        if (fd < 0)
            return false;

        const auto written = ::write (fd, text.data(), text.size());
        const auto synced = ::fsync (fd);
        const auto closed = ::close (fd);
        // Another instance may link its secret first; then both use that one.
        auto linked = false, taken = false;

        // The text is complete and flushed before link gives it its final name, so a reader never
        // finds half a secret there.
        if (written == (ssize_t) text.size() && synced == 0 && closed == 0)
        {
            linked = ::link (temporary.c_str(), file.getFullPathName().toRawUTF8()) == 0;
            taken = ! linked && errno == EEXIST;
        }

        ::unlink (temporary.c_str());
        return linked || taken;
    }
} // namespace

juce::String SyncSecret::loadOrCreate (const juce::File& folder)
{
    if (! SyncPortFiles::prepareFolder (folder))
        return {};

    const auto file = folder.getChildFile ("secret");
    struct stat info
    {
    };

    // Writes only when the name does not exist. A file that is present but unusable is left alone,
    // and readSecret then returns an empty string.
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 && errno == ENOENT && ! writeNewSecret (file))
        return {};

    return readSecret (file);
}

bool SyncSecret::isWellFormed (const juce::String& secret)
{
    return secret.length() == numDigits && secret.containsOnly ("0123456789abcdef");
}

bool SyncSecret::matches (const juce::String& expected, const juce::String& given)
{
    const auto a = expected.toStdString(), b = given.toStdString();

    if (a.empty())
        return false;

    unsigned int difference = a.size() == b.size() ? 0u : 1u;

    // Runs over the whole expected text without stopping at the first mismatch, so the time does
    // not tell how much of a guess was right. For "ab" and "aB" the second step leaves 0x62 ^ 0x42
    // = 0x20, so they differ; for "ab" and "abc" the length test has already set 1.
    for (size_t i = 0; i < a.size(); ++i)
        difference |= (unsigned int) ((unsigned char) a[i] ^ (unsigned char) (i < b.size() ? b[i] : 0));

    return difference == 0;
}

} // namespace harvex
