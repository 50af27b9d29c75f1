#include "ui/menus/LiveSettingsScaleLock.h"

namespace harvex
{

LiveSettingsScaleLock::LiveSettingsScaleLock (HarvexManager& m)
    : LiveSettingsBlock (m, true)
{
    addMenu (modeSelector, "Keys-Lock Profile");
    setEnabled (true); // the live panel dims this block instead
}

void LiveSettingsScaleLock::resized()
{
    modeSelector.setBounds (getLocalBounds());
}

} // namespace harvex
