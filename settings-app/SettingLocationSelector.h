#pragma once

#include "core/settings/SettingLocationData.h"
#include "settings-app/IconButton.h"
#include "settings-app/PathField.h"
#include "settings-app/SettingLabel.h"
#include "settings-app/SettingsManager.h"

#include <functional>
#include <optional>

/** A folder row: the title, the stored path (read-only), and buttons to choose the folder and to open it. */
class SettingLocationSelector : public juce::Component, public SettingsManager::ChangeListener
{
public:
    SettingLocationSelector (ManagerImpl& manager, harvex_settings_data::SettingLocationData& location);
    ~SettingLocationSelector() override;

    void refreshPath();

    /** Asks for a folder and stores it when it is usable. */
    void chooseFolder();

    /** Stores the folder when it exists or can be created and can be written to; otherwise says
        why through onRefused and keeps the old value. */
    bool applyChosenFolder (const juce::File& folder);

    /** Opens the stored folder in the file browser, when it exists. */
    void openFolder();

    void settingChanged (const juce::String& key) override;
    void resized() override;
    void lookAndFeelChanged() override { applyLook(); }

    //==============================================================================
    /** Runs the folder chooser; gives the folder the user confirmed, or none. Tests replace it. */
    std::function<std::optional<juce::File>()> pickFolder;

    /** Tells the user that a chosen folder was refused. Tests replace it. */
    std::function<void (const juce::String& message)> onRefused;

    PathField pathField;
    IconButton chooseButton, openButton;

private:
    void applyLook();

    ManagerImpl& manager;
    harvex_settings_data::SettingLocationData* location;
    std::unique_ptr<juce::FileChooser> chooser;
    SettingLabel label;
    juce::ChildProcess opener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingLocationSelector)
};
