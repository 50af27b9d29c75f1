#pragma once

#include "core/settings/SettingComboBoxSimpleData.h"

namespace harvex_settings_data
{

/** A two-choice list for a bool setting: [label for false, label for true]. */
class SettingComboBoxOnOrOffData : public SettingComboBoxSimpleData<bool>
{
public:
    SettingComboBoxOnOrOffData (juce::String rowLabel, SettingData<bool>* settingToEdit,
                                const juce::String& labelForFalse, const juce::String& labelForTrue)
        : SettingComboBoxSimpleData<bool> (std::move (rowLabel), settingToEdit, {false, true},
                                           {labelForFalse, labelForTrue})
    {
    }
};

} // namespace harvex_settings_data
