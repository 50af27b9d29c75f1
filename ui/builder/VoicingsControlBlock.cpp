/*
 * Offers minus and plus buttons for semitones and octaves and reports each press to the host as a
 * signed number of semitones. All four buttons end in shift(), which updates the displayed sum and
 * then calls one of two callbacks. Moving the chord is left to the host.
 */
#include "ui/builder/VoicingsControlBlock.h"

#include "ui/shell/kit/Fonts.h"

namespace harvex
{

VoicingsControlBlock::VoicingsControlBlock (HarvexManager* managerToUse)
    : manager (managerToUse)
{
    const auto glyphs = [] (HarvexButton& b, juce::juce_wchar glyph)
    {
        b.setButtonText (juce::String::charToString (glyph));
        b.font = getIconFontLight (12.0f);
        b.overrideTextColour = juce::Colours::white.withAlpha ((juce::uint8) 0x99);
        b.overrideOverColour = juce::Colours::white.withAlpha ((juce::uint8) 0xcc);
    };

    glyphs (semitoneDownButton, 0xf068);
    glyphs (semitoneUpButton, 0xf067);
    glyphs (octaveDownButton, 0xf068);
    glyphs (octaveUpButton, 0xf067);

    semitoneDownButton.onClick = [this] { shift (-1); };
    semitoneUpButton.onClick = [this] { shift (1); };
    octaveDownButton.onClick = [this] { shift (-12); };
    octaveUpButton.onClick = [this] { shift (12); };

    for (auto* label : {&semitoneLabel, &octaveLabel})
    {
        label->setFont (getRegularFont (12.0f));
        label->setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x4c));
        label->setJustificationType (juce::Justification::centred);
        label->setMinimumHorizontalScale (1.0f);
        // Clicks on the text pass through to whatever lies behind the label.
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }

    for (auto* b : {&semitoneDownButton, &semitoneUpButton, &octaveDownButton, &octaveUpButton})
        addAndMakeVisible (b);
}

void VoicingsControlBlock::shift (int semitones)
{
    // Added before the callback runs, so the host already reads the new sum: 12 followed by -1
    // gives 11.
    shiftValue += semitones;
    repaint();

    // The size of the step selects the callback: 12 or -12 is an octave, 1 or -1 a semitone.
    // Without a callback the sum still changes.
    const auto& callback = std::abs (semitones) == 12 ? onOctaveShift : onSemitoneShift;

    if (callback)
        callback (semitones);
}

void VoicingsControlBlock::paint (juce::Graphics& g)
{
    // Pinned to the right edge, 3 px down and at most 30 px high; a height of 20 leaves a box of
    // 17.
    const juce::Rectangle<float> box ((float) getWidth() - 33.0f, 3.0f, 33.0f,
                                      (float) juce::jmin (getHeight() - 3, 30));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    g.setFont (getRegularFont (12.0f));
    g.drawText (juce::String (shiftValue), box.reduced (2.0f), juce::Justification::centred, false);
}

void VoicingsControlBlock::resized()
{
    auto area = getLocalBounds();
    // The semitone row is served first: a height of 25 splits into 10 and 15, and a height of 10
    // or less leaves nothing for the octave row.
    const auto top = area.removeFromTop (juce::jmin (getHeight(), 10));

    const auto row = [] (juce::Rectangle<int> band, HarvexButton& down, juce::Label& label, HarvexButton& up)
    {
        down.setBounds (0, band.getY(), 20, band.getHeight());
        label.setBounds (20, band.getY(), 60, band.getHeight());
        up.setBounds (80, band.getY(), 20, band.getHeight());
    };

    row (top, semitoneDownButton, semitoneLabel, semitoneUpButton);
    row (area, octaveDownButton, octaveLabel, octaveUpButton);
}

} // namespace harvex
