#pragma once

#include "core/settings/ISettingsManager.h"

#include <vector>

namespace harvex_settings_data
{

/**
    A settings row that offers a short list of choices, each standing for a value of its setting.
    The schema owns each list by its concrete type, so the destructor is not virtual.
*/
class ISettingComboBoxData
{
public:
    /** True when the index lies within the list and that choice's value is the setting's current value. */
    virtual bool isSelected (ISettingsManager& manager, int index) = 0;

    /** The first choice whose value is the current value, or -1. */
    virtual int getSelectedIndex (ISettingsManager& manager) = 0;

    /** The first choice whose value is the setting's default, or -1. */
    virtual int getDefaultIndex() = 0;

    /** Writes the choice's value into the setting (notifying); an index outside the list does nothing. */
    virtual void select (ISettingsManager& manager, int index) = 0;

    virtual bool refersTo (const juce::String& key) = 0;

    //==============================================================================
    juce::String name;
    std::vector<juce::String> labels;

protected:
    explicit ISettingComboBoxData (juce::String rowLabel)
        : name (std::move (rowLabel))
    {
    }
    ~ISettingComboBoxData() = default;
};

} // namespace harvex_settings_data
