#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace harvex
{

/**
    Part of a picture drawn into part of a view, kept as a copy at the context's pixel scale: at the
    scales of one and two the copy lands on whole pixels, so that a repaint copies pixels instead of
    resampling the picture again. At any other scale the picture is drawn itself.
*/
class PictureCopy
{
public:
    /** Draws the source area of the picture into the destination area, as g.drawImage does, then
        what `over` paints (in the view's coordinates), which must depend on nothing but the
        destination: it is kept in the copy too. */
    void draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> destination,
               juce::Rectangle<int> source, const std::function<void (juce::Graphics&)>& over = {});

    /** The copy the last draw used; invalid when it drew the picture itself. */
    const juce::Image& getCopy() const noexcept { return copy; }

private:
    juce::Image copy, copiedFrom;
    juce::Rectangle<int> copiedTo, copiedPart;
    float copiedAt = 0.0f;
};

} // namespace harvex
