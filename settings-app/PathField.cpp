#include "settings-app/PathField.h"

#include "settings-app/TextFit.h"

void PathField::setText (const juce::String& newPath)
{
    path = newPath;
    setTooltip (path);
    repaint();
}

juce::String PathField::getShownText() const
{
    return elideMiddle (path, font, (float) getTextArea().getWidth());
}

void PathField::setFont (const juce::Font& f)
{
    font = f;
    repaint();
}

void PathField::setColours (juce::Colour text, juce::Colour background, juce::Colour outline)
{
    textColour = text;
    backgroundColour = background;
    outlineColour = outline;
    repaint();
}

void PathField::paint (juce::Graphics& g)
{
    const auto frame = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (frame, 4.0f);
    g.setColour (outlineColour);
    g.drawRoundedRectangle (frame, 4.0f, 1.0f);
    g.setColour (textColour);
    g.setFont (font);
    g.drawText (getShownText(), getTextArea(), juce::Justification::centredLeft, false);
}
