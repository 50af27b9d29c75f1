/*
 * Links one setting to a list of choices kept in two parallel lists, `values` here and the
 * inherited `labels`, where an index means the same choice in both. Reading turns the setting's
 * current value into an index through indexOf; writing turns an index into a value and passes it
 * to the setting. The selected index is not cached but worked out from the manager on each call.
 * The setting is held by raw pointer and must outlive this object.
 */
#pragma once

#include "core/settings/ISettingComboBoxData.h"
#include "core/settings/SettingData.h"

#include <functional>

namespace harvex_settings_data
{

/** A choice list that writes one value into one setting. */
template <typename T>
class SettingComboBoxSimpleData : public ISettingComboBoxData
{
public:
    SettingComboBoxSimpleData (juce::String rowLabel, SettingData<T>* settingToEdit, std::vector<T> choiceValues,
                               std::vector<juce::String> choiceLabels)
        : ISettingComboBoxData (std::move (rowLabel))
        , setting (settingToEdit)
        , values (std::move (choiceValues))
    {
        jassert (setting != nullptr);
        // Compared before the move, which would leave choiceLabels without its entries. `labels`
        // is inherited, so it is filled here and not in the initialiser list.
        jassert (choiceLabels.size() == values.size());
        labels = std::move (choiceLabels);
    }

    /** Each label is the function's text for its value. */
    template <typename U = T, typename = std::enable_if_t<std::is_same_v<U, int>>>
    SettingComboBoxSimpleData (juce::String rowLabel, SettingData<T>* settingToEdit, std::vector<T> choiceValues,
                               const std::function<juce::String (int)>& labelForValue)
        : ISettingComboBoxData (std::move (rowLabel))
        , setting (settingToEdit)
        , values (std::move (choiceValues))
    {
        jassert (setting != nullptr);
        labels.reserve (values.size());

        for (auto v : values)
            labels.push_back (labelForValue (v));
    }

    ~SettingComboBoxSimpleData() = default;

    //==============================================================================
    bool isSelected (ISettingsManager& manager, int index) override
    {
        // The range check must come first to keep the indexing in bounds. A stored value that is
        // not among the choices selects no row.
        return isInList (index) && values[(size_t) index] == setting->getValue (manager);
    }

    int getSelectedIndex (ISettingsManager& manager) override { return indexOf (setting->getValue (manager)); }

    int getDefaultIndex() override { return indexOf (setting->getDefault()); }

    void select (ISettingsManager& manager, int index) override
    {
        // An index outside the list, such as the -1 of indexOf, leaves the setting alone.
        if (isInList (index))
            setting->setValue (manager, SettingData<T>::toVar (values[(size_t) index]), true);
    }

    bool refersTo (const juce::String& key) override { return key == setting->getKey(); }

    //==============================================================================
    SettingData<T>* setting;
    std::vector<T> values;

protected:
    bool isInList (int index) const noexcept { return index >= 0 && (size_t) index < values.size(); }

    // The first match wins when a value is listed twice. With values {false, true}, true gives 1.
    int indexOf (const T& value) const
    {
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == value)
                return (int) i;

        return -1;
    }
};

} // namespace harvex_settings_data
