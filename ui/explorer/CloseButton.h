#pragma once

#include "ui/shell/kit/HarvexButton.h"

namespace harvex
{

/** The round close button of a panel: a small cross on a raised, shadowed chip. */
class CloseButton : public BasicHarvexTextButton
{
public:
    CloseButton();

    static constexpr juce::juce_wchar closeGlyph = 0xF00D;

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    juce::DropShadow lightShadow, darkShadow;
};

} // namespace harvex
