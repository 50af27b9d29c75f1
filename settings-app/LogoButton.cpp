#include "settings-app/LogoButton.h"

#include "settings-app/ManagerImpl.h"

namespace
{
// Our own artwork: a rounded square, three bars rising like a chord's stacked notes, and the
// letters HARVEX in straight strokes.
const char* const badgeSvg = "M4 0H24A4 4 0 0 1 28 4V24A4 4 0 0 1 24 28H4A4 4 0 0 1 0 24V4A4 4 0 0 1 4 0Z";
const char* const markSvg = "M1 18H5V9H1Z M8 18H12V2H8Z M15 18H19V6H15Z M1 20H19V21H1Z";
const char* const wordMarkSvg = "M0 0H2V5H6V0H8V12H6V7H2V12H0Z "
                                "M10 12L13 0H15L18 12H16L15.25 9H12.75L12 12Z M13.25 7H14.75L14 3.5Z "
                                "M20 0H25A3 3 0 0 1 25 6H24.7L28 12H25.7L22.4 6H22V12H20Z M22 2V4H25A1 1 0 0 0 25 2Z "
                                "M29 0H31.1L34 9.5L36.9 0H39L35 12H33Z "
                                "M40 0H47V2H42V5H46V7H42V10H47V12H40Z "
                                "M48 0H50.3L53 4.5L55.7 0H58L54.15 6L58 12H55.7L53 7.5L50.3 12H48L51.85 6Z";

juce::Path parse (const char* svg)
{
    auto p = juce::Drawable::parseSVGPath (svg);
    // The letters' counters are drawn as inner shapes.
    p.setUsingNonZeroWinding (false);
    return p;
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
    badge = parse (badgeSvg);
    mark = parse (markSvg);
    wordMark = parse (wordMarkSvg);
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
