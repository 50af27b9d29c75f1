#include "settings-app/IconButton.h"

#include "settings-app/StateManager.h"

IconButton::IconButton (StateManager& m)
    : juce::Button ({})
    , manager (m)
{
}

void IconButton::setFont (const juce::Font& f)
{
    font = f;
    repaint();
}

juce::Colour IconButton::getGlyphColour (bool isMouseOverButton) const
{
    auto& look = manager.getLookAndFeel();

    if (! isEnabled())
        return look.findColour (201414402);

    return look.findColour (isMouseOverButton ? 201414401 : 201414400);
}

void IconButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool)
{
    g.setFont (font.has_value() ? *font : HarvexCoreLookAndFeel::getIconFontLight (13.0f));
    g.setColour (getGlyphColour (isMouseOverButton));
    g.drawText (HarvexCoreLookAndFeel::toFreeIconGlyphs (getButtonText()), getLocalBounds(),
                juce::Justification::centred, false);
}
