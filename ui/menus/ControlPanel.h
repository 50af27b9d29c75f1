#pragma once

#include "detection/FlaggedText.h"
#include "ui/shell/kit/ViewClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

/**
    One readout of the live status panel: a label and the text of a detection record, which it
    polls every 100 ms. It repaints only when the record was flagged and its text really changed.
*/
class ControlPanel : public juce::Component, private ViewTimer
{
public:
    explicit ControlPanel (FlaggedText& record);
    ~ControlPanel() override;

    static constexpr int pollIntervalMs = 100;

    void setLabel (const juce::String& text);
    void setValueText (const juce::String& text);

    const juce::String& getLabel() const noexcept { return label; }
    const juce::String& getValueText() const noexcept { return value; }

    /** The audio row hides its label but keeps its width, so both rows' values line up. */
    bool hideLabel = false;

    /** Where the value's area starts: past the label's width, whether drawn or not. */
    int getValueX() const;

    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    void timerCallback() override;

    FlaggedText& record;
    juce::String label, value;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanel)
};

} // namespace harvex
