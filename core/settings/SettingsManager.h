#pragma once

#include "core/settings/SettingsSchema.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace harvex_settings_data
{

/**
    The user's global settings, shared by every plug-in instance and the settings program.

    The file is read once, when the manager opens it. A change is saved 3000 ms after the last
    change (on the message thread) and when the manager goes. Several writers share the file,
    each with its own copy of it, so a save never writes back the whole copy: under the file's
    SettingsFileLock (which also holds against another plug-in binary in the same process) it
    re-reads the file, merges in only the keys this manager changed since it last wrote them,
    and replaces the file through a temporary file. Reads and writes of values are safe from
    any thread.

    Values read from the file that the plug-in would misread (not a number, out of range, a
    folder that is not a full path) are logged and read as defaults; the file keeps them until
    that key is changed.
*/
class SettingsManager : public ISettingsManager
{
public:
    /** A steady clock in milliseconds. Tests hand in their own to drive the save delay. */
    using Clock = std::function<double()>;

    /** Opens the shared settings file. */
    SettingsManager();

    /** Opens the given file instead. */
    explicit SettingsManager (const juce::File& settingsFile, Clock clock = {});

    ~SettingsManager() override;

    //==============================================================================
    void setValue (const juce::String& name, const juce::var& value, bool notify) override;
    double getDouble (const juce::String& name) override;
    int getInt (const juce::String& name) override;
    bool getBool (const juce::String& name) override;
    juce::String getString (const juce::String& name) override;

    //==============================================================================
    SettingsSchema& getSchema() noexcept { return schema; }
    const juce::File& getFile() const noexcept { return file; }

    /** Writes the waiting changes now. False when the file could not be written; the changes then stay waiting. */
    bool saveNow();

    bool hasUnsavedChanges() const;

    /** What went wrong with the file, for the user to be told. */
    struct FileStatus
    {
        /** The file was there when it was opened but could not be read: every setting read its default. */
        bool unreadableAtOpen = false;

        /** Where an unreadable file was copied before it was replaced; none until then. */
        juce::File keptCopy;

        /** The last save failed; the changes wait for the next try. */
        bool saveFailed = false;

        bool operator== (const FileStatus& o) const
        {
            return unreadableAtOpen == o.unreadableAtOpen && keptCopy == o.keptCopy && saveFailed == o.saveFailed;
        }
        bool operator!= (const FileStatus& o) const { return ! operator== (o); }
    };

    FileStatus getFileStatus() const;

    /** Saves when saveDelayMs have passed since the last change, else waits for the rest of it.
        The save timer calls this on the message thread. */
    void saveIfDue();

    /** A save is waiting for its delay to pass. */
    bool isSaveScheduled() const { return saveTimer.isTimerRunning(); }

    /** The wait between the last change and the save. */
    static constexpr int saveDelayMs = 3000;

protected:
    /** Called after a save when getFileStatus() changed. */
    virtual void fileStatusChanged() {}

private:
    class SaveTimer : public juce::Timer
    {
    public:
        explicit SaveTimer (SettingsManager& m)
            : owner (m)
        {
        }
        void timerCallback() override;

    private:
        SettingsManager& owner;
    };

    void open();
    void dropUnusableValues();
    bool writeMerged (const juce::StringPairArray& held, const juce::StringPairArray& changes);
    bool keepUnreadableFile();

    SettingsSchema schema;
    juce::PropertySet defaults{false};
    const juce::File file;
    const Clock clock;
    std::unique_ptr<juce::PropertySet> properties;
    juce::StringArray changedKeys;
    double lastChangeMs = 0.0;
    FileStatus status;
    bool closing = false;
    SaveTimer saveTimer{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsManager)
};

} // namespace harvex_settings_data
