#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

/** The raised frame both live panels of the header draw: two shadows around a rounded outline,
    a faint white rim and a faint white fill. The panels draw their insides on top. */
void paintLivePanelFrame (juce::Graphics&, juce::Component& panel, juce::uint8 lightShadowAccentAlpha,
                          juce::uint8 darkShadowAlpha);

/** Fills the rectangle with palette colour 71, and inside it by 1 px colour 72 darkened (the
    panels' recessed wells). */
void paintLivePanelWell (juce::Graphics&, juce::Component& panel, juce::Rectangle<float> area);

} // namespace harvex
