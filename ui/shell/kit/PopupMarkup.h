#pragma once

#include <juce_graphics/juce_graphics.h>

// The texts' rules of the popup menus and tooltips, apart from their drawing.

namespace harvex
{

/** A popup item's text read for its markup prefix in braces. */
struct PopupItemMarkup
{
    enum class Icon
    {
        none,
        degree,     // "{deg-IV}": a degree label in the icon column
        glyph,      // "{(" glyph ")}": a solid icon glyph
        lightGlyph, // "{light(" glyph ")}": a light icon glyph
        productMark // "{Harvex...}": the product mark
    };

    juce::String label;
    Icon icon = Icon::none;
    juce::String iconText;   // the degree or the glyph
    bool emphasised = false; // "{**}": the label in the accent colour
};

/** A text that begins with "{" shows what follows its first "}" (nothing when there is none), and the
    part in braces chooses the icon; any other text is the label as it stands. */
PopupItemMarkup parsePopupItemMarkup (const juce::String& text);

/** A section header's shown text and placement: "*name" stays as it is, right-aligned; "{-}name"
    loses its marker, left-aligned; any other name is shown in capitals, left-aligned and spaced. */
struct PopupSectionHeader
{
    juce::String text;
    juce::Justification justification{juce::Justification::bottomLeft};
    int indent = 12;
    bool spaced = false;
};

PopupSectionHeader parsePopupSectionHeader (const juce::String& name);

/** A tooltip as the action bar shows it: one line (line breaks become ", "), ending with a full stop,
    in capitals. */
juce::String tooltipDisplayText (const juce::String& text);

} // namespace harvex
