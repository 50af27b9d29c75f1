#pragma once

#include "core/state/HarvexState.h"
#include "ui/shell/kit/HarvexButton.h"

namespace harvex
{

class HarvexManager;

/** A toggle that mirrors one boolean state property both ways; it takes no keyboard focus. */
class HarvexStateToggleButton : public BasicHarvexToggleButton,
                                public juce::Button::Listener,
                                public HarvexState::PropertyListener
{
public:
    HarvexStateToggleButton (HarvexManager& manager, juce::CachedValue<bool>& value);
    ~HarvexStateToggleButton() override;

    using juce::Button::buttonStateChanged;
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override;
    void propertyChanged (const juce::Identifier&) override;

private:
    HarvexManager& manager;
    juce::CachedValue<bool>& value;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexStateToggleButton)
};

} // namespace harvex
