#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/**
    The settings program's look: the compiled-in typefaces, the font rule (a family and the user's
    size difference give a family and a height), the palette and the theme's background picture.
    One instance per process, held through juce::SharedResourcePointer and installed as the
    default look-and-feel, since every font's typeface is looked up through the default one.
*/
class HarvexCoreLookAndFeel : public juce::LookAndFeel_V4
{
public:
    HarvexCoreLookAndFeel();
    ~HarvexCoreLookAndFeel() override;

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) override {}

    //==============================================================================
    struct ResolvedFont
    {
        juce::String family;
        float offset = 0.0f;
    };

    /** The family a font name stands for, and the height offset of that family with the size
        difference (clamped to -1..1) added. */
    static ResolvedFont resolveFont (const juce::String& name, float sizeDifference);

    /** The "Regular" font of the resolved family at height + offset. */
    static juce::Font makeRegularFont (float height, float sizeDifference, const juce::String& name);

    /** The regular font the views use: the current family and the user's size difference. */
    juce::Font getRegularFont (float height) const { return makeRegularFont (height, fontSizeDiff, fontName); }

    juce::Font getLightFont (float height) const;
    static juce::Font getIconFontLight (float height);
    static juce::Font getIconFont (const juce::String& style, float height);

    /** The glyph drawn for an icon code point: the code point itself, since the shared icon faces map
        every one the views use. */
    static juce::juce_wchar toFreeIconGlyph (juce::juce_wchar glyph);
    static juce::String toFreeIconGlyphs (const juce::String& text);

    void setTheme (const juce::String& themeId);
    void setFont (const juce::String& name);

    /** Draws a popup item's highlight and tick, and returns the area left for its text. */
    juce::Rectangle<int> drawPopupItemFrame (juce::Graphics&, juce::Rectangle<int> area, bool active, bool highlighted,
                                             bool ticked, bool hasSubMenu);

    /** The toolkit's rule for a popup item's size, with the given font. */
    static void getIdealItemSize (const juce::Font& font, const juce::String& text, bool isSeparator,
                                  int standardItemHeight, int& idealWidth, int& idealHeight);

    //==============================================================================
    static constexpr const char* iconFamily = "Font Awesome 5 Pro";

    juce::Image backgroundImage;
    juce::String fontName{"Saira"};
    float fontSizeOffset = 1.0f;
    float fontSizeDiff = 0.0f;

private:
    enum Face
    {
        ubuntuLight,
        ubuntuRegular,
        ubuntuBold,
        sairaLight,
        sairaRegular,
        sairaBold,
        poppinsLight,
        poppinsRegular,
        poppinsBold,
        iconLight,
        iconRegular,
        iconSolid,
        numFaces
    };

    std::array<juce::Typeface::Ptr, numFaces> typefaces;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexCoreLookAndFeel)
};
