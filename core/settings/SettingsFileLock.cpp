/*
 * Takes an exclusive flock by polling without blocking, so that the wait can end at a deadline.
 * The descriptor member is set only once the lock is held, and so tells isLocked and the
 * destructor whether there is anything to release.
 */
#include "core/settings/SettingsFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace harvex_settings_data
{

namespace
{
    constexpr int retryMs = 5;
} // namespace

SettingsFileLock::SettingsFileLock (const juce::File& settingsFile, int timeoutMs)
{
    const auto lockFile = getLockFile (settingsFile);

    // No link is followed: the lock file is ours alone.
    const auto fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);

    if (fd < 0)
        return;

    const auto giveUpAt = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    for (;;)
    {
        // Tried before the clock is checked, so a timeout of 0 still makes one attempt.
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            descriptor = fd;
            return;
        }

        // A lock held elsewhere or a signal is worth another try; other errors end the wait at
        // once.
        if ((errno != EWOULDBLOCK && errno != EINTR) || juce::Time::getMillisecondCounterHiRes() >= giveUpAt)
            break;

        juce::Thread::sleep (retryMs);
    }

    ::close (fd);
}

SettingsFileLock::~SettingsFileLock()
{
    if (descriptor >= 0)
    {
        ::flock (descriptor, LOCK_UN);
        ::close (descriptor);
    }
}

juce::File SettingsFileLock::getLockFile (const juce::File& settingsFile)
{
    return settingsFile.getSiblingFile (settingsFile.getFileName() + ".lock");
}

} // namespace harvex_settings_data
