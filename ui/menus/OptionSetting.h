#pragma once

#include "ui/menus/SetAsDefaultButton.h"
#include "ui/shell/kit/HarvexSelector.h"

namespace harvex
{

/**
    An option row of the settings menu: its choice writes an int session property and nothing else;
    only its set-as-default button writes the global settings.
*/
class OptionSetting : public HarvexComponent
{
public:
    OptionSetting (HarvexManager*, harvex_settings_data::SettingComboBoxSimpleData<int>& choices,
                   juce::CachedValue<int>& property);

    void paint (juce::Graphics&) override;
    void resized() override;
    void propertyChanged (const juce::Identifier&) override;

    HarvexSelector2 selector{{}};
    juce::CachedValue<int>& property;
    harvex_settings_data::SettingComboBoxSimpleData<int>& choices;
    SetAsDefaultButton<int> defaultButton;

protected:
    void choiceChanged();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptionSetting)
};

} // namespace harvex
