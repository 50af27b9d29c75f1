#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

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

    /** Draws the shadows of a path in their order, as one picture: the light and the dark edge of a
        raised shape in one copy of pixels. */
    static void draw (juce::Graphics& g, const juce::Path& path, std::initializer_list<juce::DropShadow> shadows);

    /** How many masks and bytes of pixels the cache holds (tests, benchmarks). */
    static int getNumMasks();
    static size_t getBytesHeld();

    /** Lets go of every mask. */
    static void clear();

    /** The shadows of one path, as the cache keeps them. */
    struct Mask
    {
        juce::Path path;
        std::vector<juce::DropShadow> shadows;
        float scale = 1.0f;
        // The shadows' area in the path's coordinates, and their picture in their colours: at the
        // scale of one, or at `scale` pixels per unit.
        juce::Rectangle<int> area;
        juce::Image image;
    };

    /** The cache starts again from empty when its masks would take more than this. */
    static constexpr size_t maxBytes = 24 * 1024 * 1024;

private:
    static Mask find (const juce::Path& path, const std::vector<juce::DropShadow>& shadows, float scale);
    static Mask make (const juce::Path& path, const std::vector<juce::DropShadow>& shadows, float scale);
};

} // namespace harvex
