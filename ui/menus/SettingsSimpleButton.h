#pragma once

#include "ui/shell/kit/HarvexButton.h"
#include "ui/shell/kit/HarvexComponent.h"

#include <functional>

namespace harvex
{

/** A settings-menu row that runs one action from a button at its right edge; it follows no state. */
class SettingsSimpleButton : public HarvexComponent
{
public:
    SettingsSimpleButton (HarvexManager*, juce::String label, juce::String buttonText, juce::String tooltip,
                          std::function<void()> onClick);

    void paint (juce::Graphics&) override;
    void resized() override;
    void propertyChanged (const juce::Identifier&) override {}

    const juce::String label;
    HarvexButton button{"harvex2bt3"};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsSimpleButton)
};

} // namespace harvex
