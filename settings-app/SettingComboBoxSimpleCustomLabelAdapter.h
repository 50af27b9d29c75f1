#pragma once

#include "core/settings/SettingComboBoxSimpleData.h"
#include "settings-app/ISettingComboBoxAdapter.h"
#include "settings-app/ManagerImpl.h"

/** One item per choice with its label unchanged, drawn by an item component that holds the choice's value. */
template <typename Value, typename ItemComponent>
class SettingComboBoxSimpleCustomLabelAdapter : public ISettingComboBoxAdapter
{
public:
    explicit SettingComboBoxSimpleCustomLabelAdapter (harvex_settings_data::SettingComboBoxSimpleData<Value>& choices)
        : data (&choices)
    {
    }

    void fill (ManagerImpl& manager, juce::ComboBox& comboBox) override
    {
        for (size_t i = 0; i < data->labels.size(); ++i)
            comboBox.getRootMenu()->addCustomItem (
                (int) i + 1, std::make_unique<ItemComponent> (data->values[i], static_cast<StateManager&> (manager)),
                nullptr, data->labels[i]);
    }

    harvex_settings_data::ISettingComboBoxData& getData() override { return *data; }

private:
    harvex_settings_data::SettingComboBoxSimpleData<Value>* data;
};
