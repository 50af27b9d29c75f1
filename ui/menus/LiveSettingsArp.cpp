/*
 * Reduces the arpeggio block to one line with pattern and timing, and hides the note length
 * selector, which gets no place in the layout.
 */
#include "ui/menus/LiveSettingsArp.h"

namespace harvex
{

LiveSettingsArp::LiveSettingsArp (HarvexManager& m)
    : LiveSettingsBlock (m, false)
{
    addMenu (patternSelector, "Arpeggio Pattern");
    addMenu (timingSelector, "Arpeggio Timing");
    noteLengthSelector.setVisible (false);
    setEnabled (true); // the live panel dims this block instead
}

void LiveSettingsArp::resized()
{
    // The line sits at the bottom, at most 20 high: a height of 30 gives y = 10.
    const auto w = getWidth(), h = juce::jmin (getHeight(), 20), y = getHeight() - h;
    patternSelector.setBounds (0, y, juce::jmin (w, 124), h);
    timingSelector.setBounds (w - juce::jmin (w, 70), y, juce::jmin (w, 70), h);
}

} // namespace harvex
