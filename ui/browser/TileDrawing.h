/*
 * Small stateless helpers for drawing tiles, all inline so that several source files can include
 * them.
 */
#pragma once

#include "theory/Chord.h"
#include "ui/shell/kit/ShadowCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

/** What the tile files share: menu glyphs, chord copies and the tiles' shadows. */
namespace tiles
{
    inline juce::String glyph (juce::juce_wchar code)
    {
        return "{(" + juce::String::charToString (code) + ")}";
    }

    // The copy can be changed without touching the chord passed in; null gives null.
    inline ChordPtr copyOf (const ChordPtr& chord)
    {
        return chord != nullptr ? std::make_shared<Chord> (*chord) : nullptr;
    }

    // Alphas given as fractions become bytes by rounding.
    inline juce::uint8 alphaOf (float fraction)
    {
        return (juce::uint8) juce::roundToInt (fraction * 255.0f);
    }

    // Lays the colour over white, so the result is opaque; alpha 26 leaves about nine tenths
    // white.
    inline juce::Colour whiteOver (juce::Colour c, int alpha)
    {
        return juce::Colours::white.overlaidWith (c.withAlpha ((juce::uint8) alpha));
    }

    inline juce::Path roundedPath (juce::Rectangle<float> r, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (r, corner);
        return p;
    }

    // Draws a pale, tinted shadow up and left and a black one down and right, both weaker when
    // dark is set.
    inline void drawTileShadows (juce::Graphics& g, const juce::Path& path, juce::Colour accent, bool dark)
    {
        ShadowCache::draw (
            g, path,
            {juce::DropShadow (whiteOver (accent, 26).withAlpha ((juce::uint8) (dark ? 19 : 31)), 1, {-1, -1}),
             juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) (dark ? 38 : 56)), 1, {1, 1})});
    }
} // namespace tiles

} // namespace harvex
