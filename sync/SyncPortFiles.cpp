/*
 * Keeps one small file per instance that tells the others its port. create prepares the folder,
 * writes a temporary file and links it to a free name; list finds such files again and passes each
 * through read, which checks the opened file before parsing it. The functions share no state but
 * the folder itself, which other processes may change between two calls.
 */
#include "sync/SyncPortFiles.h"

#include "core/settings/SettingsPaths.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace harvex
{

namespace
{
    constexpr int maxPortFileBytes = 16;
    // Ends the search for a free name; past it makeNewPortFile and create return an empty File.
    constexpr int maxNumberedNames = 10000;

    // Number 1 gives harvex2.sync and 2 gives harvex2(2).sync, so the series itself never produces
    // harvex2(1).sync.
    juce::File numberedFile (const juce::File& folder, int number)
    {
        return folder.getChildFile (number <= 1 ? juce::String ("harvex2.sync")
                                                : "harvex2(" + juce::String (number) + ").sync");
    }

    bool isDigit (char c) { return c >= '0' && c <= '9'; }

    // Port files are read as bytes: text that is not UTF-8 never becomes a juce::String.
    bool isSignedNumber (const char* text, size_t size)
    {
        const size_t start = size > 0 && text[0] == '-' ? 1 : 0;
        return size > start && std::all_of (text + start, text + size, isDigit);
    }

    int parsePortBytes (const char* text, size_t size)
    {
        // Five digits at most keep the sum below at 99999 or less, so it cannot overflow. "70000"
        // gets past this line and fails the range check; "00080" is read as 80.
        if (size == 0 || size > 5 || ! std::all_of (text, text + size, isDigit))
            return -1;

        int port = 0;

        for (size_t i = 0; i < size; ++i)
            port = port * 10 + (text[i] - '0');

        return port >= 1 && port <= 65535 ? port : -1;
    }
} // namespace

juce::File SyncPortFiles::getFolder()
{
    return harvex_settings_data::getSettingsFile().getParentDirectory().getChildFile (".sync");
}

bool SyncPortFiles::prepareFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();

    // mkdir creates a single level, so the parents have to exist first.
    if (! folder.getParentDirectory().createDirectory())
        return false;

    if (::mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return false;

    struct stat info
    {
    };

    // lstat describes a link itself, not its target, so a link to a folder fails S_ISDIR. The
    // check also covers the EEXIST case, where mkdir tells nothing about what is there.
    if (::lstat (path.toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::getuid())
        return false;

    if ((info.st_mode & 0777) != 0700)
        return ::chmod (path.toRawUTF8(), 0700) == 0;

    return true;
}

bool SyncPortFiles::isPortFileName (const juce::String& name)
{
    if (name == "harvex2.sync")
        return true;

    if (! name.startsWith ("harvex2(") || ! name.endsWith (").sync"))
        return false;

    const auto number = name.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false);
    return number.isNotEmpty() && number.length() <= 6 && number.containsOnly ("0123456789");
}

int SyncPortFiles::parsePort (const juce::String& text)
{
    return parsePortBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool SyncPortFiles::read (const juce::File& file, Entry& entry)
{
    if (! isPortFileName (file.getFileName()))
        return false;

    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOFOLLOW makes it
    // fail when the name is a link.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return false;

    // The checks use the open descriptor, so they apply to the very file that is read, even if the
    // name is replaced meanwhile.
    struct stat info
    {
    };
    char text[maxPortFileBytes + 1] = {};
    ssize_t got = -1;

    // Like the secret: only a regular file of the user's that nobody else can write or read.
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_uid == ::getuid() &&
        (info.st_mode & 0077) == 0)
        got = ::read (fd, text, maxPortFileBytes + 1);

    ::close (fd);

    if (got < 0)
        return false;

    const auto size = (size_t) got;
    entry.file = file;
    // One byte more than the limit was requested, so a longer file shows up as 17 bytes. "-5" and
    // "70000" both give port 0 without being malformed; "80" with a line end gives port 0 and is
    // malformed, as does an empty file.
    entry.port = got <= maxPortFileBytes ? juce::jmax (0, parsePortBytes (text, size)) : 0;
    entry.malformed = got > maxPortFileBytes || ! isSignedNumber (text, size);
    return true;
}

std::vector<SyncPortFiles::Entry> SyncPortFiles::list (const juce::File& folder)
{
    std::vector<Entry> entries;

    if (folder.isSymbolicLink() || ! folder.isDirectory())
        return entries;

    // The wildcard also lets through names such as harvex2x.sync; read drops them.
    auto files = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "harvex2*.sync");
    files.sort();

    for (const auto& file : files)
    {
        Entry entry;

        if (! file.isSymbolicLink() && read (file, entry))
            entries.push_back (entry);
    }

    return entries;
}

// Reserves nothing: another instance can take the name before the caller uses it. A dangling link
// counts as taken, because lstat finds the link.
juce::File SyncPortFiles::makeNewPortFile (const juce::File& folder)
{
    for (int n = 1; n <= maxNumberedNames; ++n)
    {
        const auto file = numberedFile (folder, n);
        struct stat info
        {
        };

        if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return file;
    }

    return {};
}

juce::File SyncPortFiles::create (const juce::File& folder, int port)
{
    if (parsePort (juce::String (port)) < 0 || ! prepareFolder (folder))
        return {};

    // mkstemp replaces the X characters in this string, so it then holds the real name for link
    // and unlink. The file gets mode 0600, which read insists on.
    auto temporary = folder.getChildFile (".harvex2-XXXXXX").getFullPathName().toStdString();
    const auto fd = ::mkstemp (temporary.data());

    if (fd < 0)
        return {};

    const auto text = juce::String (port).toStdString();
    const auto written = ::write (fd, text.data(), text.size());
    const auto closed = ::close (fd);
    juce::File result;

    if (written == (ssize_t) text.size() && closed == 0)
    {
        // link() fails on an existing name, so two instances starting together never share a file.
        for (int n = 1; n <= maxNumberedNames; ++n)
        {
            const auto target = numberedFile (folder, n);

            if (::link (temporary.c_str(), target.getFullPathName().toRawUTF8()) == 0)
            {
                result = target;
                break;
            }

            // Only a taken name is worth another try; other errors end the search.
            if (errno != EEXIST)
                break;
        }
    }

    ::unlink (temporary.c_str());
    return result;
}

bool SyncPortFiles::remove (const juce::File& file)
{
    if (! isPortFileName (file.getFileName()))
        return false;

    struct stat info
    {
    };
    const auto path = file.getFullPathName();

    if (::lstat (path.toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return false;

    return ::unlink (path.toRawUTF8()) == 0;
}

bool SyncPortFiles::removeIfStillNames (const juce::File& file, int port)
{
    Entry entry;

    if (! read (file, entry) || entry.port != port)
        return false;

    return remove (file);
}

} // namespace harvex
