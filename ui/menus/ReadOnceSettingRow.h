#pragma once

#include "ui/shell/kit/HarvexComponent.h"
#include "ui/shell/kit/HarvexSelector.h"

#include <vector>

namespace harvex
{

/**
    The frame of the setting rows that read their state property once, when they are built (the
    appearance rows and the chord duration): the label, the selector and the set-as-default button
    that the subclass holds. They follow no state: a change made elsewhere shows when the rows
    are built again.
*/
class ReadOnceSettingRow : public HarvexComponent
{
public:
    void paint (juce::Graphics&) override;
    void resized() override;
    void propertyChanged (const juce::Identifier&) override {}

    const juce::String& getLabel() const noexcept { return label; }

    HarvexSelector2 selector{{}};

protected:
    ReadOnceSettingRow (HarvexManager* manager, juce::String label, int labelWidth);

    /** Fills the selector, selects the initial position (id 1 for -1) without notifying, hands
        later choices to choiceChanged and shows the selector and the button. */
    void setUp (juce::Component& defaultButton, const std::vector<juce::String>& labels, const juce::String& displayTip,
                const juce::String& previousTip, const juce::String& nextTip, int initialPosition);

    /** The selected choice's position, or -1 when none of the n choices is selected. */
    int selectedPosition (size_t numChoices) const;

    virtual void choiceChanged() = 0;

private:
    const juce::String label;
    const int labelWidth;
    juce::Component* defaultButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReadOnceSettingRow)
};

} // namespace harvex
