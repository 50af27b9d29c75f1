#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class StateManager;

/** The selector's value display; a click opens the choices. */
class LabelButton : public juce::TextButton
{
public:
    explicit LabelButton (StateManager& manager);

    void setFont (const juce::Font& font);
    juce::Font getFont() const;

    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

private:
    StateManager& manager;
    std::optional<juce::Font> font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelButton)
};
