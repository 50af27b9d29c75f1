#include "ui/menus/LiveSettingsVoicingLock.h"

namespace harvex
{

LiveSettingsVoicingLock::LiveSettingsVoicingLock (HarvexManager& m)
    : LiveSettingsBlock (m, true)
{
    addMenu (profileSelector, "Voicing Profile");
    setEnabled (true); // the live panel dims this block instead
}

void LiveSettingsVoicingLock::resized()
{
    profileSelector.setBounds (getLocalBounds());
}

} // namespace harvex
