/*
 * Looks a browser row colour up in the default look-and-feel and, where that has none, picks a
 * fixed fallback by entry.
 */
#include "ui/browser/BrowserColours.h"

#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

juce::Colour browserRowColour (int entry)
{
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto id = colourId (ColourGroup::browserRow, entry);

    // Tested first because findColour asserts in debug builds on an id that was never set.
    if (look.isColourSpecified (id))
        return look.findColour (id);

    switch (entry)
    {
        case 0x00:
            return look.findColour (300);
        case 0x09:
            return look.findColour (270);
        case 0x0A:
            return look.findColour (300);
        default:
            return juce::Colours::white;
    }
}

} // namespace harvex
