#include "ui/explorer/HarvexStateToggleButton.h"

#include "core/HarvexManager.h"

namespace harvex
{

HarvexStateToggleButton::HarvexStateToggleButton (HarvexManager& managerToUse, juce::CachedValue<bool>& boundValue)
    : manager (managerToUse)
    , value (boundValue)
{
    setToggleState (value.get(), juce::dontSendNotification);
    manager.getState().addPropertyListener (this, value);
    addListener (this);
}

HarvexStateToggleButton::~HarvexStateToggleButton()
{
    removeListener (this);
    manager.getState().removePropertyListener (this, value);
}

void HarvexStateToggleButton::buttonStateChanged (juce::Button*)
{
    if (getToggleState() != value.get())
        value = getToggleState();
}

void HarvexStateToggleButton::propertyChanged (const juce::Identifier&)
{
    if (value.get() != getToggleState())
        setToggleState (value.get(), juce::dontSendNotification);
}

} // namespace harvex
