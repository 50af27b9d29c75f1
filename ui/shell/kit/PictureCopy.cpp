/*
 * Draws part of a picture by way of a software copy already scaled to physical pixels, or directly
 * when the context's scale is neither 1 nor 2. What `over` paints goes into the copy as well, so
 * it is not called again while the copy is reused.
 */
#include "ui/shell/kit/PictureCopy.h"

namespace harvex
{

void PictureCopy::draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> destination,
                        juce::Rectangle<int> source, const std::function<void (juce::Graphics&)>& over)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! picture.isValid() || destination.isEmpty() || (scale != 1.0f && scale != 2.0f))
    {
        copy = {};
        g.drawImage (picture, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                     source.getX(), source.getY(), source.getWidth(), source.getHeight());

        if (over != nullptr)
            over (g);

        return;
    }

    if (copiedFrom != picture || copiedAt != scale || copiedTo != destination || copiedPart != source)
    {
        // Sized in physical pixels: a destination of 101 x 50 at scale 2 needs a copy of 202 x
        // 100.
        const auto pixels = (destination.withZeroOrigin().toFloat() * scale).getSmallestIntegerContainer();
        copy = juce::Image (picture.hasAlphaChannel() ? juce::Image::ARGB : juce::Image::RGB, pixels.getWidth(),
                            pixels.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics inCopy (copy);
        inCopy.addTransform (juce::AffineTransform::scale (scale));
        inCopy.drawImage (picture, 0, 0, destination.getWidth(), destination.getHeight(), source.getX(), source.getY(),
                          source.getWidth(), source.getHeight());

        if (over != nullptr)
        {
            // The copy starts at the destination's corner but `over` uses the view's coordinates:
            // with a destination at (30, 20), its point (30, 20) must land on the copy's (0, 0).
            inCopy.setOrigin (-destination.getPosition());
            over (inCopy);
        }
        copiedFrom = picture;
        copiedAt = scale;
        copiedTo = destination;
        copiedPart = source;
    }

    // Shrinking by 1 / scale cancels the context's own scale, so a copy 202 pixels wide covers 101
    // units at scale 2.
    g.drawImageTransformed (copy, juce::AffineTransform::scale (1.0f / scale)
                                      .translated ((float) destination.getX(), (float) destination.getY()));
}

} // namespace harvex
