/*
 * Checks how theme names resolve to pictures, how the background component publishes and paints
 * the chosen picture, and which mode ids the expression category names give. The tests write a
 * theme name into the manager's state and compare manager.themeImage and getCurrentThemeImage()
 * with what the picture loader returns. Equality of two images means the same shared pixel data,
 * not similar contents, so these checks also cover the reuse of decoded pictures. For drawn
 * results, painted() and stretched() render one view in two ways and samePixels() compares them.
 */
#include "ui/shell/kit/Theme.h"
#include "core/HarvexManager.h"
#include "support/ui/KitFixtures.h"
#include "ui/resources/Assets.h"
#include "ui/shell/kit/ExpressionCategories.h"

#include <set>

namespace harvex::test
{
namespace
{
    class ThemeTest : public KitTest
    {
    protected:
        HarvexManager manager{nullptr};
        // Refers into the manager's state, so manager has to be declared first. Assigning to it is
        // how a test changes the theme.
        juce::CachedValue<juce::String>& theme = manager.getState().displayState.backgroundColour;
    };

    TEST_F (ThemeTest, NamesAreMatchedExactlyAndEverythingElseIsDeepgrey)
    {
        const auto deepgrey = assets::getThemePicture ("deepgrey");
        // Stops the test when the fallback picture is missing, since the pointer comparisons below
        // would then prove nothing.
        ASSERT_TRUE (deepgrey);

        for (const auto* name : {"Blue", "", "DEEPGREY", "blue ", "sunset"})
        {
            EXPECT_EQ (assets::resolveThemeName (name), "deepgrey") << name;
            EXPECT_EQ (assets::getThemePicture (name).data, deepgrey.data) << name;
        }

        // Gathers data addresses, not names: two names sharing one picture would count once.
        std::set<const void*> pictures;
        for (const auto* name : assets::themeNames)
        {
            EXPECT_EQ (assets::resolveThemeName (name), name);
            const auto picture = assets::loadThemePicture (name);
            EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 2000, 1400)) << name;
            pictures.insert (assets::getThemePicture (name).data);
        }
        EXPECT_EQ (pictures.size(), 9u);
    }

    TEST_F (ThemeTest, TheBackgroundPublishesItsPictureAndFollowsTheState)
    {
        // Differs from "blue" only in its capital, so the background has to fall back to deepgrey.
        theme = "Blue";
        auto background = std::make_unique<BgImage> (manager);
        EXPECT_TRUE (background->isOpaque());
        EXPECT_TRUE (manager.themeImage == assets::loadThemePicture ("deepgrey"));
        EXPECT_TRUE (getCurrentThemeImage() == manager.themeImage);

        theme = "lava";
        EXPECT_TRUE (manager.themeImage == assets::loadThemePicture ("lava"));
        EXPECT_TRUE (getCurrentThemeImage() == manager.themeImage);

        // Switching back finds the decoded picture in the cache.
        const auto lava = manager.themeImage;
        // The lava variable holds on to its pixel data, so the equality below cannot come from a
        // new picture at a reused address.
        theme = "blue";
        theme = "lava";
        EXPECT_TRUE (manager.themeImage == lava);

        // Closing the editor leaves the popup menus no picture; the manager keeps its own.
        background.reset();
        EXPECT_FALSE (getCurrentThemeImage().isValid());
        EXPECT_TRUE (manager.themeImage == lava);
        // The state outlives the background, so no listener may stay behind on it.
        EXPECT_EQ (manager.getState().getNumPropertyListeners (manager.getState().displayState.tree.getType(),
                                                               "backgroundColour"),
                   0);
    }

    /** The picture drawn stretched over a view of that size, at that scale, in software. */
    juce::Image stretched (const juce::Image& picture, int width, int height, float scale)
    {
        // Rounded to whole pixels: 1000 x 700 at scale 1.5 gives 1500 x 1050. The software image
        // type keeps the platform's own renderer out of the comparison.
        juce::Image out (juce::Image::RGB, juce::roundToInt ((float) width * scale),
                         juce::roundToInt ((float) height * scale), true, juce::SoftwareImageType());
        juce::Graphics g (out);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.drawImage (picture, 0, 0, width, height, 0, 0, 2000, 1400);
        return out;
    }

    // Paints the component itself onto an image of the same type and size as stretched() makes, so
    // that only the drawing can differ.
    juce::Image painted (BgImage& background, float scale)
    {
        juce::Image out (juce::Image::RGB, juce::roundToInt ((float) background.getWidth() * scale),
                         juce::roundToInt ((float) background.getHeight() * scale), true, juce::SoftwareImageType());
        juce::Graphics g (out);
        g.addTransform (juce::AffineTransform::scale (scale));
        background.paintEntireComponent (g, true);
        return out;
    }

    // Images of different size never match. Otherwise every third pixel of every third row is
    // compared, which for 1000 x 700 means 334 x 234 samples.
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); y += 3)
            for (int x = 0; x < a.getWidth(); x += 3)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    // The whole picture stretched to the component, as its copy at the component's size in pixels:
    // one image at the component's bounds, the same pixels as the picture drawn stretched at scales
    // 1 and 2, the copy kept from paint to paint and drawn afresh for a new theme.
    TEST_F (ThemeTest, TheBackgroundDrawsTheWholePictureStretched)
    {
        BgImage background (manager);
        background.setBounds (0, 0, 1000, 700);
        const auto recording = recordPaint (background);
        // Has to be an assertion that ends the test, because the next lines index operation 0.
        ASSERT_EQ (recording.operations.size(), 1u);
        EXPECT_EQ (recording.operations[0].kind, RecordingContext::Operation::Kind::drawImage);
        EXPECT_EQ (recording.operations[0].bounds, juce::Rectangle<float> (0, 0, 1000, 700));

        for (const auto scale : {1.0f, 2.0f})
            EXPECT_TRUE (samePixels (painted (background, scale), stretched (manager.themeImage, 1000, 700, scale)))
                << scale;

        // The loop ended at scale 2, so this copy belongs to scale 2 and painting at 2 again has
        // no reason to replace it.
        const auto* copy = background.getScaledCopy().getPixelData();
        painted (background, 2.0f);
        EXPECT_EQ (background.getScaledCopy().getPixelData(), copy) << "kept";

        // Size and scale stay as they were, so a copy kept from the former theme would show up in
        // the pixel comparison.
        theme = "purple";
        EXPECT_TRUE (manager.themeImage == assets::loadThemePicture ("purple"));
        EXPECT_TRUE (samePixels (painted (background, 2.0f), stretched (manager.themeImage, 1000, 700, 2.0f)));

        // At other scales the picture itself is drawn.
        EXPECT_TRUE (samePixels (painted (background, 1.5f), stretched (manager.themeImage, 1000, 700, 1.5f)));
        EXPECT_FALSE (background.getScaledCopy().isValid());
    }

    TEST (ExpressionCategoriesTest, NamesGiveTheirModeIdsAndAnyOtherGrooves)
    {
        // The last two cases cover the fallback: a wrong capital and an empty name both give 10,
        // the id of "grooves".
        const std::pair<const char*, int> cases[] = {
            {"grooves", 10}, {"phrases", 11}, {"rhythms", 12}, {"bass", 13}, {"melody", 14}, {"Grooves", 10}, {"", 10},
        };

        for (const auto& [name, id] : cases)
            EXPECT_EQ (getExpressionCategoryId (name), id) << name;

        EXPECT_EQ (expressionCategoryIds.size(), 5u);
    }
} // namespace
} // namespace harvex::test
