#pragma once

#include "settings-app/ISettingComboBoxAdapter.h"

/** One item per choice, its label upper-cased; item ids count from 1. */
class SettingComboBoxSimpleAdapter : public ISettingComboBoxAdapter
{
public:
    explicit SettingComboBoxSimpleAdapter (harvex_settings_data::ISettingComboBoxData& choices)
        : data (&choices)
    {
    }

    void fill (ManagerImpl&, juce::ComboBox& comboBox) override
    {
        for (size_t i = 0; i < data->labels.size(); ++i)
            comboBox.addItem (data->labels[i].toUpperCase(), (int) i + 1);
    }

    harvex_settings_data::ISettingComboBoxData& getData() override { return *data; }

private:
    harvex_settings_data::ISettingComboBoxData* data;
};
