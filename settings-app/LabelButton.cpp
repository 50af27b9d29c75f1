#include "settings-app/LabelButton.h"

#include "settings-app/StateManager.h"
#include "settings-app/TextFit.h"

LabelButton::LabelButton (StateManager& m)
    : manager (m)
{
}

void LabelButton::setFont (const juce::Font& f)
{
    font = f;
    repaint();
}

juce::Font LabelButton::getFont() const
{
    return font.has_value() ? *font : manager.getLookAndFeel().getRegularFont (14.0f);
}

void LabelButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool)
{
    g.setOpacity (1.0f);
    g.setFont (fitFontToWidth (getFont(), getButtonText(), (float) getWidth() - 2.0f));
    g.setColour (manager.getLookAndFeel()
                     .findColour (isMouseOverButton ? 201414145 : 201414144)
                     .withMultipliedAlpha (isEnabled() ? 1.0f : 0.35f));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}
