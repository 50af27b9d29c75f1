#include "ui/menus/SettingsLocation.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

namespace
{
    void setUpIconButton (HarvexIconButton& b, juce::juce_wchar glyph, const juce::String& tooltip)
    {
        b.styleKey = "nobackground";
        b.glyph = juce::String::charToString (glyph);
        b.glyphSize = 12.0f;
        b.setTooltip (tooltip);
    }
} // namespace

SettingsLocation::SettingsLocation (HarvexManager* m, harvex_settings_data::SettingLocationData& locationToShow)
    : HarvexComponent (m)
    , location (locationToShow)
{
    refreshPath();
    pathField.setEnabled (false);

    const auto fieldColour = findColour (51);
    const auto outline = fieldColour.overlaidWith (juce::Colours::black);
    pathField.setColour (juce::TextEditor::textColourId, findColour (300));
    pathField.setColour (juce::TextEditor::backgroundColourId, fieldColour);
    pathField.setColour (juce::TextEditor::outlineColourId, outline);
    pathField.setColour (juce::TextEditor::focusedOutlineColourId, outline);
    pathField.applyFontToAllText (getRegularFont (12.0f), true);
    addAndMakeVisible (pathField);

    setUpIconButton (openButton, 0xF07C, "Open Source Folder");
    addAndMakeVisible (openButton);
    setUpIconButton (setButton, 0xF660, "Set Source Folder");
    addAndMakeVisible (setButton);
}

SettingsLocation::~SettingsLocation()
{
    chooser.reset();
}

juce::String SettingsLocation::getStoredPath()
{
    if (manager == nullptr || location.setting == nullptr)
        return {};

    return location.setting->getValue (*manager);
}

void SettingsLocation::refreshPath()
{
    pathField.setText (getStoredPath(), true);
}

void SettingsLocation::paint (juce::Graphics& g)
{
    g.setColour (findColour (270));
    g.setFont (getRegularFont (12.0f));
    g.drawText (location.label,
                juce::Rectangle<int> (3, 0, juce::jmax (0, getWidth() - 6), juce::jmin (getHeight(), stripHeight)),
                juce::Justification::centredLeft, true);
}

void SettingsLocation::resized()
{
    const auto w = juce::jmax (0, getWidth()), h = juce::jmax (0, getHeight());
    const auto b = juce::jmin (h, stripHeight), y = h - b;
    const auto open = juce::jmin (w, buttonWidth);
    const auto set = juce::jmin (w - open, buttonWidth);

    openButton.setBounds (w - open, y, open, b);
    setButton.setBounds (w - open - set, y, set, b);
    pathField.setBounds (0, y, juce::jmax (w - 2 * buttonWidth, 0), b);
}

} // namespace harvex
