/*
 * Offers the two articulations and the five expression modes in one menu, and dims itself while
 * none is active. The articulation ids and the mode ids share that menu, so they must all differ.
 */
#include "ui/menus/LiveSettingsModeSelector.h"

#include "ui/menus/ExpressionModes.h"
#include "ui/menus/LiveBlockStyle.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

LiveSettingsModeSelector::LiveSettingsModeSelector()
    : HarvexSelector2 ("nobackground")
{
    auto& box = display.comboBox;
    box.addSectionHeading ("ARTICULATIONS");
    box.addItem ("ARPEGGIO", arpeggioId);
    box.addItem ("STRUMMING", strummingId);
    box.addSectionHeading ("EXPRESSIONS");
    // The live settings panel accepts the ids from grooves to melody as expression modes, so the
    // ids of all five items have to lie in that range.
    box.addItem ("PERFORMANCES", expressionModes::grooves);
    box.addItem ("PHRASES", expressionModes::phrases);
    box.addItem ("RHYTHMS", expressionModes::rhythms);
    box.addItem ("BASS", expressionModes::bass);
    box.addItem ("MELODY", expressionModes::melody);

    display.font = getRegularFont (12.0f);
    display.setColour (colourIds::selectorValue, juce::Colours::white.withAlpha ((juce::uint8) 0xCC));
    display.setColour (colourIds::selectorArrow, juce::Colours::white.withAlpha ((juce::uint8) 0x99));
    display.setTooltip ("Select articulation");
    previousButton.setTooltip ("Previous articulation");
    nextButton.setTooltip ("Next articulation");
}

void LiveSettingsModeSelector::setActive (bool shouldBeActive)
{
    // The selector is both the dimmed component and the one candidate whose menu can open.
    liveblock::setActive (*this, active, shouldBeActive, {this}, false);
}

} // namespace harvex
