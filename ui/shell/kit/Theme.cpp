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
    g.drawImage (manager->themeImage, 0, 0, getWidth(), getHeight(), 0, 0, 2000, 1400);
}

void BgImage::loadTheme (const juce::String& name, bool repaintNow)
{
    manager->themeImage = assets::loadThemePicture (name);

    if (getCurrentThemeImage() != manager->themeImage)
        setCurrentThemeImage (manager->themeImage);

    if (repaintNow)
        repaint();
}

} // namespace harvex
