#pragma once

#include <juce_core/juce_core.h>

namespace harvex_settings_data
{

/**
    Holds the settings file against every other writer while it lives: other processes, and
    other managers of this process, including those of another plug-in binary in the same host.

    It takes an exclusive flock on the lock file beside the settings file through a file
    descriptor of its own, so two holders in one process exclude each other (fcntl locks, which
    juce::InterProcessLock uses, belong to the whole process and do not). The lock file is kept;
    deleting it would let a later writer lock a new file while an earlier one still holds the old.
*/
class SettingsFileLock
{
public:
    /** Waits up to timeoutMs for the lock; without the folder of the settings file there is none to take. */
    SettingsFileLock (const juce::File& settingsFile, int timeoutMs);
    ~SettingsFileLock();

    bool isLocked() const noexcept { return descriptor >= 0; }

    /** The file the lock is taken on: the settings file's name with ".lock" appended, beside it. */
    static juce::File getLockFile (const juce::File& settingsFile);

private:
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFileLock)
};

} // namespace harvex_settings_data
