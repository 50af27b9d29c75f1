/*
 * Ties a two-choice selector to a bool session property. A user's choice goes through
 * choiceChanged, which writes the property and then runs the matching action. Changes to the
 * property come back through propertyChanged, which moves the selector without notifying, so the
 * two do not trigger each other in a loop.
 */
#include "ui/menus/SettingsItem.h"

#include "ui/menus/SettingRowFrame.h"

namespace harvex
{

SettingsItem::SettingsItem (HarvexManager* m, harvex_settings_data::SettingComboBoxOnOrOffData& list,
                            juce::CachedValue<bool>& value, juce::String tip, std::function<void()> onAction,
                            std::function<void()> offAction)
    : HarvexComponent (m, {{value.getValueTree().getType(), value.getPropertyID()}})
    , choices (list)
    , property (value)
    , tooltip (std::move (tip))
    , defaultButton (m, *list.setting, value)
    , turnOnAction (std::move (onAction))
    , turnOffAction (std::move (offAction))
{
    // Both actions are required; a row with nothing to do passes an empty lambda.
    jassert (turnOnAction != nullptr && turnOffAction != nullptr);

    settingrow::setUpSelector (selector, choices.labels, tooltip, "Turn OFF", "Turn ON");
    selector.display.comboBox.onChange = [this] { choiceChanged(); };
    // A stored value missing from the list shows the setting's default instead, and failing that
    // the first item; the property itself is left unchanged.
    settingrow::selectPosition (
        selector, settingrow::initialPosition (choices.values, property.get(), choices.setting->getDefault()));

    addAndMakeVisible (selector);
    addAndMakeVisible (defaultButton);
}

void SettingsItem::paint (juce::Graphics& g)
{
    settingrow::paintLabel (g, *this, choices.name, settingrow::narrowLabelWidth, selector.getX());
}

void SettingsItem::resized()
{
    defaultButton.setBounds (settingrow::defaultButtonBounds (getWidth(), getHeight()));
    selector.setBounds (settingrow::selectorBounds (getWidth(), getHeight(), settingrow::selectorWidth));
}

void SettingsItem::choiceChanged()
{
    // An empty selection has id 0, which gives position -1 and is ignored.
    const auto position = selector.getSelectedId() - 1;

    if (position < 0 || position >= (int) choices.values.size())
        return;

    const bool value = choices.values[(size_t) position];
    property.setValue (value, property.getUndoManager());

    // The action may rebuild the main view and so destroy this row: nothing of it is used after.
    if (value)
    {
        // The local copy keeps the function alive while it runs, even if it deletes the row that
        // holds the member.
        auto action = turnOnAction;
        if (action)
            action();
    }
    else
    {
        auto action = turnOffAction;
        if (action)
            action();
    }
}

void SettingsItem::propertyChanged (const juce::Identifier&)
{
    // A value the list lacks leaves the selector where it was.
    const auto position = settingrow::positionOf (choices.values, property.get());

    if (position >= 0)
        settingrow::selectPosition (selector, position);
}

} // namespace harvex
