#pragma once

#include "ui/shell/kit/LevelMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

/**
    The editor's one look-and-feel, shared by every instance of the process: the palette and the
    component colours in its colour table, the typefaces, and the drawing of the JUCE widgets the
    views use as they are (toggles, popup menus, text editors, scroll bars, tooltips, the corner
    resizer, combo boxes) and of the level meter. Message thread only.
*/
class HarvexLookAndFeel : public juce::LookAndFeel_V4,
                          public LevelMeter::LookAndFeelMethods,
                          public juce::DeletedAtShutdown
{
public:
    using MeterFlags = LevelMeter::MeterFlags;

    HarvexLookAndFeel();
    ~HarvexLookAndFeel() override;

    /** Recomputes every component colour from the palette (each editor calls it before it builds its views). */
    void initialiseColours();

    //==============================================================================
    /** Selects the interface family ("Ubuntu", "Saira" or "Poppins"; anything else is Saira) and its size
        offset with the user's size step, and empties the font caches. */
    void setDefaultFont (const juce::String& family);

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    //==============================================================================
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    void drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) override {}
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override {}
    void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override {}

    //==============================================================================
    // The level meter's look: a flat bar on a translucent track, no ticks, clip light or readout.
    void setupDefaultMeterColours() override;
    void updateMeterGradients() override;
    juce::Rectangle<float> getMeterInnerBounds (juce::Rectangle<float> bounds, MeterFlags) const override;
    juce::Rectangle<float> getMeterBounds (juce::Rectangle<float> bounds, MeterFlags, int numChannels,
                                           int channel) const override;
    juce::Rectangle<float> getMeterBarBounds (juce::Rectangle<float> bounds, MeterFlags) const override;
    juce::Rectangle<float> getMeterTickmarksBounds (juce::Rectangle<float> bounds, MeterFlags) const override;
    juce::Rectangle<float> getMeterClipIndicatorBounds (juce::Rectangle<float> bounds, MeterFlags) const override;
    juce::Rectangle<float> drawBackground (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds) override;
    void drawMeterBars (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds, const LevelReadings*,
                        int fixedNumChannels, int selectedChannel) override;
    void drawMeterBarsBackground (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds, int numChannels,
                                  int fixedNumChannels) override;
    void drawMeterChannel (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds, const LevelReadings*,
                           int channel) override;
    void drawMeterChannelBackground (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds) override;
    void drawMeterBar (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds, float rms, float peak) override;
    void drawMeterReduction (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds, float reduction) override;
    void drawMeterBarBackground (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds) override;
    void drawTickMarks (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds) override;
    void drawClipIndicator (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds, bool hasClipped) override;
    void drawClipIndicatorBackground (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds) override;
    juce::Rectangle<float> getMeterMaxNumberBounds (juce::Rectangle<float> bounds, MeterFlags) const override;
    void drawMaxNumber (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds, float maxGain) override;
    void drawMaxNumberBackground (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds) override;
    int hitTestClipIndicator (juce::Point<int>, MeterFlags, juce::Rectangle<float> bounds,
                              const LevelReadings*) const override;
    int hitTestMaxNumber (juce::Point<int>, MeterFlags, juce::Rectangle<float> bounds,
                          const LevelReadings*) const override;

    /** The colour id of the peak line at a peak in dB: over above -0.3, warning above -5, else the
        normal (transparent) one; 0 at -49 dB or below, where no line is drawn. */
    static int getPeakLineColourId (float peakDb);

    /** The cached bar gradients (tests). */
    const juce::ColourGradient& getHorizontalMeterGradient() const noexcept { return horizontalGradient; }
    const juce::ColourGradient& getVerticalMeterGradient() const noexcept { return verticalGradient; }

private:
    juce::ColourGradient horizontalGradient, verticalGradient;
    juce::Typeface::Ptr lastTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexLookAndFeel)
};

} // namespace harvex
