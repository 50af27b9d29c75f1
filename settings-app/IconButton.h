#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class StateManager;

/** One glyph of the icon font: the selector's arrows and the folder row's buttons. */
class IconButton : public juce::Button
{
public:
    explicit IconButton (StateManager& manager);

    void setFont (const juce::Font& font);

    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

    /** The glyph's colour for the button's state. */
    juce::Colour getGlyphColour (bool isMouseOverButton) const;

private:
    StateManager& manager;
    std::optional<juce::Font> font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
