/*
 * Loads the theme picture into the manager and the process-wide slot, and paints it as the
 * background from a copy held at device resolution. loadTheme never touches that copy; paint finds
 * out by comparison that it is stale. juce::Image is a shared handle, so these assignments share
 * pixels and the comparisons test identity, not content.
 */
#include "ui/shell/kit/Theme.h"

#include "core/HarvexManager.h"
#include "ui/resources/Assets.h"

namespace harvex
{

namespace
{
    juce::Image& currentThemeImage()
    {
        static juce::Image picture;
        return picture;
    }
} // namespace

juce::Image getCurrentThemeImage()
{
    return currentThemeImage();
}

void setCurrentThemeImage (const juce::Image& picture)
{
    currentThemeImage() = picture;
}

//==============================================================================
BgImage::BgImage (HarvexManager& m)
    : HarvexComponent (&m, {{m.getState().displayState.tree.getType(), "backgroundColour"}})
{
    setOpaque (true);
    loadTheme (m.getState().displayState.backgroundColour.get(), false);
}

BgImage::~BgImage()
{
    setCurrentThemeImage ({});
}

void BgImage::propertyChanged (const juce::Identifier& property)
{
    if (property == juce::Identifier ("backgroundColour"))
        loadTheme (manager->getState().displayState.backgroundColour.get(), true);
}

void BgImage::paint (juce::Graphics& g)
{
    const auto& picture = manager->themeImage;
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // At whole scales the copy lands on whole pixels and is copied as it is; at any other (and for
    // large snapshots) the picture is drawn itself.
    if (! picture.isValid() || (scale != 1.0f && scale != 2.0f) || getWidth() <= 0 || getHeight() <= 0)
    {
        // Dropping the copy frees its pixels and makes getScaledCopy() report the direct drawing.
        scaled = {};
        g.drawImage (picture, 0, 0, getWidth(), getHeight(), 0, 0, 2000, 1400);
        return;
    }

    const auto width = juce::roundToInt ((float) getWidth() * scale);
    const auto height = juce::roundToInt ((float) getHeight() * scale);
    // A new picture, scale or size each forces a rebuild. At scale 2 an 800 by 500 component needs
    // a 1600 by 1000 copy.
    if (scaledFrom != picture || scaledAt != scale || scaled.getWidth() != width || scaled.getHeight() != height)
    {
        scaled = juce::Image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics copy (scaled);
        // With this transform the drawing below can use component units, just as the direct path
        // does.
        copy.addTransform (juce::AffineTransform::scale (scale));
        copy.drawImage (picture, 0, 0, getWidth(), getHeight(), 0, 0, 2000, 1400);
        scaledFrom = picture;
        scaledAt = scale;
    }

    // The inverse scale cancels the context's own: 1600 pixels become 800 units, which land on
    // 1600 device pixels again.
    g.drawImageTransformed (scaled, juce::AffineTransform::scale (1.0f / scale));
}

void BgImage::loadTheme (const juce::String& name, bool repaintNow)
{
    // Must be set before the repaint, because paint reads the manager's picture.
    manager->themeImage = assets::loadThemePicture (name);

    if (getCurrentThemeImage() != manager->themeImage)
        setCurrentThemeImage (manager->themeImage);

    if (repaintNow)
        repaint();
}

} // namespace harvex
