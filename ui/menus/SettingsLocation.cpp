/*
 * Shows one stored folder path beside buttons to open or replace it. refreshPath reads the setting
 * into pathField, a hidden and disabled editor that serves as storage: paint takes its text,
 * colours and bounds from there, and getTooltip takes the full path. The row does not watch the
 * setting, so code that writes a new path has to call refreshPath afterwards.
 */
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
    // A text editor scrolls a long path out of sight mid-letter: the row draws the field instead.
    addChildComponent (pathField);

    setUpIconButton (openButton, 0xF07C, "Open Source Folder");
    addAndMakeVisible (openButton);
    // A pen, not a second folder: choosing another folder reads apart from opening this one.
    setUpIconButton (setButton, 0xF044, "Set Source Folder");
    addAndMakeVisible (setButton);
}

SettingsLocation::~SettingsLocation()
{
    // The chooser goes first, while the row's other members still exist.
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
    // The row draws the text itself, so it is the row that has to be repainted after a new path.
    pathField.setText (getStoredPath(), true);
    repaint();
}

juce::String SettingsLocation::shortenPath (const juce::String& path, const juce::Font& font, float width)
{
    if (font.getStringWidthFloat (path) <= width)
        return path;

    // The end of a path names the folder: keep as much of it as fits after the ellipsis.
    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    // The whole path is already known not to fit, so the search starts with one character dropped.
    // If just six characters fit beside the ellipsis, "/home/me/sounds" becomes "…sounds"; if not
    // even one fits, the result is empty.
    auto start = 1;

    while (start < path.length() && font.getStringWidthFloat (ellipsis + path.substring (start)) > width)
        ++start;

    return start < path.length() ? ellipsis + path.substring (start) : juce::String();
}

juce::String SettingsLocation::getTooltip()
{
    // The hidden field gets no mouse events, so the row compares the pointer with the field's
    // bounds itself. A field tip of "Sounds folder" gives "Sounds folder: " and then the
    // unshortened path.
    const auto path = pathField.getText();

    if (! pathField.getBounds().contains (getMouseXYRelative()) || path.isEmpty())
        return {};

    return pathField.getTooltip().isEmpty() ? path : pathField.getTooltip() + ": " + path;
}

void SettingsLocation::paint (juce::Graphics& g)
{
    const auto font = getRegularFont (12.0f);
    g.setColour (findColour (270));
    g.setFont (font);
    g.drawText (location.label,
                juce::Rectangle<int> (3, 0, juce::jmax (0, getWidth() - 6), juce::jmin (getHeight(), stripHeight)),
                juce::Justification::centredLeft, true);

    const auto field = pathField.getBounds();

    if (field.isEmpty())
        return;

    g.setColour (pathField.findColour (juce::TextEditor::backgroundColourId));
    g.fillRect (field);
    g.setColour (pathField.findColour (juce::TextEditor::outlineColourId));
    g.drawRect (field);

    // The path is shortened to this inset width, so drawText needs no ellipsis of its own.
    const auto text = field.reduced (4, 0);
    g.setColour (pathField.findColour (juce::TextEditor::textColourId));
    g.drawText (shortenPath (pathField.getText(), font, (float) text.getWidth()), text,
                juce::Justification::centredLeft, false);
}

void SettingsLocation::resized()
{
    const auto w = juce::jmax (0, getWidth()), h = juce::jmax (0, getHeight());
    // In a row of 300 by 40 the strip is 20 high at y 20: the field spans 0 to 260, the set button
    // starts at 260 and the open button at 280. At a width of 30 the open button keeps 20, the set
    // button gets 10 and the field vanishes.
    const auto b = juce::jmin (h, stripHeight), y = h - b;
    const auto open = juce::jmin (w, buttonWidth);
    const auto set = juce::jmin (w - open, buttonWidth);

    openButton.setBounds (w - open, y, open, b);
    setButton.setBounds (w - open - set, y, set, b);
    pathField.setBounds (0, y, juce::jmax (w - 2 * buttonWidth, 0), b);
}

} // namespace harvex
