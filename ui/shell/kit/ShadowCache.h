#pragma once

#include <juce_graphics/juce_graphics.h>

namespace harvex
{

/**
    The views' drop shadows, kept for the whole process as pictures in their colour, so that a repaint
    draws a shadow as one copy of pixels: without filling and blurring its mask again, without
    clipping to the mask and, at whole scales above one, without resampling it (the picture is kept
    at the context's pixel scale as well). A shadow drawn here looks
    as juce::DropShadow::drawForPath draws it. Shared by every editor of the process; any thread that
    paints may use it.
*/
class ShadowCache
{
public:
    /** Draws the shadow of a path as shadow.drawForPath (g, path) does. */
    static void draw (juce::Graphics& g, const juce::Path& path, const juce::DropShadow& shadow);

    /** How many masks and bytes of pixels the cache holds (tests, benchmarks). */
    static int getNumMasks();
    static size_t getBytesHeld();

    /** Lets go of every mask. */
    static void clear();

    /** One shadow's mask, as the cache keeps it. */
    struct Mask
    {
        juce::Path path;
        int radius = 0;
        juce::Point<int> offset;
        juce::Colour colour;
        float scale = 1.0f;
        // The mask's area in the path's coordinates, and the shadow's picture in its colour: at the
        // scale of one, or at `scale` pixels per unit.
        juce::Rectangle<int> area;
        juce::Image image;
    };

    /** The cache starts again from empty when its masks would take more than this. */
    static constexpr size_t maxBytes = 24 * 1024 * 1024;

private:
    static Mask find (const juce::Path& path, const juce::DropShadow& shadow, float scale);
    static Mask make (const juce::Path& path, const juce::DropShadow& shadow, float scale);
};

} // namespace harvex
