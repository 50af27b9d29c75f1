#pragma once

#include "ui/shell/kit/HarvexButton.h"

namespace harvex
{

/** The search field's text editor: no background, a thin grey rounded outline, focused or not. */
class SearchFieldLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr juce::uint32 outlineColour = 0x99a1a7ae;

    void fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&) override {}
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
};

/**
    A one-line search box with a magnifier and a cross at its right end. It does no searching: its
    owner sets the editor's callbacks, applies the text as its filter, and on each text change
    shows clearButton exactly when the text is not empty and searchIcon exactly when it is empty.
    The cross empties the text with notification, so the owner's text-change callback runs.
*/
class SearchField2 : public juce::Component
{
public:
    SearchField2();
    ~SearchField2() override;

    static constexpr juce::uint32 glyphColour = 0x99a1a7ae;

    juce::TextEditor editor;
    HarvexButton clearButton{"nobackground"};
    HarvexButton searchIcon{"nobackground"};
    juce::Font font;
    SearchFieldLookAndFeel lookAndFeel;

    void resized() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchField2)
};

} // namespace harvex
