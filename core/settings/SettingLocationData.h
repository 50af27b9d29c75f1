#pragma once

#include "core/settings/SettingData.h"

namespace harvex_settings_data
{

/** A folder row of the settings screens. */
struct SettingLocationData
{
    SettingData<juce::String>* setting = nullptr;
    juce::String label;
};

} // namespace harvex_settings_data
