#pragma once

#include <juce_graphics/juce_graphics.h>

namespace harvex
{

/**
    The blurred masks of the views' drop shadows, kept for the whole process, so that a repaint draws
    a shadow without filling and blurring its mask again and, at whole scales above one, without
    resampling it: the mask is kept at the context's pixel scale as well. A shadow drawn here looks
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
        float scale = 1.0f;
        // The mask's area in the path's coordinates, and the mask itself: at the scale of one, or at
        // `scale` pixels per unit.
        juce::Rectangle<int> area;
        juce::Image image;
    };

    /** The cache starts again from empty when its masks would take more than this. */
    static constexpr size_t maxBytes = 12 * 1024 * 1024;

private:
    static Mask find (const juce::Path& path, const juce::DropShadow& shadow, float scale);
    static Mask make (const juce::Path& path, const juce::DropShadow& shadow, float scale);
};

} // namespace harvex
