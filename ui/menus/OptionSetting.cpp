/*
 * Links a selector to an int property in both directions. A user's choice runs through
 * choiceChanged() into the property, and a change of the property from elsewhere comes back
 * through propertyChanged() into the selector. The list and the property are held by reference, so
 * both must outlive the row.
 */
#include "ui/menus/OptionSetting.h"

#include "ui/menus/SettingRowFrame.h"

namespace harvex
{

OptionSetting::OptionSetting (HarvexManager* m, harvex_settings_data::SettingComboBoxSimpleData<int>& list,
                              juce::CachedValue<int>& value)
    : HarvexComponent (m, {{value.getValueTree().getType(), value.getPropertyID()}})
    , property (value)
    , choices (list)
    , defaultButton (m, *list.setting, value)
{
    settingrow::setUpSelector (selector, choices.labels, "Select " + choices.name, "Previous " + choices.name,
                               "Next " + choices.name);
    selector.display.comboBox.onChange = [this] { choiceChanged(); };
    settingrow::selectPosition (
        selector, settingrow::initialPosition (choices.values, property.get(), choices.setting->getDefault()));

    addAndMakeVisible (selector);
    addAndMakeVisible (defaultButton);
}

void OptionSetting::paint (juce::Graphics& g)
{
    settingrow::paintLabel (g, *this, choices.name, settingrow::optionLabelWidth, selector.getX());
}

void OptionSetting::resized()
{
    defaultButton.setBounds (settingrow::defaultButtonBounds (getWidth(), getHeight()));
    selector.setBounds (settingrow::selectorBounds (getWidth(), getHeight(), settingrow::selectorWidth));
}

void OptionSetting::choiceChanged()
{
    // Selector ids start at 1: id 3 is position 2, and id 0, nothing selected, becomes -1 and
    // writes nothing.
    const auto position = selector.getSelectedId() - 1;

    if (position >= 0 && position < (int) choices.values.size())
        property.setValue (choices.values[(size_t) position], property.getUndoManager());
}

void OptionSetting::propertyChanged (const juce::Identifier& changed)
{
    if (changed != property.getPropertyID())
        return;

    const auto position = settingrow::positionOf (choices.values, property.get());

    // A value that is not among the choices leaves the selector showing its previous entry.
    if (position >= 0)
        settingrow::selectPosition (selector, position);
}

} // namespace harvex
