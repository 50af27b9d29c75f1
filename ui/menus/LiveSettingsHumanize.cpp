#include "ui/menus/LiveSettingsHumanize.h"

#include "ui/menus/LiveBlockStyle.h"

namespace harvex
{

LiveSettingsHumanize::LiveSettingsHumanize (HarvexManager& m)
    : Humanize (m)
{
    liveblock::styleSelector (profileSelector, "Humanize Profile");
    setEnabled (true); // the live panel dims this block instead
}

void LiveSettingsHumanize::setActive (bool shouldBeActive)
{
    liveblock::setActive (*this, active, shouldBeActive, {&profileSelector}, true);
}

void LiveSettingsHumanize::resized()
{
    profileSelector.setBounds (getLocalBounds());
}

} // namespace harvex
