#pragma once

#include <juce_graphics/juce_graphics.h>

namespace harvex
{

/** The 32 x 32 product mark (the logo's badge with its emblem cut out), drawn once from the logo's
    artwork; popup items with the "{Harvex" prefix fill its alpha with their text colour. */
juce::Image getProductMark();

} // namespace harvex
