#include "ui/menus/LiveSettingsVoicingLock.h"

#include "ui/menus/LiveBlockStyle.h"

namespace harvex
{

LiveSettingsVoicingLock::LiveSettingsVoicingLock (HarvexManager& m)
    : VoicingLock (m)
{
    liveblock::styleSelector (profileSelector, "Voicing Profile");
    setEnabled (true); // the live panel dims this block instead
}

void LiveSettingsVoicingLock::setActive (bool shouldBeActive)
{
    liveblock::setActive (*this, active, shouldBeActive, {&profileSelector}, true);
}

void LiveSettingsVoicingLock::resized()
{
    profileSelector.setBounds (getLocalBounds());
}

} // namespace harvex
