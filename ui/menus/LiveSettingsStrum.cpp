#include "ui/menus/LiveSettingsStrum.h"

#include "ui/menus/LiveBlockStyle.h"

namespace harvex
{

LiveSettingsStrum::LiveSettingsStrum (HarvexManager& m)
    : Strumming (m)
{
    liveblock::styleSelector (directionSelector, "Strumming Direction");
    liveblock::styleSelector (profileSelector, "Strumming Profile");
    setEnabled (true); // the live panel dims this block instead
}

void LiveSettingsStrum::setActive (bool shouldBeActive)
{
    liveblock::setActive (*this, active, shouldBeActive, {&directionSelector, &profileSelector}, false);
}

void LiveSettingsStrum::resized()
{
    const auto w = getWidth(), h = juce::jmin (getHeight(), 20), y = getHeight() - h;
    directionSelector.setBounds (0, y, juce::jmin (w, 124), h);
    profileSelector.setBounds (w - juce::jmin (w, 70), y, juce::jmin (w, 70), h);
}

} // namespace harvex
