#include "ui/menus/LiveSettingsHumanize.h"

namespace harvex
{

LiveSettingsHumanize::LiveSettingsHumanize (HarvexManager& m)
    : LiveSettingsBlock (m, true)
{
    addMenu (profileSelector, "Humanize Profile");
    setEnabled (true); // the live panel dims this block instead
}

void LiveSettingsHumanize::resized()
{
    profileSelector.setBounds (getLocalBounds());
}

} // namespace harvex
