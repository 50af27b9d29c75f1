/*
 * Checks how a requested font becomes the one that is drawn. The chosen family and the user's step
 * shift text heights, icon fonts keep theirs, names and styles lead to the built-in typefaces, and
 * long texts are fitted to a width by shrinking. The default family, the user step and the cache
 * of fitted fonts are shared state, which the tests change through the look-and-feel and the
 * global setter. Tests that need real glyphs are skipped when the typefaces are not built in.
 */
#include "ui/shell/kit/Fonts.h"
#include "support/ui/KitFixtures.h"

namespace harvex::test
{
namespace
{
    using FontsTest = KitTest;

    TEST_F (FontsTest, TextHeightsFollowTheFamilyAndTheUserStep)
    {
        struct Case
        {
            const char* family;
            float userStep;
            const char* expectedFamily;
            // The height expected when a regular font of 14 is asked for, with the family's offset
            // and the user step added.
            float regular14;
        };

        // With no user step, 14 becomes 12 in Ubuntu, 16 in Saira and 17 in Poppins, so the
        // offsets are -2, +2 and +3. The step is held between -1 and 1 but not rounded: 1.7 counts
        // as 1 and gives 13, -3 counts as -1 and gives 11, and 0.5 gives 17.5. An empty or unknown
        // family ends up as Saira, offset included.
        const Case cases[] = {
            {"Ubuntu", 0.0f, "Ubuntu", 12.0f}, {"Saira", 0.0f, "Saira", 16.0f},    {"Poppins", 0.0f, "Poppins", 17.0f},
            {"Ubuntu", 1.0f, "Ubuntu", 13.0f}, {"Saira", -1.0f, "Saira", 15.0f},   {"Poppins", 1.0f, "Poppins", 18.0f},
            {"saira", 0.0f, "Saira", 16.0f},   {"", 0.0f, "Saira", 16.0f},         {"Comic", 1.0f, "Saira", 17.0f},
            {"Ubuntu", 1.7f, "Ubuntu", 13.0f}, {"Ubuntu", -3.0f, "Ubuntu", 11.0f}, {"Poppins", 0.5f, "Poppins", 17.5f},
        };

        for (const auto& c : cases)
        {
            setGlobalFontSizeOffset (c.userStep);
            look->setDefaultFont (c.family);

            EXPECT_EQ (fonts::getCurrentFamily(), c.expectedFamily) << c.family;
            EXPECT_FLOAT_EQ (getRegularFont (14.0f).getHeight(), c.regular14) << c.family << " " << c.userStep;
            // The offset is added, not scaled, and is the same for bold: asking for 10 instead of
            // 14 must come out exactly 4 lower. For Ubuntu that is 8 against 12.
            EXPECT_FLOAT_EQ (getBoldFont (10.0f).getHeight(), c.regular14 - 4.0f) << c.family;
            EXPECT_EQ (getLightFont (14.0f).getTypefaceName(), c.expectedFamily);
            EXPECT_EQ (getLightFont (14.0f).getTypefaceStyle(), "Light");
            EXPECT_EQ (getBoldFont (14.0f).getTypefaceStyle(), "Bold");
            // Icons take no offset.
            EXPECT_FLOAT_EQ (getIconFontSolid (8.0f).getHeight(), 8.0f);
        }
    }

    TEST_F (FontsTest, IconFontsNameTheIconFamilyInTheirStyle)
    {
        EXPECT_EQ (getIconFontLight (12.0f).getTypefaceName(), "Font Awesome 5 Pro");
        EXPECT_EQ (getIconFontLight (12.0f).getTypefaceStyle(), "Light");
        EXPECT_EQ (getIconFontRegular (12.0f).getTypefaceStyle(), "Regular");
        EXPECT_EQ (getIconFontSolid (12.0f).getTypefaceStyle(), "Solid");
        EXPECT_FLOAT_EQ (getIconFontLight (12.0f).getHeight(), 12.0f);
    }

    TEST_F (FontsTest, ThePopupAndComboBoxFontsAreLightAtFourteen)
    {
        juce::ComboBox box;
        EXPECT_EQ (look->getPopupMenuFont(), getLightFont (14.0f));
        EXPECT_EQ (look->getComboBoxFont (box), getLightFont (14.0f));
        // The requested 14 plus Saira's offset of 2.
        EXPECT_FLOAT_EQ (look->getPopupMenuFont().getHeight(), 16.0f);
    }

