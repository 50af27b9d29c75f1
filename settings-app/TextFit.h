#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The font narrowed, and then made smaller, until the text fits the width on one line. */
juce::Font fitFontToWidth (juce::Font font, const juce::String& text, float width);

/** The text with as much of its start and its end as fit the width, and an ellipsis between them. */
juce::String elideMiddle (const juce::String& text, const juce::Font& font, float width);

/** A label that never cuts its text: one line, fitted to the space inside its border. */
class FittedLabel : public juce::Label
{
public:
    using juce::Label::Label;

    /** The font the text is drawn in at the label's current size. */
    juce::Font getFittedFont() const;

    void paint (juce::Graphics&) override;
};
