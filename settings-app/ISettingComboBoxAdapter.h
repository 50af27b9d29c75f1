#pragma once

#include "core/settings/ISettingComboBoxData.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ManagerImpl;

/** Turns a setting's choice list into the items of a combo box. */
class ISettingComboBoxAdapter
{
public:
    virtual ~ISettingComboBoxAdapter() = default;

    virtual void fill (ManagerImpl& manager, juce::ComboBox& comboBox) = 0;
    virtual harvex_settings_data::ISettingComboBoxData& getData() = 0;
};
