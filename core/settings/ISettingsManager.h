#pragma once

#include <juce_core/juce_core.h>

namespace harvex_settings_data
{

/** Reads and writes the global settings: a stored value, or the setting's default when none is stored. */
class ISettingsManager
{
public:
    virtual ~ISettingsManager() = default;

    /** Stores the value's text under the key; with notify, then calls settingChanged. */
    virtual void setValue (const juce::String& name, const juce::var& value, bool notify) = 0;

    virtual double getDouble (const juce::String& name) = 0;
    virtual int getInt (const juce::String& name) = 0;

    /** True when the stored text's integer value is not 0, so the text "true" reads false. */
    virtual bool getBool (const juce::String& name) = 0;

    virtual juce::String getString (const juce::String& name) = 0;

    /** Called after a write with notify set. The settings program overrides it to apply its screens. */
    virtual void settingChanged (const juce::String& name, const juce::var& value) { juce::ignoreUnused (name, value); }
};

} // namespace harvex_settings_data
