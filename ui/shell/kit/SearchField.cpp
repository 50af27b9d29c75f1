/*
 * Lays out a text editor with two glyph buttons stacked in one box at its right end, and gives the
 * editor an outline of its own.
 */
#include "ui/shell/kit/SearchField.h"

#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

void SearchFieldLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (outlineColour));
    // Inset by one pixel on each side; the limits keep the size from going negative in a field
    // narrower than two pixels.
    g.drawRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, width - 2), (float) juce::jmax (0, height - 2), 4.0f,
                            1.0f);
}

SearchField2::SearchField2()
    : font (getRegularFont (14.0f))
{
    const auto glyphButton = [] (HarvexButton& b, juce::juce_wchar glyph)
    {
        b.setButtonText (juce::String::charToString (glyph));
        b.font = getIconFontRegular (12.0f);
        b.overrideTextColour = juce::Colour (glyphColour);
    };

    glyphButton (clearButton, 0xF00D);
    clearButton.setTooltip ("Clear search field");
    glyphButton (searchIcon, 0xF002);

    if (&editor.getLookAndFeel() != &lookAndFeel)
        editor.setLookAndFeel (&lookAndFeel);

    editor.setMultiLine (false);
    editor.setColour (juce::TextEditor::textColourId, juce::Colour (palette::compositeOver (0x33ffffff, 0xffa1a7ae)));
    editor.applyFontToAllText (font, true);
    addAndMakeVisible (editor);
    // Added hidden, since the text starts empty and the magnifier stands in the shared box.
    addChildComponent (clearButton);
    addAndMakeVisible (searchIcon);

    clearButton.onClick = [this] { editor.setText ({}, true); };
}

SearchField2::~SearchField2()
{
    // lookAndFeel is declared after editor and so destroyed before it; the editor must let go of
    // it first.
    editor.setLookAndFeel (nullptr);
}

void SearchField2::resized()
{
    const auto width = getWidth(), height = getHeight();
    editor.setBounds (0, 0, width, juce::jmax (0, height - 1));

    const auto w = juce::jmin (20, width);
    // In a field of 200 x 24 the box starts at x 180 and measures 17 x 23.
    const juce::Rectangle<int> box (width - w, 0, juce::jmax (0, w - 3), juce::jmax (0, height - 1));
    clearButton.setBounds (box);
    searchIcon.setBounds (box);
}

} // namespace harvex
