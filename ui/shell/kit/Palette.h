#pragma once

#include <juce_graphics/juce_graphics.h>

namespace harvex
{

/** The editor's fixed colours: the palette's small ids and the component ids of our own range. */
namespace palette
{
    /** X composited over Y in 8-bit integers, as juce::Colour::overlaidWith does it (Y.overlaidWith (X)):
        the recipes' stored values depend on its rounding, so it is spelt out here. */
    constexpr juce::uint32 compositeOver (juce::uint32 x, juce::uint32 y) noexcept
    {
        const int a = (int) (y >> 24), b = (int) (x >> 24);

        if (a == 0)
            return x;

        const int inv = 255 - b;
        const int resultAlpha = 255 - (((255 - a) * inv) >> 8);

        if (resultAlpha == 0)
            return y;

        const int d = (inv * a) / resultAlpha;
        juce::uint32 result = (juce::uint32) resultAlpha << 24;

        for (int shift = 16; shift >= 0; shift -= 8)
        {
            const int xc = (int) ((x >> shift) & 0xff), yc = (int) ((y >> shift) & 0xff);
            // >> on a negative difference rounds towards minus infinity, as the recipes expect.
            result |= (juce::uint32) ((xc + (((yc - xc) * d) >> 8)) & 0xff) << shift;
        }

        return result;
    }

    constexpr juce::uint32 withAlphaByte (juce::uint32 argb, int alpha) noexcept
    {
        return (argb & 0x00ffffffu) | ((juce::uint32) (alpha & 0xff) << 24);
    }

    /** A colour id of our own range: one group per component class, entries numbered within it. */
    constexpr int componentId (int group, int entry) noexcept
    {
        return 0x0C010000 | ((group & 0xff) << 8) | (entry & 0xff);
    }

    struct Entry
    {
        int id;
        juce::uint32 argb;
    };

    /** The palette in the order the look-and-feel sets it. */
    extern const Entry entries[57];

    // The ids the views name most.
    enum Id
    {
        black = 0,
        white = 1,
        transparentBlack = 2,
        transparentWhite = 3,
        accent = 100,
        red = 110,
        green = 120,
        yellow = 130,
        orange = 151,
        beige = 100001
    };
} // namespace palette

} // namespace harvex
