#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace harvex
{

/** The stored text of an integer list: the numbers in decimal joined by "-", the empty list as the
    empty text. Both list types of the state use it, so the saved format has a single home.

    A negative number cannot survive the round trip: its minus sign reads back as a separator. */
juce::String writeIntListText (const int* values, size_t count);

/** Reads any var's text: each "-" ends a piece, an empty trailing piece is dropped, and each piece
    counts as its leading decimal number (blanks and a sign skipped, 0 without digits, saturated to
    the 32-bit range). */
std::vector<int> readIntListText (const juce::var& value);

} // namespace harvex