    TEST_F (FontsTest, TypefacesAreLookedUpByOurFamilyAndStyleNames)
    {
        if (! HARVEX_HAVE_FONTS)
            GTEST_SKIP() << "built without the typefaces";

        const auto sairaLight = fonts::findTypeface ("Saira", "Light");
        // This face is the expected answer for unknown names further down. Stopping on null keeps
        // that comparison from passing with null on both sides.
        ASSERT_NE (sairaLight, nullptr);

        for (const auto* family : {"Ubuntu", "Saira", "Poppins"})
        {
            for (const auto* style : {"Light", "Regular", "Bold"})
            {
                const auto face = fonts::findTypeface (family, style);
                ASSERT_NE (face, nullptr) << family << " " << style;
                // Compares pointers: the look-and-feel must hand out the very typeface that the
                // lookup found, not an equal one.
                EXPECT_EQ (look->getTypefaceForFont (juce::Font (family, style, 12.0f)), face) << family << style;
            }
        }

        for (const auto* style : {"Light", "Regular", "Solid"})
        {
            const auto face = fonts::findTypeface ("Font Awesome 5 Pro", style);
            ASSERT_NE (face, nullptr) << style;
            EXPECT_EQ (look->getTypefaceForFont (juce::Font ("Font Awesome 5 Pro", style, 12.0f)), face);
        }

        // Twelve different typefaces, Ubuntu Bold among them.
        EXPECT_NE (fonts::findTypeface ("Ubuntu", "Bold"), fonts::findTypeface ("Ubuntu", "Regular"));
        EXPECT_NE (fonts::findTypeface ("Font Awesome 5 Pro", "Light"),
                   fonts::findTypeface ("Font Awesome 5 Pro", "Solid"));

        // Names are matched exactly; anything else is Saira Light, JUCE's default sans-serif included.
        for (const auto& font : {juce::Font ("ubuntu", "Bold", 12.0f), juce::Font ("Arial", "Regular", 12.0f),
                                 juce::Font(), juce::Font ("font awesome 5 pro", "Solid", 12.0f)})
            EXPECT_EQ (look->getTypefaceForFont (font), sairaLight) << font.getTypefaceName();
    }

    TEST_F (FontsTest, FittedFontsShrinkInStepsOfOneAndAreCached)
    {
        if (! HARVEX_HAVE_FONTS)
            GTEST_SKIP() << "built without the typefaces";

        const auto font = getRegularFont (14.0f);
        const juce::String text ("Dominant seventh");
        // Rounded up, so that the text surely fits in this whole number of pixels.
        const auto natural = (int) std::ceil (font.getStringWidthFloat (text));

        // Fits as it is: unchanged.
        EXPECT_FLOAT_EQ (getFittedFont (font, natural, 10.0f, text).getHeight(), font.getHeight());

        // A little too narrow: the largest whole step down that fits.
        const auto fitted = getFittedFont (font, natural - 8, 6.0f, text);
        EXPECT_LT (fitted.getHeight(), font.getHeight());
        // The difference in height must be a whole number, since shrinking goes one unit at a time
        // from the starting height and keeps any fraction.
        EXPECT_FLOAT_EQ (std::fmod (font.getHeight() - fitted.getHeight(), 1.0f), 0.0f);
        EXPECT_LE (std::ceil (fitted.getStringWidthFloat (text)), (float) (natural - 8));
        // One unit taller would already be too wide, which shows that the shrinking stopped at the
        // first height that fits.
        EXPECT_GT (std::ceil (fitted.withHeight (fitted.getHeight() + 1.0f).getStringWidthFloat (text)),
                   (float) (natural - 8));

        // Never fits: the minimum and not one step below it; a font already under it stays as it is.
        EXPECT_FLOAT_EQ (getFittedFont (getRegularFont (14.0f), 3, 10.0f, text).getHeight(), 10.0f);
        // 14.5 comes out as 16.5 in Saira and steps down to 10.5; the next step, 9.5, would be
        // below the minimum. The widths 3, 4 and 5 differ on purpose of the key: it ignores the
        // height, so with one width the later asks would get the first one's cached answer.
        EXPECT_FLOAT_EQ (getFittedFont (getRegularFont (14.5f), 4, 10.0f, text).getHeight(), 10.5f);
        EXPECT_FLOAT_EQ (getFittedFont (juce::Font ("Saira", "Regular", 8.0f), 5, 10.0f, text).getHeight(), 8.0f);

        // The second ask is answered from the cache: the key ignores the height, so a taller font
        // with the same name, text, width and minimum comes back at the cached height.
        const auto entries = fonts::getFittedFontCacheSize();
        EXPECT_FLOAT_EQ (getFittedFont (font.withHeight (30.0f), natural - 8, 6.0f, text).getHeight(),
                         fitted.getHeight());
        // An unchanged count shows that the ask for the taller font was served by the existing
        // entry and did not add one.
        EXPECT_EQ (fonts::getFittedFontCacheSize(), entries);

        // A new default font empties the cache.
        look->setDefaultFont ("Ubuntu");
        EXPECT_EQ (fonts::getFittedFontCacheSize(), 0u);
    }
} // namespace
} // namespace harvex::test
