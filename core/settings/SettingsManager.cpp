#include "core/settings/SettingsManager.h"

#include "core/settings/SettingsFileLock.h"
#include "core/settings/SettingsPaths.h"

#include <optional>

namespace harvex_settings_data
{

namespace
{
    // Not long enough to stall the message thread for good when another process hangs holding it.
    constexpr int lockTimeoutMs = 2000;

    juce::PropertiesFile::Options getOptionsForCopy()
    {
        // The manager does its own merging save, so the in-memory copy never writes itself.
        auto options = getSettingsFileOptions();
        options.doNotSave = true;
        options.millisecondsBeforeSaving = -1;
        return options;
    }

    juce::PropertiesFile::Options getOptionsForMerge()
    {
        auto options = getSettingsFileOptions();
        options.millisecondsBeforeSaving = -1;
        return options;
    }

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
    {
        // Reading creates nothing: without the folder there is no file to read and no lock to take.
        std::optional<ScopedFileLock> lock;

        if (file.getParentDirectory().isDirectory())
            lock.emplace (file);

        properties = std::make_unique<juce::PropertiesFile> (file, getOptionsForCopy());
    }

    if (! properties->isValidFile())
        log (file.getFullPathName() + " is not a settings file; every setting reads its default");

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
    juce::PropertiesFile onDisk (file, getOptionsForMerge());

    if (! onDisk.isValidFile())
        log (file.getFullPathName() + " was not a settings file; it is replaced by this manager's changes");

    for (int i = 0; i < changes.size(); ++i)
        onDisk.setValue (changes.getAllKeys()[i], changes.getAllValues()[i]);

    if (! onDisk.needsToBeSaved() && file.existsAsFile())
        return true;

    const auto written = onDisk.save();
    onDisk.setNeedsToBeSaved (false);
    return written;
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
