#include "core/settings/SettingsManager.h"

#include "core/settings/SettingsFileLock.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsPaths.h"

#include <optional>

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
    for (auto* setting : schema.settings)
        setting->putDefaultInto (defaults);

    open();
    schema.playbackSound.loadSounds (*this);
}

SettingsManager::~SettingsManager()
{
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

        if (file.getParentDirectory().isDirectory())
            lock.emplace (file);

        readable = readSettingsFile (file, *properties, error);
    }

    if (! readable)
        log (file.getFullPathName() + " is not a settings file; every setting reads its default (" + error + ")");

    dropUnusableValues();

    const juce::ScopedLock sl (properties->getLock());
    properties->setFallbackPropertySet (&defaults);
}

void SettingsManager::dropUnusableValues()
{
    const auto stored = properties->getAllProperties();

    for (int i = 0; i < stored.size(); ++i)
    {
        const auto& key = stored.getAllKeys()[i];
        const auto& text = stored.getAllValues()[i];

        if (! SettingsSchema::acceptsStoredText (key, text))
        {
            log ("the stored value \"" + text + "\" of " + key + " is not usable; it reads its default");
            properties->removeValue (key);
        }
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
        const auto index = stored.getAllKeys().indexOf (name);

        if (index < 0 || stored.getAllValues()[index] != text)
        {
            properties->setValue (name, text);
            changedKeys.addIfNotAlreadyThere (name);
            lastChangeMs = clock();
            changed = true;
        }
    }

    if (changed)
        saveTimer.startTimer (saveDelayMs);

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

bool SettingsManager::saveNow()
{
    saveTimer.stopTimer();

    juce::StringPairArray changes (false);

    {
        const juce::ScopedLock sl (properties->getLock());

        for (const auto& key : changedKeys)
            changes.set (key, properties->getAllProperties()[key]);
    }

    if (changes.size() == 0)
        return true;

    bool written = false;

    // The lock file lives beside the settings file, so its folder comes first.
    if (file.getParentDirectory().createDirectory().wasOk())
    {
        const ScopedFileLock lock (file);
        written = writeMerged (changes);
    }

    if (! written)
    {
        log ("could not write " + file.getFullPathName() + "; the changes are kept for the next save");
        return false;
    }

    // A key changed again while the file was being written stays waiting.
    const juce::ScopedLock sl (properties->getLock());

    for (int i = 0; i < changes.size(); ++i)
    {
        const auto& key = changes.getAllKeys()[i];

        if (properties->getAllProperties()[key] == changes.getAllValues()[i])
            changedKeys.removeString (key);
    }

    return true;
}

bool SettingsManager::writeMerged (const juce::StringPairArray& changes)
{
    juce::PropertySet onDisk (false);
    juce::String error;

    if (! readSettingsFile (file, onDisk, error))
        log (file.getFullPathName() + " was not a settings file (" + error + "); it is replaced by this manager's changes");

    auto merged = onDisk.getAllProperties();
    bool changed = false;

    for (int i = 0; i < changes.size(); ++i)
    {
        const auto& key = changes.getAllKeys()[i];
        const auto index = merged.getAllKeys().indexOf (key);

        if (index < 0 || merged.getAllValues()[index] != changes.getAllValues()[i])
        {
            merged.set (key, changes.getAllValues()[i]);
            changed = true;
        }
    }

    if (! changed && file.existsAsFile())
        return true;

    return writeSettingsFile (file, merged);
}

void SettingsManager::saveIfDue()
{
    double waited = 0.0;

    {
        const juce::ScopedLock sl (properties->getLock());
        waited = clock() - lastChangeMs;
    }

    if (waited < saveDelayMs)
    {
        saveTimer.startTimer (juce::jmax (1, juce::roundToInt (saveDelayMs - waited)));
        return;
    }

    saveNow();
}

void SettingsManager::SaveTimer::timerCallback()
{
    stopTimer();
    owner.saveIfDue();
}

} // namespace harvex_settings_data
