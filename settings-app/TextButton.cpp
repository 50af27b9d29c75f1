/*
 * Draws a raised, rounded button with upper-case text and shows its state through the opacity of
 * the whole component. A toggle arrives through the Value listener and a change of enablement
 * through its own callback, and both end in updateAlpha; paintButton picks only the colours that
 * this opacity then dims.
 */
#include "settings-app/TextButton.h"

#include "settings-app/ManagerImpl.h"
#include "settings-app/TextFit.h"

TextButton::TextButton (ManagerImpl& m)
    : manager (m)
{
    // Listening to the Value rather than to clicks also catches a toggle state that is set from
    // code.
    getToggleStateValue().addListener (this);
    updateAlpha();
}

TextButton::~TextButton()
{
    getToggleStateValue().removeListener (this);
}

void TextButton::updateAlpha()
{
    if (isEnabled())
        setAlpha (getToggleState() ? 1.0f : 0.8f);
    else
        setAlpha (0.35f);
}

void TextButton::enablementChanged()
{
    // This override replaces the base class's handling, so that has to be called as well.
    juce::TextButton::enablementChanged();
    updateAlpha();
}

void TextButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    auto& look = manager.getLookAndFeel();
    const auto w = (float) getWidth(), h = (float) getHeight();

    juce::Path body;
    body.addRoundedRectangle (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f), 6.0f);
    // A light shadow to the upper left and a dark one to the lower right make the face look
    // raised.
    juce::DropShadow (juce::Colour (0xFFECF8FC).withAlpha ((juce::uint8) 18), 1, {-1, -1}).drawForPath (g, body);
    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 76), 1, {1, 1}).drawForPath (g, body);

    const auto face = look.findColour (400);
    g.setGradientFill (
        juce::ColourGradient::vertical (face.withAlpha ((juce::uint8) 89), 0.0f, face.withAlpha ((juce::uint8) 69), h));
    g.fillRoundedRectangle (2.0f, 2.0f, w - 4.0f, h - 4.0f, 3.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 26));
    g.drawRoundedRectangle (2.0f, 2.0f, w - 4.0f, h - 4.0f, 3.0f, 0.5f);

    const auto enabled = isEnabled();

    // The toggled colour wins over the hover colour, and a press takes the hover colour away
    // again. A disabled button gets the resting colour and is told apart by its opacity.
    if (getToggleState() && enabled)
        g.setColour (look.findColour (100));
    else if (isMouseOverButton && ! isButtonDown && enabled)
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 242));
    else
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 204));

    const auto upper = getButtonText().toUpperCase();
    const auto area = juce::Rectangle<int> (0, 1, getWidth(), getHeight() - 1);
    // Measured after the change to capitals, which are mostly wider. A button 60 wide leaves 60 -
    // 2 * 4 = 52 for the text.
    g.setFont (fitFontToWidth (look.getRegularFont (12.0f).withExtraKerningFactor (0.02f), upper,
                               (float) area.reduced (textInset, 0).getWidth()));
    g.drawText (upper, area, juce::Justification::centred, false);
}
