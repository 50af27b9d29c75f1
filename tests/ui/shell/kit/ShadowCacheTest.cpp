#include "ui/shell/kit/ShadowCache.h"
#include "support/ui/GoldenImage.h"

#include <gtest/gtest.h>

namespace harvex::test
{
namespace
{
    struct Case
    {
        const char* name;
        float scale;
        juce::Point<int> origin;
        juce::Rectangle<int> clip; // in the drawing's own units; empty for none
        int radius;
        juce::Point<int> offset;
        int tolerance; // largest channel difference allowed
    };

    juce::Path framePath()
    {
        juce::Path p;
        p.addRoundedRectangle (1.0f, 0.0f, 118.0f, 46.0f, 8.0f);
        p.addEllipse (30.5f, 10.25f, 20.0f, 20.0f);
        return p;
    }

    /** The picture of the shadows of a path on a grey ground, at a scale and origin as a scaled view
        in a window has them, drawn by `draw`. */
    juce::DropShadow lightOf (const Case& c)
    {
        return juce::DropShadow (juce::Colours::white.withAlpha ((juce::uint8) 0x30), c.radius, c.offset);
    }

    juce::DropShadow darkOf (const Case& c)
    {
        return juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x60), c.radius, -c.offset);
    }

    template <typename Draw>
    juce::Image picture (const Case& c, Draw&& draw)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (140.0f * c.scale) + 20,
                           juce::roundToInt (70.0f * c.scale) + 20, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff303438));
        g.addTransform (juce::AffineTransform::scale (c.scale).translated ((float) c.origin.x, (float) c.origin.y));
        if (! c.clip.isEmpty())
            g.reduceClipRegion (c.clip);
        draw (g, lightOf (c));
        draw (g, darkOf (c));
        return image;
    }
} // namespace

// A cached shadow looks as JUCE draws it: at the scale of one, at two (the window of 2000 x 1400)
// from its resampled mask, at a scale between (which draws the unit mask as JUCE does), within a
// clip of a partial repaint, and with a wider blur.
TEST (ShadowCacheTest, DrawsTheShadowJuceDraws)
{
    const Case cases[] = {
        {"unit scale", 1.0f, {3, 5}, {}, 1, {-1, -1}, 1},
        {"double scale", 2.0f, {6, 4}, {}, 1, {-1, -1}, 1},
        {"between scales", 1.37f, {2, 7}, {}, 1, {1, 1}, 2},
        {"partial repaint", 2.0f, {2, 2}, {20, 5, 30, 12}, 1, {1, 1}, 1},
        {"partial repaint, unit scale", 1.0f, {0, 0}, {50, 30, 40, 20}, 1, {1, 1}, 1},
        {"wider blur", 1.0f, {1, 1}, {}, 2, {0, 2}, 1},
    };
    const auto path = framePath();

    for (const auto& c : cases)
    {
        ShadowCache::clear();
        const auto expected =
            picture (c, [&] (juce::Graphics& g, const juce::DropShadow& s) { s.drawForPath (g, path); });
        const auto first =
            picture (c, [&] (juce::Graphics& g, const juce::DropShadow& s) { ShadowCache::draw (g, path, s); });
        const auto again =
            picture (c, [&] (juce::Graphics& g, const juce::DropShadow& s) { ShadowCache::draw (g, path, s); });

        // Both as one picture, drawn once in place of the second.
        const auto paired = picture (c,
                                     [&] (juce::Graphics& g, const juce::DropShadow& s)
                                     {
                                         if (s.offset == c.offset)
                                             ShadowCache::draw (g, path, {lightOf (c), darkOf (c)});
                                     });

        EXPECT_LE (largestDifference (expected, first), c.tolerance) << c.name;
        EXPECT_LE (largestDifference (expected, paired), c.tolerance + 1) << c.name;
        EXPECT_EQ (largestDifference (first, again), 0) << c.name;
        // One picture for each of the two offsets and one for the pair, each made once.
        EXPECT_EQ (ShadowCache::getNumMasks(), 3) << c.name;
    }
    ShadowCache::clear();
}

// Masks are told apart by their path, not only by its bounds; a full cache starts again.
TEST (ShadowCacheTest, KeepsAMaskForEachPathAndStaysWithinItsLimit)
{
    ShadowCache::clear();
    juce::Image image (juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    const juce::DropShadow shadow (juce::Colours::black, 1, {1, 1});

    juce::Path square, circle;
    square.addRectangle (10.0f, 10.0f, 50.0f, 50.0f);
    circle.addEllipse (10.0f, 10.0f, 50.0f, 50.0f);
    ShadowCache::draw (g, square, shadow);
    const auto squareCorner = image.getPixelAt (61, 61);
    image.clear (image.getBounds());
    ShadowCache::draw (g, circle, shadow);
    EXPECT_EQ (ShadowCache::getNumMasks(), 2);
    EXPECT_GT (squareCorner.getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (61, 61).getAlpha(), 0) << "the circle drew the square's shadow";

    // Paths far larger than the limit allows at once: the cache empties itself instead of growing.
    for (int i = 0; i < 40; ++i)
    {
        juce::Path big;
        big.addRectangle (0.0f, 0.0f, 1000.0f + (float) i, 1000.0f);
        ShadowCache::draw (g, big, shadow);
        EXPECT_LE (ShadowCache::getBytesHeld(), ShadowCache::maxBytes);
    }
    ShadowCache::clear();
    EXPECT_EQ (ShadowCache::getNumMasks(), 0);
}

} // namespace harvex::test
