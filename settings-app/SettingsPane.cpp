/*
 * Stacks setting rows of two kinds in a rounded panel 360 wide, centred in the component. The
 * arrays that own the rows decide both the height asked for and the layout. The resized method
 * works out the panel and separator rectangles that paint then draws, so a row added after a
 * layout gets its bounds only at the next resized.
 */
#include "settings-app/SettingsPane.h"

#include "settings-app/ManagerImpl.h"

SettingsPane::SettingsPane (ManagerImpl& m)
    : manager (m)
{
}

void SettingsPane::addComboRow (std::unique_ptr<ISettingComboBoxAdapter> adapter)
{
    // The array takes the row over and gives back a plain pointer to it, so the pane deletes its
    // rows.
    addAndMakeVisible (comboRows.add (std::make_unique<SettingComboBox> (manager, std::move (adapter))));
}

void SettingsPane::addLocationRow (harvex_settings_data::SettingLocationData& location)
{
    addAndMakeVisible (locationRows.add (std::make_unique<SettingLocationSelector> (manager, location)));
}

int SettingsPane::getContentHeight() const
{
    // Two combo rows and one folder row give 50 + 40 + 10 = 100, and so a preferred height of 140.
    return 25 * comboRows.size() + 40 * locationRows.size() + (hasBothKinds() ? 10 : 0);
}

int SettingsPane::getPreferredHeight() const
{
    return getContentHeight() + 40;
}

void SettingsPane::resized()
{
    const auto content = getContentHeight();
    const auto x = (getWidth() - 360) / 2;
    // Negative when the component is lower than the panel, which then runs over at the top and the
    // bottom alike.
    const auto y = (getHeight() - content - 40) / 2;
    panel = juce::Rectangle<int> (x, y, 360, content + 40).toFloat();

    const auto rowX = x + 20;
    const auto top = y + 20;
    auto used = 0;

    // No row reaches past the content height.
    auto place = [&] (juce::Component& row, int nominal)
    {
        const auto height = juce::jmin (nominal, juce::jmax (content - used, 0));
        row.setBounds (rowX, top + used, 320, height);
        used += height;
    };

    for (auto* row : comboRows)
        place (*row, 25);

    if (hasBothKinds())
    {
        const auto height = juce::jmin (10, juce::jmax (content - used, 0));
        separator = {rowX, top + used, 320, height};
        used += height;
    }
    else
    {
        separator = {};
    }

    for (auto* row : locationRows)
        place (*row, 40);
}

void SettingsPane::paint (juce::Graphics& g)
{
    auto& look = manager.getLookAndFeel();
    g.setColour (look.findColour (0).withAlpha ((juce::uint8) 76));
    g.fillRoundedRectangle (panel, 10.0f);

    if (hasBothKinds())
    {
        g.setColour (look.findColour (1).withAlpha ((juce::uint8) 26));
        // One pixel high, in the middle of the gap: in a gap of 10 it lies (10 - 1) / 2 = 4 below
        // the top.
        g.fillRect (separator.getX(), separator.getY() + (separator.getHeight() - 1) / 2, separator.getWidth(), 1);
    }
}
