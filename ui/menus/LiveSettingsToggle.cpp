#include "ui/menus/LiveSettingsToggle.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

LiveSettingsToggle::LiveSettingsToggle (HarvexManager* m)
    : HarvexButton ("nobackground")
    , Blinkable (m)
{
    setClickingTogglesState (true);
    justification = juce::Justification::topLeft;
    font = getRegularFont (12.0f);
    overrideTextColour = juce::Colours::white.withAlpha ((juce::uint8) 0xBD);
    overrideOverColour = juce::Colours::white.withAlpha ((juce::uint8) 0xF2);
    overrideToggledColour = findColour (100);
    onStateChange = [this] { followToggleState(); };
    onBlinkStop = [this] { setAlpha (1.0f); };
}

void LiveSettingsToggle::followToggleState()
{
    // The state-change callback also runs on hover and press: only a change of the toggle counts,
    // and a pulse that runs is not registered twice.
    if (getToggleState())
    {
        if (! isBlinking)
            startBlinking();
    }
    else if (isBlinking)
    {
        stopBlinking();
    }
    else
    {
        setAlpha (1.0f);
    }
}

void LiveSettingsToggle::blinkLevelChanged()
{
    if (manager != nullptr)
        setAlpha (BlinkableTimer::of (*manager).getBlinkLevel());
}

} // namespace harvex
