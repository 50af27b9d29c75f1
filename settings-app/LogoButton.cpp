#include "settings-app/LogoButton.h"

#include "settings-app/ManagerImpl.h"
#include "ui/resources/Artwork.h"

namespace
{
juce::Path parse (const juce::String& svg)
{
    return juce::Drawable::parseSVGPath (svg);
}

void fitInto (juce::Path& p, juce::Rectangle<float> box)
{
    p.applyTransform (p.getTransformToScaleToFit (box, true, juce::Justification::centred));
}
} // namespace

LogoButton::LogoButton (ManagerImpl& m)
    : juce::Button ({})
    , manager (m)
{
    resized();
}

void LogoButton::resized()
{
    // The plug-in's logo artwork, shared through the assets.
    badge = parse (harvex::logoBadgePath);
    mark = parse (harvex::logoMarkPath);
    wordMark = parse (harvex::logoBannerPath);
    fitInto (badge, {6.0f, 5.0f, 28.0f, 28.0f});
    fitInto (mark, {10.0f, 9.0f, 20.0f, 20.0f});
    fitInto (wordMark, {42.0f, 3.0f, 60.0f, 32.0f});
}

void LogoButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    if (drawsShadows (isMouseOverButton, isButtonDown))
    {
        juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 20), 1, {1, 1}).drawForPath (g, badge);
        juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 56), 1, {1, 1}).drawForPath (g, wordMark);
    }

    g.setColour (manager.getLookAndFeel().findColour (100));
    g.fillPath (badge);
    g.setColour (juce::Colours::white);
    g.fillPath (mark);
    g.fillPath (wordMark);
}
