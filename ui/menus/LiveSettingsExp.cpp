/*
 * Fits the expressions block into one header line and adds a play mode choice for phrase-like
 * sets. The chosen set decides both the layout and whether the play mode shows, so
 * updateStyleSelectors sets the visibility and then lays the line out again.
 */
#include "ui/menus/LiveSettingsExp.h"

#include "core/HarvexManager.h"
#include "data/ExpressionLibrary.h"
#include "ui/menus/ExpressionModes.h"
#include "ui/shell/kit/ColourIds.h"

namespace harvex
{

LiveSettingsExp::LiveSettingsExp (HarvexManager& m)
    : LiveSettingsBlock (m, false)
{
    addMenu (patternSelector, "Expression Pattern");
    addMenu (resolutionSelector, "Expression Resolution Speed");
    addMenu (playModeSelector, "Phrase Mode");
    // Must follow addMenu, which sets this same colour to its own white.
    playModeSelector.display.setColour (colourIds::selectorValue, findColour (120));

    auto& box = playModeSelector.display.comboBox;
    box.clear (juce::dontSendNotification);
    box.getRootMenu()->clear();
    box.addItem ("CHORD", 1);
    box.addItem ("SCALE", 2);
    // Clearing the box dropped its selection, so the stored mode is selected again among the new
    // items.
    selectValue (playModeSelector, getState().expressionState.expressionPhrasePlayMode.get());

    // The base's constructor ran its own version.
    updateStyleSelectors();
}

bool LiveSettingsExp::usesPhraseLayout() const
{
    const auto uuid = getState().expressionState.expressionSetUuid.get();

    // An unknown uuid yields no set, and the line then uses the layout without a play mode.
    if (const auto set = getExpressionSetByUuid (uuid))
        return set->folder == "Phrases" || set->folder == "Bass" || set->folder == "Melody";

    return false;
}

void LiveSettingsExp::updateStyleSelectors()
{
    const auto& expression = getState().expressionState;
    const auto set = getExpressionSetById (getExpressionIdByUuid (expression.expressionSetUuid.get()));
    const auto c = getExpressionCategoryId (set);
    const auto shown = c == expressionModes::phrases || c == expressionModes::bass || c == expressionModes::melody;

    playModeSelector.setVisible (shown);

    // This enables the selector but does not disable it: with the expression off or another
    // category, its enabled state stays as it was.
    if (expression.isExpressionOn.get() && shown)
        playModeSelector.setEnabled (true);

    resized();
    repaint();
}

void LiveSettingsExp::resized()
{
    const auto w = getWidth(), h = juce::jmin (getHeight(), 20), y = getHeight() - h;

    if (usesPhraseLayout())
    {
        // At a width of 188 the pattern spans 0 to 100, the play mode 92 to 146 and the resolution
        // 138 to 188.
        patternSelector.setBounds (0, y, juce::jmin (w, 100), h);
        playModeSelector.setBounds (92, y, juce::jmin (juce::jmax (w - 92, 0), 54), h);
        resolutionSelector.setBounds (w - juce::jmin (w, 50), y, juce::jmin (w, 50), h);
    }
    else
    {
        patternSelector.setBounds (0, y, juce::jmin (w, 124), h);
        playModeSelector.setBounds ({});
        resolutionSelector.setBounds (w - juce::jmin (w, 70), y, juce::jmin (w, 70), h);
    }
}

} // namespace harvex
