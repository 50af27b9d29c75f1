#pragma once

#include "settings-app/Manager.h"
#include "settings-app/StateManager.h"

/**
    Joins the settings file to the look: a notified write of the theme, the font or the font size
    is applied to the shared look-and-feel (and its listeners) before the settings listeners hear
    of it. Every save goes through the settings layer's merge under the file lock, so the plug-in
    instances and other copies of the program writing the same file lose nothing.
*/
class ManagerImpl : public Manager, public StateManager
{
public:
    /** Opens the shared settings file. */
    ManagerImpl();

    /** Opens the given file instead. */
    explicit ManagerImpl (const juce::File& settingsFile);

    ~ManagerImpl() override = default;

    //==============================================================================
    void setFont (const juce::String& name) override;
    void setFontSizeDiff (float difference) override;
    void applyTheme() override;
    void applyFont() override;
    void applyFontSize() override;
    HarvexCoreLookAndFeel& getLookAndFeel() override { return *lookAndFeel; }

    void settingChanged (const juce::String& key, const juce::var& value) override;

    using SettingsManager::addChangeListener;
    using SettingsManager::removeChangeListener;
    using StateManager::addChangeListener;
    using StateManager::removeChangeListener;

    /** Creates the sets and sounds folders when they are missing. */
    void ensureFolders();

    /** Told when the settings file could not be read or written, or can be again. */
    std::function<void()> onFileStatusChanged;

protected:
    void fileStatusChanged() override
    {
        if (onFileStatusChanged)
            onFileStatusChanged();
    }

private:
    void start();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ManagerImpl)
};
