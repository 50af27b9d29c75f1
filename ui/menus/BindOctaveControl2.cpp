/*
 * Draws one glyph as a button and looks up the enclosing BindController on each paint, so the
 * button keeps no binding state of its own.
 */
#include "ui/menus/BindOctaveControl2.h"

#include "ui/menus/BindController.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

namespace
{
    constexpr int styleColourBase = colourIds::buttonStyle;
}

BindOctaveControl2::BindOctaveControl2 (juce::juce_wchar glyph)
    : HarvexButton ({})
{
    setButtonText (juce::String::charToString (glyph));
    setTooltip ("Change MIDI binding octave");
}

void BindOctaveControl2::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    auto* block = findParentComponentOfClass<BindController>();
    const auto active = block != nullptr && block->isBindingActive();
    // Offset into three consecutive colour ids: 0 outside a block or while it does not bind, 1
    // while it binds, 2 while it binds and the mouse hovers without pressing.
    const auto index = active ? (isMouseOver && ! isButtonDown ? 2 : 1) : 0;

    g.setColour (findColour (styleColourBase + index));
    g.setFont (getIconFontRegular (10.0f));
    g.drawText (getButtonText(), juce::Rectangle<int> (0, 0, juce::jmax (getWidth() - 5, 0), getHeight()),
                juce::Justification::centred, true);
}

} // namespace harvex
