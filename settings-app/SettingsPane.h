#pragma once

#include "settings-app/SettingComboBox.h"
#include "settings-app/SettingLocationSelector.h"

/** A panel of setting rows: the combo rows, then (below a separator) the folder rows. */
class SettingsPane : public juce::Component
{
public:
    explicit SettingsPane (ManagerImpl& manager);

    /** 25 per combo row, 40 per folder row, 40 of margin, and 10 for the separator when both kinds are present. */
    int getPreferredHeight() const;

    void resized() override;
    void paint (juce::Graphics&) override;

    juce::Rectangle<float> getPanel() const { return panel; }
    juce::Rectangle<int> getSeparator() const { return separator; }

    juce::OwnedArray<SettingComboBox> comboRows;
    juce::OwnedArray<SettingLocationSelector> locationRows;

protected:
    void addComboRow (std::unique_ptr<ISettingComboBoxAdapter> adapter);
    void addLocationRow (harvex_settings_data::SettingLocationData& location);

    ManagerImpl& manager;

private:
    int getContentHeight() const;
    bool hasBothKinds() const { return ! comboRows.isEmpty() && ! locationRows.isEmpty(); }

    juce::Rectangle<float> panel;
    juce::Rectangle<int> separator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPane)
};
