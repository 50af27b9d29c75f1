#include "ui/menus/LiveSettingsArp.h"

#include "ui/menus/LiveBlockStyle.h"

namespace harvex
{

LiveSettingsArp::LiveSettingsArp (HarvexManager& m)
    : Arpeggio (m)
{
    liveblock::styleSelector (patternSelector, "Arpeggio Pattern");
    liveblock::styleSelector (timingSelector, "Arpeggio Timing");
    noteLengthSelector.setVisible (false);
    setEnabled (true); // the live panel dims this block instead
}

void LiveSettingsArp::setActive (bool shouldBeActive)
{
    liveblock::setActive (*this, active, shouldBeActive, {&timingSelector, &patternSelector}, false);
}

void LiveSettingsArp::resized()
{
    const auto w = getWidth(), h = juce::jmin (getHeight(), 20), y = getHeight() - h;
    patternSelector.setBounds (0, y, juce::jmin (w, 124), h);
    timingSelector.setBounds (w - juce::jmin (w, 70), y, juce::jmin (w, 70), h);
}

} // namespace harvex
