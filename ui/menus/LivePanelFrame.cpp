/*
 * Draws the backgrounds of the header's live panels from the panel's size and palette colours. The
 * frame goes first and the well on top of it.
 */
#include "ui/menus/LivePanelFrame.h"
#include "ui/shell/kit/ShadowCache.h"

namespace harvex
{

void paintLivePanelFrame (juce::Graphics& g, juce::Component& panel, juce::uint8 lightShadowAccentAlpha,
                          juce::uint8 darkShadowAlpha)
{
    const auto w = (float) panel.getWidth(), h = (float) panel.getHeight();
    // Leaves 2 px on each side, where the shadows, offset by 1 px, can show. A 100 by 40 panel
    // gets a 96 by 36 outline, and one under 4 px gets an empty size instead of a negative one.
    const juce::Rectangle<float> outline (2.0f, 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f));

    juce::Path path;
    path.addRoundedRectangle (outline, 6.0f);
    // The accent alpha changes only the tint of the light shadow, whose strength is then fixed at
    // 0x1A; the dark alpha is the strength itself.
    ShadowCache::draw (
        g, path,
        {juce::DropShadow (juce::Colours::white.overlaidWith (panel.findColour (100).withAlpha (lightShadowAccentAlpha))
                               .withAlpha ((juce::uint8) 0x1A),
                           1, {-1, -1}),
         juce::DropShadow (juce::Colours::black.withAlpha (darkShadowAlpha), 1, {1, 1})});

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 13));
    g.drawRoundedRectangle (outline, 5.0f, 0.5f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 15));
    g.fillRoundedRectangle (outline, 5.0f);
}

void paintLivePanelWell (juce::Graphics& g, juce::Component& panel, juce::Rectangle<float> area)
{
    g.setColour (panel.findColour (71));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (panel.findColour (72).overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 76)));
    g.fillRoundedRectangle (area.reduced (1.0f), 3.0f);
}

} // namespace harvex
