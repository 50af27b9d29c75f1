#pragma once

#include "core/settings/ISettingsManager.h"

namespace harvex_settings_data
{

/** One global setting: its key in the file and its built-in default. */
class ISettingData
{
public:
    virtual ~ISettingData() = default;

    virtual void putDefaultInto (juce::PropertySet& set) = 0;
    virtual void setValue (ISettingsManager& manager, const juce::var& value, bool notify) = 0;
    virtual bool isDefault (ISettingsManager& manager) = 0;

    /** Writes the default's text under the key (the key stays in the file). */
    virtual void resetToDefault (ISettingsManager& manager) = 0;

    virtual juce::String getName() = 0;
};

} // namespace harvex_settings_data
