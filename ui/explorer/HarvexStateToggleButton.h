#pragma once

#include "core/state/HarvexState.h"
#include "ui/shell/kit/HarvexButton.h"

namespace harvex
{

class HarvexManager;

/** A toggle that mirrors one boolean state property both ways; it takes no keyboard focus. */
class HarvexStateToggleButton : public BasicHarvexToggleButton, public HarvexState::PropertyListener
{
public:
    HarvexStateToggleButton (HarvexManager& manager, juce::CachedValue<bool>& value);

    void propertyChanged (const juce::Identifier&) override;

private:
    HarvexManager& manager;
    juce::CachedValue<bool>& value;
    SubscriptionHandle valueWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexStateToggleButton)
};

} // namespace harvex
