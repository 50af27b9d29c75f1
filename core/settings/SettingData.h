/*
 * Gives a setting its key, type and default, while the current value stays in the ISettingsManager
 * that the caller passes in. Values go out as a juce::var, built by toVar, and come back through
 * the getter that fits T, so the two must agree on the form of each type. Key and default are
 * const, which lets getKey and getDefault hand out references that hold for the object's lifetime.
 */
#pragma once

#include "core/settings/ISettingData.h"

#include <type_traits>

namespace harvex_settings_data
{

/** A setting of type T (juce::String, float, int or bool). A float travels as a double. */
template <typename T>
class SettingData : public ISettingData
{
public:
    static_assert (std::is_same_v<T, juce::String> || std::is_same_v<T, float> || std::is_same_v<T, int> ||
                       std::is_same_v<T, bool>,
                   "settings hold texts, floats, ints or bools");

    SettingData (juce::String key, T defaultValueToUse)
        : name (std::move (key))
        , defaultValue (std::move (defaultValueToUse))
    {
    }

    //==============================================================================
    void putDefaultInto (juce::PropertySet& set) override { set.setValue (name, toVar (defaultValue)); }

    void setValue (ISettingsManager& manager, const juce::var& value, bool notify) override
    {
        manager.setValue (name, value, notify);
    }

    // Compares values, not presence: a stored value equal to the default counts as default too.
    bool isDefault (ISettingsManager& manager) override { return getValue (manager) == defaultValue; }

    // Writes the default as a stored value instead of removing the key, and asks for notification.
    void resetToDefault (ISettingsManager& manager) override { manager.setValue (name, toVar (defaultValue), true); }

    juce::String getName() override { return name; }

    //==============================================================================
    T getValue (ISettingsManager& manager) const
    {
        // if constexpr drops the branches for other types at compile time; a juce::String result,
        // for one, would not convert to an int.
        if constexpr (std::is_same_v<T, float>)
            return (float) manager.getDouble (name);
        else if constexpr (std::is_same_v<T, int>)
            return manager.getInt (name);
        else if constexpr (std::is_same_v<T, bool>)
            return manager.getBool (name);
        else
            return manager.getString (name);
    }

    const juce::String& getKey() const noexcept { return name; }
    const T& getDefault() const noexcept { return defaultValue; }

    static juce::var toVar (const T& value)
    {
        if constexpr (std::is_same_v<T, float>)
            return juce::var ((double) value);
        else
            return juce::var (value);
    }

private:
    const juce::String name;
    const T defaultValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingData)
};

} // namespace harvex_settings_data
