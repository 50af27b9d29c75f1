#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

/**
    The scale rows' and tiles' colours, group 0x2D of our range (entries 0x00 to 0x0A). The look-and-
    feel does not carry this group yet, so an entry it leaves unset falls back to the palette colour
    the row uses for that role: text 300, selected text white, lines white, style text 270 and 300.
    The dimmed style text is a mid grey, not a dark one, so that it stays readable on the lighter
    theme pictures too.
*/
juce::Colour browserRowColour (int entry);

} // namespace harvex
