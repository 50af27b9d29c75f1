/*
 * Compares a picture drawn through a kept copy with the same picture drawn directly, then follows
 * when that copy is reused or replaced. Both ways run through one view helper, so scale, origin
 * and ground are equal and the copy is the sole difference.
 */
#include "ui/shell/kit/PictureCopy.h"
#include "support/ui/GoldenImage.h"

#include <gtest/gtest.h>

namespace harvex::test
{
namespace
{
    // The gradient and the diagonal line vary along both axes, so a strip taken from the wrong
    // place or squeezed wrongly shows up in the comparison. The image need not be cleared first,
    // as fillAll covers it.
    juce::Image makePicture()
    {
        juce::Image picture (juce::Image::RGB, 400, 300, false, juce::SoftwareImageType());
        juce::Graphics g (picture);
        g.setGradientFill (
            juce::ColourGradient (juce::Colours::darkred, 0.0f, 0.0f, juce::Colours::teal, 400.0f, 300.0f, false));
        g.fillAll();
        g.setColour (juce::Colours::white);
        g.drawLine (0.0f, 0.0f, 400.0f, 300.0f, 3.0f);
        return picture;
    }

    /** A view's strip of the picture, squeezed as the builder draws it, with a sheen over it. */
    template <typename Draw>
    juce::Image view (float scale, Draw&& draw)
    {
        // Sized in physical pixels: at 1.5 the 220 by 90 view becomes 330 by 135.
        juce::Image image (juce::Image::ARGB, juce::roundToInt (220.0f * scale), juce::roundToInt (90.0f * scale), true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        // An origin away from zero catches a copy placed without regard to the context's
        // translation.
        g.setOrigin ({10, 4});
        draw (g);
        return image;
    }

    void sheen (juce::Graphics& g)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x30ffffff), 0.0f, 2.0f, juce::Colours::transparentWhite,
                                                 0.0f, 40.0f, false));
        g.fillRect (0, 2, 200, 78);
    }
} // namespace

// The kept copy looks as the picture drawn itself with the sheen over it, at the scales where it is
// kept; it is made again when the picture or the place changes, and between scales there is none.
TEST (PictureCopyTest, LooksAsThePictureDrawnItselfAndFollowsWhatItCopies)
{
    const auto picture = makePicture();
    const juce::Rectangle<int> destination (0, 2, 200, 80), source (0, 150, 400, 80);

    for (const auto scale : {1.0f, 2.0f, 1.5f})
    {
        PictureCopy copy;
        const auto direct = view (scale,
                                  [&] (juce::Graphics& g)
                                  {
                                      g.drawImage (picture, 0, 2, 200, 80, 0, 150, 400, 80);
                                      sheen (g);
                                  });
        const auto copied =
            view (scale, [&] (juce::Graphics& g) { copy.draw (g, picture, destination, source, sheen); });

        // One step per channel is allowed, since going through an intermediate image rounds once
        // more.
        EXPECT_LE (largestDifference (direct, copied), 1) << scale;
        // At 1.5 the picture must still look right, but without a copy being kept.
        EXPECT_EQ (copy.getCopy().isValid(), scale != 1.5f) << scale;
        if (scale == 2.0f)
            EXPECT_EQ (copy.getCopy().getBounds(), juce::Rectangle<int> (0, 0, 400, 160));
    }

    PictureCopy copy;
    view (1.0f, [&] (juce::Graphics& g) { copy.draw (g, picture, destination, source); });
    // Image equality compares the shared pixel data, not the pixels. Holding this reference also
    // keeps that data alive, so a new copy cannot reappear at the same address.
    const auto first = copy.getCopy();
    view (1.0f, [&] (juce::Graphics& g) { copy.draw (g, picture, destination, source); });
    EXPECT_TRUE (copy.getCopy() == first) << "a repaint made the copy again";

    // Same pixels, different image object: the copy has to follow the object's identity.
    const auto other = makePicture();
    view (1.0f, [&] (juce::Graphics& g) { copy.draw (g, other, destination, source); });
    EXPECT_FALSE (copy.getCopy() == first);
    const auto second = copy.getCopy();
    view (1.0f, [&] (juce::Graphics& g) { copy.draw (g, other, destination.withHeight (40), source); });
    EXPECT_EQ (copy.getCopy().getHeight(), 40);
    EXPECT_FALSE (copy.getCopy() == second);
}

} // namespace harvex::test
