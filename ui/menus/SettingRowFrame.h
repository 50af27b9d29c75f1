#pragma once

#include "ui/shell/kit/HarvexSelector.h"

#include <vector>

namespace harvex
{

/** What every settings-menu row shares: the label on the left and the selector-and-button layout. */
namespace settingrow
{
    /** Label widths: the narrow rows and the option rows. */
    constexpr int narrowLabelWidth = 120;
    constexpr int optionLabelWidth = 140;

    /** Every selector row shares one selector width, so the arrows line up from row to row. */
    constexpr int selectorWidth = 105;

    constexpr int defaultButtonWidth = 64;
    constexpr int simpleButtonWidth = 105;

    /** Draws the row's label at its left edge, never wider than labelWidth, with an ellipsis. */
    void paintLabel (juce::Graphics&, juce::Component& row, const juce::String& label, int labelWidth);

    /** As paintLabel, but the label also ends 3 px before the control at controlX; a label too long
        for that wraps onto a second line (each line shortened with an ellipsis if still too long).
        A controlX of 0 or less (a control squeezed to nothing) sets no limit. */
    void paintLabel (juce::Graphics&, juce::Component& row, const juce::String& label, int labelWidth, int controlX);

    /** The lines a label takes in that width: one when it fits, else two at a word boundary. */
    juce::StringArray labelLines (const juce::String& label, const juce::Font&, float width);

    /** The set-as-default button's bounds in a row of that size. */
    juce::Rectangle<int> defaultButtonBounds (int width, int height);

    /** The selector's bounds: right edge 1 px left of the button, at most maxWidth wide. */
    juce::Rectangle<int> selectorBounds (int width, int height, int maxWidth);

    /** The selector's font, tooltips and items (ids 1..n in list order). */
    void setUpSelector (HarvexSelector2&, const std::vector<juce::String>& labels, const juce::String& displayTip,
                        const juce::String& previousTip, const juce::String& nextTip);

    /** Selects position + 1 (or id 1 when the position is -1) without notifying. */
    void selectPosition (HarvexSelector2&, int position);

    /** The first position of the value among the values, or -1. */
    template <typename T>
    int positionOf (const std::vector<T>& values, const T& value)
    {
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == value)
                return (int) i;

        return -1;
    }

    /** The row's first choice: the value's position, else its setting's default's, else -1. */
    template <typename T>
    int initialPosition (const std::vector<T>& values, const T& value, const T& settingDefault)
    {
        const auto p = positionOf (values, value);
        return p >= 0 ? p : positionOf (values, settingDefault);
    }
} // namespace settingrow

} // namespace harvex
