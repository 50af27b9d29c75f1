#pragma once

#include "core/settings/SettingsSchema.h"

#include <array>

namespace harvex_settings_data
{

/** A setting whose current value becomes the default of one property of the instance's state. */
struct StateDefaultSetting
{
    ISettingData* setting = nullptr;
    const char* stateTree = nullptr;
    const char* stateProperty = nullptr;
};

/** The settings copied into a new instance's state as defaults, in the order they are applied. */
std::array<StateDefaultSetting, 18> getStateDefaultSettings (SettingsSchema& schema);

/** A setting's current value as its type reads it (a float as a double, the texts as texts). */
juce::var readSettingValue (ISettingData& setting, ISettingsManager& manager);

} // namespace harvex_settings_data
