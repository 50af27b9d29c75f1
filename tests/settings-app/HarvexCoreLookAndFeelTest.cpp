#include "SettingsAppFixture.h"

namespace harvex::test
{
namespace
{
    using LookAndFeelTest = SettingsAppTest;

    TEST (LookAndFeelFonts, ResolveFontClampsTheDifferenceAndAddsTheFamilysOffset)
    {
        struct Row
        {
            const char* name;
            float difference;
            const char* family;
            float offset;
        };

        for (const auto& row :
             {Row{"Poppins", 5.0f, "Poppins", 4.0f}, Row{"Courier", -0.5f, "Saira", 1.5f},
              Row{"Ubuntu", 0.0f, "Ubuntu", -2.0f}, Row{"Saira", -7.0f, "Saira", 1.0f}, Row{"", 1.0f, "Saira", 3.0f}})
        {
            const auto resolved = HarvexCoreLookAndFeel::resolveFont (row.name, row.difference);
            EXPECT_EQ (resolved.family, row.family) << row.name;
            EXPECT_FLOAT_EQ (resolved.offset, row.offset) << row.name;
        }
    }

    TEST_F (LookAndFeelTest, RegularFontFollowsTheSizeButThePopupFontOnlyTheFamily)
    {
        look->setFont ("Ubuntu");

        for (const auto& [difference, regular] : {std::pair{-1.0f, 9.0f}, {0.0f, 10.0f}, {1.0f, 11.0f}})
        {
            look->fontSizeDiff = difference;
            EXPECT_FLOAT_EQ (look->getRegularFont (12.0f).getHeight(), regular);
            EXPECT_FLOAT_EQ (look->getPopupMenuFont().getHeight(), 11.0f);
        }

        look->fontSizeDiff = 0.0f;
        look->setFont ("Saira");
        EXPECT_FLOAT_EQ (look->getRegularFont (12.0f).getHeight(), 14.0f);
        EXPECT_FLOAT_EQ (look->getPopupMenuFont().getHeight(), 17.0f);
        look->setFont ("Poppins");
        EXPECT_FLOAT_EQ (look->getPopupMenuFont().getHeight(), 18.0f);
    }

    TEST_F (LookAndFeelTest, TypefacesComeFromTheCompiledInFacesByFamilyAndStyle)
    {
        auto face = [this] (const char* family, const char* style)
        { return look->getTypefaceForFont (juce::Font (family, style, 12.0f)).get(); };

        const auto* sairaLight = face ("Saira", "Light");
        ASSERT_NE (sairaLight, nullptr);
        EXPECT_EQ (face ("Saira", "Medium"), sairaLight);
        EXPECT_EQ (face ("Helvetica", "Bold"), sairaLight);
        EXPECT_EQ (face (juce::Font::getDefaultSansSerifFontName().toRawUTF8(), "Regular"), sairaLight);
        EXPECT_NE (face ("Saira", "Regular"), sairaLight);
        EXPECT_NE (face ("Saira", "Bold"), face ("Saira", "Regular"));
        EXPECT_NE (face ("Ubuntu", "Regular"), face ("Poppins", "Regular"));
        EXPECT_EQ (face ("Ubuntu", "Italic"), face ("Ubuntu", "Light"));

        // The faces are the fonts we ship, not whatever the system offers under those names.
        EXPECT_TRUE (face ("Poppins", "Bold")->getName().startsWith ("Poppins"));
        EXPECT_TRUE (face ("Ubuntu", "Regular")->getName().startsWith ("Ubuntu"));
    }

    TEST_F (LookAndFeelTest, IconFontDrawsEveryGlyphTheViewsUse)
    {
        for (const auto style : {"Light", "Regular", "Solid"})
        {
            for (const juce::juce_wchar glyph : {0xF104, 0xF105, 0xF660, 0xF07C, 0xF00C})
            {
                juce::GlyphArrangement arrangement;
                arrangement.addLineOfText (HarvexCoreLookAndFeel::getIconFont (style, 20.0f),
                                           juce::String::charToString (HarvexCoreLookAndFeel::toFreeIconGlyph (glyph)),
                                           0.0f, 0.0f);
                juce::Path outline;
                arrangement.createPath (outline);
                EXPECT_FALSE (outline.getBounds().isEmpty()) << style << " " << juce::String::toHexString ((int) glyph);
            }
        }
    }

    TEST_F (LookAndFeelTest, ThemesAreTheirOwnPicturesAndUnknownIdsShareTheDefault)
    {
        look->setTheme ("deepgrey");
        const auto deepgrey = look->backgroundImage;
        ASSERT_TRUE (deepgrey.isValid());
        look->setTheme ("no-such-theme");
        EXPECT_TRUE (look->backgroundImage == deepgrey);

        for (const auto id : {"blue", "deepblue", "grey", "purple", "brown", "lights", "nature", "lava"})
        {
            look->setTheme (id);
            EXPECT_EQ (look->backgroundImage.getBounds(), juce::Rectangle<int> (0, 0, 2000, 1400)) << id;
            EXPECT_FALSE (look->backgroundImage == deepgrey) << id;
        }
    }

    TEST_F (LookAndFeelTest, IdealItemSizeFollowsTheToolkitsRule)
    {
        int w = 0, h = 0;
        HarvexCoreLookAndFeel::getIdealItemSize (look->getRegularFont (12.0f), {}, true, 25, w, h);
        EXPECT_EQ (w, 50);
        EXPECT_EQ (h, 2);
        HarvexCoreLookAndFeel::getIdealItemSize (look->getRegularFont (12.0f), {}, true, 0, w, h);
        EXPECT_EQ (h, 10);

        const juce::Font font ("Saira", "Regular", 17.0f);
        HarvexCoreLookAndFeel::getIdealItemSize (font, "ON", false, 0, w, h);
        EXPECT_EQ (h, 22);
        EXPECT_EQ (w, (int) std::ceil (font.getStringWidthFloat ("ON")) + 44);

        // A standard height limits the font first.
        HarvexCoreLookAndFeel::getIdealItemSize (font, "ON", false, 13, w, h);
        EXPECT_EQ (h, 13);
        EXPECT_EQ (w, (int) std::ceil (font.withHeight (10.0f).getStringWidthFloat ("ON")) + 26);
    }

    TEST_F (LookAndFeelTest, PopupItemFrameLeavesTheTextRightOfTheTickArea)
    {
        juce::Image image (juce::Image::ARGB, 200, 20, true);
        juce::Graphics g (image);
        EXPECT_EQ (look->drawPopupItemFrame (g, {0, 0, 200, 20}, true, true, true, false),
                   juce::Rectangle<int> (25, 0, 166, 20));
        // The highlight fills the item less 2 on each side.
        EXPECT_EQ (image.getPixelAt (1, 10).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (100, 10), look->findColour (juce::PopupMenu::highlightedBackgroundColourId));
        EXPECT_EQ (look->drawPopupItemFrame (g, {0, 0, 10, 20}, true, false, false, false).getWidth(), 0);
    }
} // namespace
} // namespace harvex::test
