/*
 * Shows a label and a value that a timer copies from a shared text record. Each tick takes the
 * record's changed flag and fetches the text if it was set; setValueText then decides whether a
 * repaint is due. Painting works from the copy and does not touch the record.
 */
#include "ui/menus/ControlPanel.h"

#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"

#include <cmath>

namespace harvex
{

ControlPanel::ControlPanel (FlaggedText& r)
    : record (r)
    , value (r.getText())
{
    startTimer (pollIntervalMs);
}

ControlPanel::~ControlPanel()
{
    // Ends the polling before the members that timerCallback uses are destroyed.
    stopTimer();
}

void ControlPanel::setLabel (const juce::String& text)
{
    label = text;
    repaint();
}

void ControlPanel::setValueText (const juce::String& text)
{
    if (text == value)
        return;

    value = text;
    repaint();
}

void ControlPanel::timerCallback()
{
    if (record.takeChanged())
        setValueText (record.getText());
}

int ControlPanel::getValueX() const
{
    // The 8 is the label's left margin in paint, and the font must match the one used there. A
    // label 40.2 wide puts the value at 8 + 41 = 49.
    return 8 + (int) std::ceil (getRegularFont (12.0f).getStringWidthFloat (label));
}

void ControlPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setFont (getRegularFont (12.0f));

    if (! hideLabel)
    {
        g.setColour (findColour (colourIds::statusLabel));
        g.drawText (label, 8, 2, juce::jmax (w - 16, 0), juce::jmax (h - 2, 0), juce::Justification::centredLeft, true);
    }

    const auto x = getValueX();
    g.setColour (findColour (colourIds::statusValue));
    g.drawText (value, x, 0, juce::jmax (w - x, 0), h, juce::Justification::centred, true);
}

} // namespace harvex
