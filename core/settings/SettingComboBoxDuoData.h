/*
 * Offers N pairs of values as choices for two settings, where choice i stands for firstValues[i]
 * together with secondValues[i]. Lookups need both current values to match within the same pair,
 * and select writes both. The two settings are neither created nor deleted here, so they must
 * outlive this object.
 */
#pragma once

#include "core/settings/ISettingComboBoxData.h"
#include "core/settings/SettingData.h"

#include <array>

namespace harvex_settings_data
{

/** A choice list whose choices each set two settings at once, labelled "FIRST X SECOND". */
template <typename T, size_t N>
class SettingComboBoxDuoData : public ISettingComboBoxData
{
public:
    SettingComboBoxDuoData (juce::String rowLabel, SettingData<T>* first, SettingData<T>* second,
                            const std::array<T, N>& firstChoiceValues, const std::array<T, N>& secondChoiceValues)
        : ISettingComboBoxData (std::move (rowLabel))
        , firstSetting (first)
        , secondSetting (second)
        , firstValues (firstChoiceValues)
        , secondValues (secondChoiceValues)
    {
        jassert (firstSetting != nullptr && secondSetting != nullptr);
        labels.reserve (N);

        // The values 800 and 600 give the label "800 X 600"; the upper-casing also turns the x
        // between them into a capital.
        for (size_t i = 0; i < N; ++i)
            labels.push_back ((juce::String (firstValues[i]) + " x " + juce::String (secondValues[i])).toUpperCase());
    }

    ~SettingComboBoxDuoData() = default;

    //==============================================================================
    bool isSelected (ISettingsManager& manager, int index) override
    {
        // The range test comes first, so that an index outside the list ends the expression before
        // either array is accessed.
        return isInList (index) && firstValues[(size_t) index] == firstSetting->getValue (manager) &&
               secondValues[(size_t) index] == secondSetting->getValue (manager);
    }

    int getSelectedIndex (ISettingsManager& manager) override
    {
        return indexOf (firstSetting->getValue (manager), secondSetting->getValue (manager));
    }

    int getDefaultIndex() override { return indexOf (firstSetting->getDefault(), secondSetting->getDefault()); }

    void select (ISettingsManager& manager, int index) override
    {
        if (! isInList (index))
            return;

        // The settings are written one after the other, each with its own notification. Whoever
        // reacts to the first still finds the old value in the second, so for that moment the two
        // may form a pair that is not in the list.
        firstSetting->setValue (manager, SettingData<T>::toVar (firstValues[(size_t) index]), true);
        secondSetting->setValue (manager, SettingData<T>::toVar (secondValues[(size_t) index]), true);
    }

    bool refersTo (const juce::String& key) override
    {
        return key == firstSetting->getKey() || key == secondSetting->getKey();
    }

    //==============================================================================
    SettingData<T>* firstSetting;
    SettingData<T>* secondSetting;
    std::array<T, N> firstValues;
    std::array<T, N> secondValues;

private:
    static bool isInList (int index) noexcept { return index >= 0 && (size_t) index < N; }

    int indexOf (const T& first, const T& second) const
    {
        // With the pairs 800 x 600 and 1024 x 768, the values 800 and 768 match no choice and give
        // -1, though each occurs in the list. If a pair is listed twice, the lower index is
        // returned.
        for (size_t i = 0; i < N; ++i)
            if (firstValues[i] == first && secondValues[i] == second)
                return (int) i;

        return -1;
    }
};

} // namespace harvex_settings_data
