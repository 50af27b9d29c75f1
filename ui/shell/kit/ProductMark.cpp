/*
 * Builds the mark from two SVG paths on the first call and hands out that same image afterwards.
 * The copies share their pixels, so drawing into a returned image would change the mark for every
 * caller.
 */
#include "ui/shell/kit/ProductMark.h"

#include "ui/resources/Artwork.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

juce::Image getProductMark()
{
    static const juce::Image mark = []
    {
        juce::Image image (juce::Image::ARGB, 32, 32, true);
        juce::Graphics g (image);

        auto badge = juce::Drawable::parseSVGPath (logoBadgePath);
        auto emblem = juce::Drawable::parseSVGPath (logoMarkPath);
        emblem.applyTransform (emblem.getTransformToScaleToFit (badge.getBounds().reduced (30.0f), true));

        // The emblem's tiles are holes in the badge.
        badge.addPath (emblem);
        // Even-odd filling leaves the points covered by both badge and emblem empty, whichever way
        // the paths wind.
        badge.setUsingNonZeroWinding (false);
        badge.applyTransform (badge.getTransformToScaleToFit (juce::Rectangle<float> (32.0f, 32.0f), true));

        g.setColour (juce::Colours::white);
        g.fillPath (badge);
        return image;
    }();

    return mark;
}

} // namespace harvex
