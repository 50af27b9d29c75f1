/*
 * Gives the header's selectors their common look and dims the components of idle features. The
 * caller keeps the flag that setActive compares with, so a menu can open on the change from idle
 * to active and not on every refresh.
 */
#include "ui/menus/LiveBlockStyle.h"

#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex::liveblock
{

void styleSelector (HarvexSelector2& selector, const juce::String& name)
{
    selector.styleKey = "nobackground";
    selector.display.label = {};
    selector.display.font = getRegularFont (12.0f);
    selector.display.setColour (colourIds::selectorValue, juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
    selector.display.setColour (colourIds::selectorArrow, juce::Colours::white.withAlpha ((juce::uint8) 0x4C));
    selector.display.setTooltip ("Select " + name);
    selector.display.comboBox.setTooltip ("Select " + name);
    selector.previousButton.setTooltip ("Previous " + name);
    selector.nextButton.setTooltip ("Next " + name);
    selector.resized();
}

void setActive (juce::Component& component, bool& activeFlag, bool active,
                const juce::Array<HarvexSelector2*>& candidates, bool opensWhenOverComponent)
{
    component.setAlpha (active ? 1.0f : inactiveAlpha);

    // A hidden component opens nothing, yet its flag is still updated below, so showing it later
    // does not open a menu either.
    if (active && ! activeFlag && component.isVisible())
    {
        for (auto* selector : candidates)
        {
            if (opensWhenOverComponent ? isMouseOverComponent (component) : isMouseOverComponent (*selector))
            {
                selector->display.comboBox.showPopup();
                // Stops at the first match, so that one menu opens at most.
                break;
            }
        }
    }

    // Stored last, because the test above needs the previous state.
    activeFlag = active;
}

} // namespace harvex::liveblock
