#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A folder row's path, read-only. A path too long for the field shows its start and its end
    with the middle elided; the tooltip holds all of it. */
class PathField : public juce::Component, public juce::SettableTooltipClient
{
public:
    PathField() = default;

    void setText (const juce::String& path);
    const juce::String& getText() const noexcept { return path; }

    /** The text as drawn at the field's current size and font. */
    juce::String getShownText() const;

    void setFont (const juce::Font& f);
    const juce::Font& getFont() const noexcept { return font; }
    void setColours (juce::Colour text, juce::Colour background, juce::Colour outline);

    /** The space the text is drawn in. */
    juce::Rectangle<int> getTextArea() const { return getLocalBounds().reduced (4, 0); }

    void paint (juce::Graphics&) override;

private:
    juce::String path;
    juce::Font font;
    juce::Colour textColour, backgroundColour, outlineColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PathField)
};
