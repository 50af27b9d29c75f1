#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace harvex
{

/** One component colour: its id in our own range and its value, derived from the palette. */
struct ComponentColour
{
    int id;
    juce::Colour colour;
};

/** Every component colour, in id order, computed from the palette as findColour reports it. */
std::vector<ComponentColour> computeComponentColours (const std::function<juce::Colour (int)>& findPaletteColour);

} // namespace harvex
