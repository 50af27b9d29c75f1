/*
 * Makes one line of text fit a width, either by changing the font or by dropping characters from
 * the middle. FittedLabel fits a copy of its font at each paint, so the stored font stays as it
 * was and a label that grows gets its full size back.
 */
#include "settings-app/TextFit.h"

namespace
{
// As far as juce::Graphics::drawFittedText narrows a text before it shrinks it.
constexpr float narrowest = 0.8f;
const juce::String ellipsis = juce::String::charToString (0x2026);
} // namespace

juce::Font fitFontToWidth (juce::Font font, const juce::String& text, float width)
{
    if (width <= 0.0f || text.isEmpty())
        return font;

    auto needed = font.getStringWidthFloat (text);

    if (needed <= width)
        return font;

    const auto scale = font.getHorizontalScale();
    // A text 100 wide with room for 90 is narrowed to 0.9 and keeps its height. With room for 50
    // the narrowing stops at 0.8, and the loop below brings the remaining 80 down by height.
    font.setHorizontalScale (scale * juce::jmax (narrowest, width / needed));

    // A few steps settle the rounding of the glyph advances.
    for (int i = 0; i < 8 && (needed = font.getStringWidthFloat (text)) > width; ++i)
        font.setHeight (font.getHeight() * juce::jmin (0.99f, width / needed));

    return font;
}

juce::String elideMiddle (const juce::String& text, const juce::Font& font, float width)
{
    if (font.getStringWidthFloat (text) <= width)
        return text;

    // The most characters kept, half from each end, that fit with the ellipsis.
    int low = 0, high = text.length();

    while (low < high)
    {
        // Rounded up, so that keep is above low and the search ends when low and high are
        // neighbours. A keep of 5 takes 3 characters from the start and 2 from the end.
        const auto keep = (low + high + 1) / 2;
        const auto candidate =
            text.substring (0, (keep + 1) / 2) + ellipsis + text.substring (text.length() - keep / 2);

        if (font.getStringWidthFloat (candidate) <= width)
            low = keep;
        else
            high = keep - 1;
    }

    // When not even one character fits, low is 0 and the ellipsis stands alone.
    return text.substring (0, (low + 1) / 2) + ellipsis + text.substring (text.length() - low / 2);
}

//==============================================================================
juce::Font FittedLabel::getFittedFont() const
{
    return fitFontToWidth (getFont(), getText(), (float) getBorderSize().subtractedFrom (getLocalBounds()).getWidth());
}

void FittedLabel::paint (juce::Graphics& g)
{
    // The label's editor shows the text meanwhile; drawing it here too would show it twice.
    if (isBeingEdited())
        return;

    g.setColour (findColour (juce::Label::textColourId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.setFont (getFittedFont());
    g.drawText (getText(), getBorderSize().subtractedFrom (getLocalBounds()), getJustificationType(), false);
}
