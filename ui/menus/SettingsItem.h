#pragma once

#include "ui/menus/SetAsDefaultButton.h"
#include "ui/shell/kit/HarvexSelector.h"

#include <functional>

namespace harvex
{

/**
    An ON/OFF row of the settings menu: its choice writes a bool session property and then runs the
    row's action for the new value. A change that arrives from elsewhere (a cleared state, a sync)
    moves the selector without running an action.
*/
class SettingsItem : public HarvexComponent
{
public:
    SettingsItem (HarvexManager*, harvex_settings_data::SettingComboBoxOnOrOffData& choices,
                  juce::CachedValue<bool>& property, juce::String tooltip, std::function<void()> turnOnAction,
                  std::function<void()> turnOffAction);

    void paint (juce::Graphics&) override;
    void resized() override;
    void propertyChanged (const juce::Identifier&) override;

    harvex_settings_data::SettingComboBoxOnOrOffData& choices;
    juce::CachedValue<bool>& property;
    const juce::String tooltip;
    HarvexSelector2 selector{{}};
    SetAsDefaultButton<bool> defaultButton;

private:
    void choiceChanged();

    std::function<void()> turnOnAction, turnOffAction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsItem)
};

} // namespace harvex
