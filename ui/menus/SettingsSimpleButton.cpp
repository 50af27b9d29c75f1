/*
 * Draws a settings row with its label painted on the left and a button at the right edge, which
 * runs the action handed to the constructor.
 */
#include "ui/menus/SettingsSimpleButton.h"

#include "ui/menus/SettingRowFrame.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

SettingsSimpleButton::SettingsSimpleButton (HarvexManager* m, juce::String labelText, juce::String buttonText,
                                            juce::String tooltip, std::function<void()> onClick)
    : HarvexComponent (m)
    , label (std::move (labelText))
{
    button.setTooltip (tooltip);
    button.setButtonText (buttonText);
    button.onClick = std::move (onClick);
    button.font = getRegularFont (12.0f);
    addAndMakeVisible (button);
}

void SettingsSimpleButton::paint (juce::Graphics& g)
{
    settingrow::paintLabel (g, *this, label, settingrow::narrowLabelWidth);
}

void SettingsSimpleButton::resized()
{
    // The button gives up width only when the row is narrower than it, so its left edge, w -
    // buttonWidth, never falls below 0.
    const auto w = juce::jmax (getWidth(), 0);
    const auto buttonWidth = juce::jmin (w, settingrow::simpleButtonWidth);
    button.setBounds (w - buttonWidth, 0, buttonWidth, juce::jmax (getHeight(), 0));
}

} // namespace harvex
