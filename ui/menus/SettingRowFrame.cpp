#include "ui/menus/SettingRowFrame.h"

#include "ui/shell/kit/Fonts.h"

namespace harvex::settingrow
{

void paintLabel (juce::Graphics& g, juce::Component& row, const juce::String& label, int labelWidth)
{
    const auto w = juce::jmax (row.getWidth(), 0), h = juce::jmax (row.getHeight(), 0);
    g.setColour (row.findColour (270));
    g.setFont (getRegularFont (12.0f));
    g.drawText (label, 3, 0, juce::jmin (juce::jmax (w - 6, 0), labelWidth), h, juce::Justification::centredLeft, true);
}

juce::Rectangle<int> defaultButtonBounds (int width, int height)
{
    const auto w = juce::jmax (width, 0), h = juce::jmax (height, 0);
    const auto buttonWidth = juce::jmin (w, defaultButtonWidth);
    return {w - buttonWidth, 0, buttonWidth, h};
}

juce::Rectangle<int> selectorBounds (int width, int height, int selectorWidth)
{
    const auto w = juce::jmax (width, 0), h = juce::jmax (height, 0);
    const auto right = w < 66 ? 0 : w - 65;
    const auto selectorW = juce::jlimit (0, selectorWidth, w - 65);
    return {right - selectorW, 0, selectorW, h};
}

void setUpSelector (HarvexSelector2& selector, const std::vector<juce::String>& labels, const juce::String& displayTip,
                    const juce::String& previousTip, const juce::String& nextTip)
{
    selector.display.font = getRegularFont (12.0f);
    selector.display.setTooltip (displayTip);
    selector.previousButton.setTooltip (previousTip);
    selector.nextButton.setTooltip (nextTip);

    for (size_t i = 0; i < labels.size(); ++i)
        selector.display.comboBox.addItem (labels[i], (int) i + 1);
}

void selectPosition (HarvexSelector2& selector, int position)
{
    selector.setSelectedId (position >= 0 ? position + 1 : 1, juce::dontSendNotification);
}

} // namespace harvex::settingrow
