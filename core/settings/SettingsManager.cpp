/*
 * Keeps the settings in memory and saves them to a file that other managers may write too. Reads
 * look in `properties` and fall back to `defaults`; setValue notes the key in changedKeys and
 * restarts a timer, which leads through saveIfDue to saveNow. saveNow copies the state under the
 * property lock, then lets writeMerged lay the changed keys over what the file holds by then.
 * After a failed save the keys stay waiting, and the timer tries again unless the manager is
 * closing.
 */
#include "core/settings/SettingsManager.h"

#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsFileLock.h"
#include "core/settings/SettingsPaths.h"

#include <optional>
#include <unordered_set>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace harvex_settings_data
{

namespace
{
    // Not long enough to stall the message thread for good when another process hangs holding it.
    constexpr int lockTimeoutMs = 2000;

    void log (const juce::String& message)
    {
        juce::Logger::writeToLog ("Settings: " + message);
    }

    /** A stored text as a log line shows it: a value as long as a path stays readable in the log. */
    juce::String quoted (const juce::String& text)
    {
        return "\"" + (text.length() > 80 ? text.substring (0, 80) + "..." : text) + "\"";
    }

    bool isRegularFile (const juce::File& f)
    {
#if JUCE_WINDOWS
        return f.existsAsFile();
#else
        struct stat info;
        return ::stat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#endif
    }

    /** A file its owner marked read-only. Checked by its mode, since replacing it through a
        temporary file would succeed, and so would writing it as root. */
    bool isMarkedReadOnly (const juce::File& f)
    {
#if JUCE_WINDOWS
        return f.existsAsFile() && ! f.hasWriteAccess();
#else
        // True when no write bit is set for owner, group or others: mode 0444 gives 0 under this
        // mask, 0644 does not. A missing file does not count as read-only.
        struct stat info;
        return ::stat (f.getFullPathName().toRawUTF8(), &info) == 0 &&
               (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
#endif
    }

    /** Holds the file against other writers, or goes on without the lock after saying so. */
    class ScopedFileLock
    {
    public:
        explicit ScopedFileLock (const juce::File& f)
            : lock (f, lockTimeoutMs)
        {
            if (! lock.isLocked())
                log ("could not lock " + SettingsFileLock::getLockFile (f).getFullPathName() +
                     "; going on without the lock");
        }

    private:
        SettingsFileLock lock;

        JUCE_DECLARE_NON_COPYABLE (ScopedFileLock)
    };
} // namespace

//==============================================================================
SettingsManager::SettingsManager()
    : SettingsManager (getSettingsFile())
{
}

SettingsManager::SettingsManager (const juce::File& settingsFile, Clock c)
    : file (settingsFile)
    , clock (c != nullptr ? std::move (c) : Clock ([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
    // The order matters: the defaults are filled before open() makes them the fallback, and
    // loadSounds comes last because it reads the sounds folder through this manager.
    for (auto* setting : schema.settings)
        setting->putDefaultInto (defaults);

    open();
    schema.playbackSound.loadSounds (*this);
}

SettingsManager::~SettingsManager()
{
    // Set before the last save, so that a failure there does not restart the timer of an object
    // about to go away.
    closing = true;
    saveTimer.stopTimer();

    if (hasUnsavedChanges())
        saveNow();
}

void SettingsManager::open()
{
    // The manager does its own merging save, so the in-memory copy is a plain set.
    properties = std::make_unique<juce::PropertySet> (false);
    juce::String error;
    bool readable = false;

    {
        // Reading creates nothing: without the folder there is no file to read and no lock to take.
        std::optional<ScopedFileLock> lock;

        // The optional lets the lock be taken on a condition and still be released at the end of
        // this block.
        if (file.getParentDirectory().isDirectory())
            lock.emplace (file);

        readable = readSettingsFile (file, *properties, error);
    }

    if (! readable)
        log (file.getFullPathName() + " is not a settings file; every setting reads its default (" + error + ")");

    // Unusable texts have to go, since a stored key hides its default in the fallback set.
    dropUnusableValues();

    const juce::ScopedLock sl (properties->getLock());
    status.unreadableAtOpen = ! readable;
    properties->setFallbackPropertySet (&defaults);
}

// Changes memory only. A readable file keeps the rejected text until the key is set anew, because
// writeMerged starts from the file's own pairs.
void SettingsManager::dropUnusableValues()
{
    auto& stored = properties->getAllProperties();
    juce::StringArray keptKeys, keptValues;

    for (int i = 0; i < stored.size(); ++i)
    {
        const auto& key = stored.getAllKeys()[i];
        const auto& text = stored.getAllValues()[i];

        if (SettingsSchema::acceptsStoredText (key, text))
        {
            keptKeys.add (key);
            keptValues.add (text);
        }
        else
        {
            log ("the stored value " + quoted (text) + " of " + key + " is not usable; it reads its default");
        }
    }

    if (keptKeys.size() != stored.size())
    {
        stored.clear();
        mergeValues (stored, keptKeys, keptValues);
    }
}

//==============================================================================
void SettingsManager::setValue (const juce::String& name, const juce::var& value, bool notify)
{
    if (name.isEmpty())
        return;

    const auto text = value.toString();
    bool changed = false;

    {
        const juce::ScopedLock sl (properties->getLock());
        const auto& stored = properties->getAllProperties();
        // Looks at the stored pairs, not at the defaults: setting a key to its default for the
        // first time still stores it and marks it as changed.
        const auto index = stored.getAllKeys().indexOf (name);

        if (index < 0 || stored.getAllValues()[index] != text)
        {
            properties->setValue (name, text);
            changedKeys.addIfNotAlreadyThere (name);
            lastChangeMs = clock();
            changed = true;
        }
    }

    // A real change starts the wait afresh, so changes closer together than saveDelayMs share one
    // save. Setting the same text again does not put the save off.
    if (changed)
        saveTimer.startTimer (saveDelayMs);

    // Done outside the lock, and also when the text did not change.
    if (notify)
        settingChanged (name, value);
}

double SettingsManager::getDouble (const juce::String& name)
{
    return properties->getDoubleValue (name);
}

int SettingsManager::getInt (const juce::String& name)
{
    return properties->getIntValue (name);
}

bool SettingsManager::getBool (const juce::String& name)
{
    return properties->getBoolValue (name);
}

juce::String SettingsManager::getString (const juce::String& name)
{
    return properties->getValue (name);
}

//==============================================================================
bool SettingsManager::hasUnsavedChanges() const
{
    const juce::ScopedLock sl (properties->getLock());
    return ! changedKeys.isEmpty();
}

SettingsManager::FileStatus SettingsManager::getFileStatus() const
{
    const juce::ScopedLock sl (properties->getLock());
    return status;
}

bool SettingsManager::saveNow()
{
    saveTimer.stopTimer();

    // Compared later on, to log just the first of several failures and to report the status when
    // it differs.
    const auto statusBefore = getFileStatus();
    juce::StringPairArray held (false), changes (false);

    {
        // The copy is taken in one go, so that the disk work can run without this lock and a
        // setValue on another thread need not wait for it.
        const juce::ScopedLock sl (properties->getLock());
        held = properties->getAllProperties();

        for (const auto& key : changedKeys)
            changes.set (key, held[key]);
    }

    if (changes.size() == 0)
        return true;

    bool written = false;

    // The lock file lives beside the settings file, so its folder comes first.
    if (file.getParentDirectory().createDirectory().wasOk())
    {
        const ScopedFileLock lock (file);
        written = writeMerged (held, changes);
    }

    {
        const juce::ScopedLock sl (properties->getLock());
        status.saveFailed = ! written;

        // A key changed again while the file was being written stays waiting.
        for (int i = 0; written && i < changes.size(); ++i)
        {
            const auto& key = changes.getAllKeys()[i];

            // If a key was saved as 1 but is 2 by now, it stays in changedKeys; the setValue that
            // made it 2 starts the timer for it.
            if (properties->getAllProperties()[key] == changes.getAllValues()[i])
                changedKeys.removeString (key);
        }
    }

    if (! written)
    {
        // Said once: the retries every saveDelayMs stay quiet until one succeeds.
        if (! statusBefore.saveFailed)
            log ("could not write " + file.getFullPathName() +
                 "; the changes are kept and saved when it can be written");

        if (! closing)
            saveTimer.startTimer (saveDelayMs);
    }

    if (getFileStatus() != statusBefore)
        fileStatusChanged();

    return written;
}

bool SettingsManager::keepUnreadableFile()
{
    // Only a plain file is copied; whatever else stands there is left alone and not replaced.
    if (! isRegularFile (file))
        return false;

    const auto kept = getFileStatus().keptCopy;

    // A retry after a failed write finds the same bytes already kept and makes no further copy.
    if (kept.existsAsFile() && kept.hasIdenticalContentTo (file))
        return true;

    const auto dated = file.getFileNameWithoutExtension() + ".unreadable-" +
                       juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S") + file.getFileExtension();
    const auto copy = file.getSiblingFile (dated).getNonexistentSibling (false);

    if (! file.copyFileTo (copy))
    {
        log ("could not keep the unreadable " + file.getFullPathName() + " as " + copy.getFullPathName() +
             "; it is not replaced");
        return false;
    }

    log (file.getFullPathName() + " could not be read; it is kept as " + copy.getFullPathName());
    const juce::ScopedLock sl (properties->getLock());
    status.keptCopy = copy;
    return true;
}

// Called under saveNow's ScopedFileLock, so that, when the lock was obtained, no other lock holder
// writes between the read and the replacement. Suppose the file has a=5, b=2 and this manager
// holds a=1, b=9, c=3 with only b changed: the result is a=5, b=9, c=3. The file's a wins because
// it was not changed here.
bool SettingsManager::writeMerged (const juce::StringPairArray& held, const juce::StringPairArray& changes)
{
    juce::PropertySet onDisk (false);
    juce::String error;

    if (! readSettingsFile (file, onDisk, error))
    {
        if (! keepUnreadableFile())
            return false;

        log (file.getFullPathName() + " was not a settings file (" + error +
             "); it is replaced by this manager's settings");
    }

    // After an unreadable file this is empty, so every held key counts as lacking and the whole
    // set is written.
    auto merged = onDisk.getAllProperties();
    const std::unordered_set<juce::String> onDiskKeys (merged.getAllKeys().begin(), merged.getAllKeys().end());
    juce::StringArray keys, values;
    bool changed = false;

    // What the file lacks of this manager's keys goes back in, as it holds them.
    for (int i = 0; i < held.size(); ++i)
    {
        if (onDiskKeys.count (held.getAllKeys()[i]) == 0)
        {
            keys.add (held.getAllKeys()[i]);
            values.add (held.getAllValues()[i]);
            changed = true;
        }
    }

    for (int i = 0; i < changes.size(); ++i)
    {
        const auto& key = changes.getAllKeys()[i];
        const auto index = merged.getAllKeys().indexOf (key);

        // A changed key that the file lacks was already queued above with the same text;
        // mergeValues treats the repeat as an overwrite.
        if (index < 0 || merged.getAllValues()[index] != changes.getAllValues()[i])
        {
            keys.add (key);
            values.add (changes.getAllValues()[i]);
            changed = true;
        }
    }

    // The file may already hold these values, for example from another writer. The save then
    // succeeds without writing, even if the file is read-only.
    if (! changed && file.existsAsFile())
        return true;

    if (isMarkedReadOnly (file))
        return false;

    mergeValues (merged, keys, values);
    return writeSettingsFile (file, merged);
}

void SettingsManager::saveIfDue()
{
    double waited = 0.0;

    {
        const juce::ScopedLock sl (properties->getLock());
        waited = clock() - lastChangeMs;
    }

    // A change may have come in since the timer was started, so only the rest is waited for: were
    // saveDelayMs 500 and 380 had passed, that is 120. jmax turns a rest that rounds to 0 into 1.
    if (waited < saveDelayMs)
    {
        saveTimer.startTimer (juce::jmax (1, juce::roundToInt (saveDelayMs - waited)));
        return;
    }

    saveNow();
}

void SettingsManager::SaveTimer::timerCallback()
{
    // A juce::Timer repeats until stopped, so this makes it a single shot; saveIfDue or a failed
    // save starts it again.
    stopTimer();
    owner.saveIfDue();
}

} // namespace harvex_settings_data
