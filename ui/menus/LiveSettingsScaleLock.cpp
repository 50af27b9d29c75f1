#include "ui/menus/LiveSettingsScaleLock.h"

#include "ui/menus/LiveBlockStyle.h"

namespace harvex
{

LiveSettingsScaleLock::LiveSettingsScaleLock (HarvexManager& m)
    : ScaleLock (m)
{
    liveblock::styleSelector (modeSelector, "Keys-Lock Profile");
    setEnabled (true); // the live panel dims this block instead
}

void LiveSettingsScaleLock::setActive (bool shouldBeActive)
{
    liveblock::setActive (*this, active, shouldBeActive, {&modeSelector}, true);
}

void LiveSettingsScaleLock::resized()
{
    modeSelector.setBounds (getLocalBounds());
}

} // namespace harvex
