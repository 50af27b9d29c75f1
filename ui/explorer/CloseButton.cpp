/*
 * Draws a panel's close cross on a raised chip, with the two shadows prepared once in the
 * constructor and reused by paintButton on each repaint.
 */
#include "ui/explorer/CloseButton.h"

#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"
#include "ui/shell/kit/ShadowCache.h"

namespace harvex
{

CloseButton::CloseButton()
{
    const auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto light = juce::Colours::white.interpolatedWith (look.findColour (100), (float) 0x12 / 255.0f);
    // The light shadow is offset up and left and the dark one down and right, which makes the chip
    // look raised.
    lightShadow = juce::DropShadow (light.withAlpha ((juce::uint8) 0x1c), 1, {-1, -1});
    darkShadow = juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x3d), 1, {1, 1});
}

void CloseButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    juce::Path chip;
    chip.addRoundedRectangle (8.0f, 8.0f, w - 16.0f, h - 16.0f, 10.0f);
    ShadowCache::draw (g, chip, {lightShadow, darkShadow});

    // The face sits one pixel inside the chip that casts the shadows, and is painted after them so
    // that it covers their middle.
    const juce::Rectangle<float> face (9.0f, 9.0f, w - 18.0f, h - 18.0f);
    g.setColour (findColour (400).withAlpha ((juce::uint8) 0x0d));
    g.drawRoundedRectangle (face, 10.0f, 0.5f);
    g.setColour (findColour (71).withAlpha ((juce::uint8) 0xcc));
    g.fillRoundedRectangle (face, 10.0f);

    // Only hovering brightens the cross; while pressed it returns to its resting colour.
    g.setColour (isMouseOver && ! isButtonDown ? juce::Colours::white.withAlpha ((juce::uint8) 0xcc)
                                               : findColour (colourIds::closeButton));
    g.setFont (getIconFontSolid (8.0f));
    g.drawText (juce::String::charToString (closeGlyph), getLocalBounds(), juce::Justification::centred, false);
}

} // namespace harvex
