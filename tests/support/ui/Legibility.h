#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace harvex::test
{

/**
    Reads every text a component and its children draw, from a recording context, and lists what a
    reader could not read: text drawn smaller than the kit's minimum, text cut at its box's edge
    (a scrolling view's own edge aside), and text that runs into another text or under a button.
    Text a later opaque fill covers, such as the main view under a popup, is not seen, so not read.
*/
struct IllegibleText
{
    juce::String text, problem;
    juce::Rectangle<float> box;

    juce::String describe() const;
};

std::vector<IllegibleText> findIllegibleText (juce::Component& root, float minimumHeight = 9.0f);

/** One line per fault, for a failure message. */
juce::String describe (const std::vector<IllegibleText>&);

} // namespace harvex::test
