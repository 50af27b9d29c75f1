#pragma once

#include "settings-app/HarvexSelector3.h"
#include "settings-app/ISettingComboBoxAdapter.h"
#include "settings-app/SettingLabel.h"
#include "settings-app/SettingsManager.h"

/** A settings row: the title, and a selector over the setting's choices that writes the one picked. */
class SettingComboBox : public juce::Component, public SettingsManager::ChangeListener
{
public:
    SettingComboBox (ManagerImpl& manager, std::unique_ptr<ISettingComboBoxAdapter> adapter);
    ~SettingComboBox() override;

    /** Selects the choice of the stored value; a value that matches none leaves the display as it is. */
    void refreshSelection();

    void settingChanged (const juce::String& key) override;
    void resized() override;

    ISettingComboBoxAdapter& getAdapter() { return *adapter; }
    HarvexSelector3& getSelector() { return selector; }
    SettingLabel& getLabel() { return label; }

private:
    ManagerImpl& manager;
    std::unique_ptr<ISettingComboBoxAdapter> adapter;
    HarvexSelector3 selector;
    SettingLabel label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingComboBox)
};
