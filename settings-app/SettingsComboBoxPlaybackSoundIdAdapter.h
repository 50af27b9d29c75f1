#pragma once

#include "core/settings/SettingsComboBoxPlaybackSoundIdData.h"
#include "settings-app/ISettingComboBoxAdapter.h"

/** The preview sounds: a copy of the prebuilt menu, "OFF" and the sounds under their group headings. */
class SettingsComboBoxPlaybackSoundIdAdapter : public ISettingComboBoxAdapter
{
public:
    explicit SettingsComboBoxPlaybackSoundIdAdapter (harvex_settings_data::SettingsComboBoxPlaybackSoundIdData& choices)
        : data (&choices)
    {
    }

    void fill (ManagerImpl&, juce::ComboBox& comboBox) override { *comboBox.getRootMenu() = data->menu; }

    harvex_settings_data::ISettingComboBoxData& getData() override { return *data; }

private:
    harvex_settings_data::SettingsComboBoxPlaybackSoundIdData* data;
};
