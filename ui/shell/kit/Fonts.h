#pragma once

#include <juce_graphics/juce_graphics.h>

namespace harvex
{

/** The icon family's name, as every icon font names it. */
constexpr const char* iconFamilyName = "Font Awesome 5 Pro";

/** Text fonts: the current interface family in that style, at size plus the size offset. */
juce::Font getBoldFont (float size);
juce::Font getRegularFont (float size);
juce::Font getLightFont (float size);

/** Icon fonts, at that height (the size offset does not apply to icons). */
juce::Font getIconFontSolid (float height);
juce::Font getIconFontRegular (float height);
juce::Font getIconFontLight (float height);

/** The font at the largest height, in steps of 1 down from its own, at which text fits width, and
    never below minimumHeight: text that does not fit even there is for its drawer to shorten. Results are cached by
   typeface name, text, width and minimum until the next setDefaultFont. */
juce::Font getFittedFont (juce::Font font, int width, float minimumHeight, const juce::String& text);

/** The process-wide font state (message thread only), which HarvexLookAndFeel::setDefaultFont sets. */
namespace fonts
{
    juce::String getCurrentFamily();
    float getSizeOffset();

    /** The family's own offset: Ubuntu -2, Saira +2, Poppins +3 (Saira for any other name). */
    float getFamilyOffset (const juce::String& family);

    /** The family a name selects: "Ubuntu", "Saira" or "Poppins" exactly, else "Saira". */
    juce::String resolveFamily (const juce::String& family);

    void setCurrentFamily (const juce::String& family, float sizeOffset);

    void clearFittedFontCache();
    size_t getFittedFontCacheSize();

    /** The compiled-in typeface of a family ("Ubuntu", "Saira", "Poppins" or the icon family) and a
        style ("Light", "Regular", "Bold"; for icons "Light", "Regular", "Solid"); null for others. */
    juce::Typeface::Ptr findTypeface (const juce::String& family, const juce::String& style);
} // namespace fonts

} // namespace harvex
