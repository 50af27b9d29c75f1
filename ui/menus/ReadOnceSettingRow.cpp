/*
 * Provides the shared selector, label and layout of rows that do not follow the state. A subclass
 * calls setUp() once its button exists; from then on a choice reaches its choiceChanged(), which
 * can ask selectedPosition() for the index to write.
 */
#include "ui/menus/ReadOnceSettingRow.h"

#include "ui/menus/SettingRowFrame.h"

namespace harvex
{

ReadOnceSettingRow::ReadOnceSettingRow (HarvexManager* m, juce::String rowLabel, int labelWidthToUse)
    : HarvexComponent (m)
    , label (std::move (rowLabel))
    , labelWidth (labelWidthToUse)
{
}

void ReadOnceSettingRow::setUp (juce::Component& button, const std::vector<juce::String>& labels,
                                const juce::String& displayTip, const juce::String& previousTip,
                                const juce::String& nextTip, int initialPosition)
{
    // The row borrows the button, which stays a member of the subclass.
    defaultButton = &button;
    settingrow::setUpSelector (selector, labels, displayTip, previousTip, nextTip);
    selector.display.comboBox.onChange = [this] { choiceChanged(); };
    settingrow::selectPosition (selector, initialPosition);
    addAndMakeVisible (selector);
    addAndMakeVisible (button);
}

int ReadOnceSettingRow::selectedPosition (size_t numChoices) const
{
    // Ids are positions plus one, so with four choices id 4 gives 3, while ids 0 and 5 give -1.
    const auto position = selector.getSelectedId() - 1;
    return position >= 0 && position < (int) numChoices ? position : -1;
}

void ReadOnceSettingRow::paint (juce::Graphics& g)
{
    settingrow::paintLabel (g, *this, label, labelWidth, selector.getX());
}

void ReadOnceSettingRow::resized()
{
    // The pointer is null until setUp() has run, and a resize may come earlier.
    if (defaultButton != nullptr)
        defaultButton->setBounds (settingrow::defaultButtonBounds (getWidth(), getHeight()));

    selector.setBounds (settingrow::selectorBounds (getWidth(), getHeight(), settingrow::selectorWidth));
}

} // namespace harvex
