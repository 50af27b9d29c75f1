/*
 * Keeps a toggle button and a cached boolean property equal in both directions; each direction
 * compares before it writes, so a change from one side stops at the other instead of bouncing
 * back.
 */
#include "ui/explorer/HarvexStateToggleButton.h"

#include "core/HarvexManager.h"

namespace harvex
{

HarvexStateToggleButton::HarvexStateToggleButton (HarvexManager& managerToUse, juce::CachedValue<bool>& boundValue)
    : manager (managerToUse)
    , value (boundValue)
{
    setToggleState (value.get(), juce::dontSendNotification);
    valueWatch = manager.getState().subscribe (this, value);
    onStateChange = [this]
    {
        if (getToggleState() != value.get())
            value = getToggleState();
    };
}

void HarvexStateToggleButton::propertyChanged (const juce::Identifier&)
{
    if (value.get() != getToggleState())
        setToggleState (value.get(), juce::dontSendNotification);
}

} // namespace harvex
