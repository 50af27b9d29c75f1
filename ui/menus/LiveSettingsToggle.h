#pragma once

#include "ui/shell/kit/Blinkable.h"
#include "ui/shell/kit/HarvexButton.h"

namespace harvex
{

/** A large on/off label of the live settings panel that pulses with the instance's blink while on. */
class LiveSettingsToggle : public HarvexButton, public Blinkable
{
public:
    explicit LiveSettingsToggle (HarvexManager* manager);

    /** Starts the pulse when on (unless it already runs) and stops it when off. */
    void followToggleState();

    void resized() override {}
    void blinkLevelChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveSettingsToggle)
};

} // namespace harvex
