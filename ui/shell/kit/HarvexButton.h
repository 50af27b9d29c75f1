#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace harvex
{

/** A text button that never takes the keyboard focus, nor lets a click take it. */
class BasicHarvexTextButton : public juce::TextButton
{
public:
    BasicHarvexTextButton();
};

/** A toggle button that never takes the keyboard focus, nor lets a click take it. */
class BasicHarvexToggleButton : public juce::ToggleButton
{
public:
    BasicHarvexToggleButton();
};

/**
    The editor's clickable text or glyph button: its whole look (background, outline, shadows, text
    colours and placement) comes from its style key and from 27 colours it reads from the look-and-feel
    when it is built. Owners and subclasses set the plain members directly; a change shows at the next
    paint. Unknown keys draw the framed background with the plain colours.
*/
class HarvexButton : public BasicHarvexTextButton, public juce::DragAndDropTarget
{
public:
    explicit HarvexButton (juce::String styleKey);

    int justification = juce::Justification::centred;
    juce::Font font;
    bool autoFitText = true;
    juce::String styleKey;
    bool isDragOver = false;

    /** Transparent white means not set. */
    static constexpr juce::uint32 notSet = 0x00ffffff;
    juce::Colour overrideTextColour{notSet}, overrideOverColour{notSet}, overrideToggledColour{notSet};

    juce::Point<int> textOffset;

    /** Draws the background of the current style key. */
    void paintBackground (juce::Graphics&, bool isMouseOver, bool isButtonDown);
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    void enablementChanged() override;
    void resized() override {}

    /** The button's own tip, and its whole text when the paint had to shorten it. */
    juce::String getTooltip() override;

    bool isInterestedInDragSource (const SourceDetails&) override { return false; }
    void itemDragEnter (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override {}
    void itemDropped (const SourceDetails&) override {}

    static bool isNoBackgroundKey (const juce::String& key);
    static bool isSelectableKey (const juce::String& key);
    static bool isDarkKey (const juce::String& key);

    /** The style colour colourIds::buttonStyle + index, as read at construction. */
    juce::Colour getStyleColour (int index) const { return styleColours[(size_t) index]; }

protected:
    std::array<juce::Colour, 27> styleColours;
    bool textShortened = false; // as of the last paint

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexButton)
};

/** A button showing one icon glyph, alone (centred) or on the right of a text. */
class HarvexIconButton : public HarvexButton
{
public:
    HarvexIconButton();

    int glyphJustification = juce::Justification::centred;
    float glyphSize = 14.0f;
    juce::String glyphStyle{"Light"};
    juce::String glyph;

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
};

//==============================================================================
// Fixed presets of the progression builder.

/** The plus of the tuner and transpose controls. */
class TunerPlusButton : public HarvexButton
{
public:
    TunerPlusButton();
    void resized() override {}
};

/** The minus of the tuner and transpose controls. */
class TunerMinusButton : public HarvexButton
{
public:
    TunerMinusButton();
    void resized() override {}
};

/** The plus that adds a chord to an empty slot: one white plus, whatever its state. */
class ChordItemPlusButton : public HarvexButton
{
public:
    ChordItemPlusButton();
    void resized() override {}
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
};

/** The "EDIT" button of the builder's bottom bar. */
class MoreButton : public HarvexButton
{
public:
    explicit MoreButton (juce::String styleKey);
    void resized() override {}
};

} // namespace harvex
