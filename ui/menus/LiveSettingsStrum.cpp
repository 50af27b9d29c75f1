/*
 * Places the strumming block's two selectors side by side on a single line for the live panel.
 */
#include "ui/menus/LiveSettingsStrum.h"

namespace harvex
{

LiveSettingsStrum::LiveSettingsStrum (HarvexManager& m)
    : LiveSettingsBlock (m, false)
{
    addMenu (directionSelector, "Strumming Direction");
    addMenu (profileSelector, "Strumming Profile");
    setEnabled (true); // the live panel dims this block instead
}

void LiveSettingsStrum::resized()
{
    // The line is at most 20 px high and hugs the bottom edge: height 26 gives y = 6.
    const auto w = getWidth(), h = juce::jmin (getHeight(), 20), y = getHeight() - h;
    directionSelector.setBounds (0, y, juce::jmin (w, 124), h);
    profileSelector.setBounds (w - juce::jmin (w, 70), y, juce::jmin (w, 70), h);
}

} // namespace harvex
