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
        juce::CachedValue<juce::String>& theme = manager.getState().displayState.backgroundColour;
    };

    TEST_F (ThemeTest, NamesAreMatchedExactlyAndEverythingElseIsDeepgrey)
    {
        const auto deepgrey = assets::getThemePicture ("deepgrey");
        ASSERT_TRUE (deepgrey);

        for (const auto* name : {"Blue", "", "DEEPGREY", "blue ", "sunset"})
        {
            EXPECT_EQ (assets::resolveThemeName (name), "deepgrey") << name;
            EXPECT_EQ (assets::getThemePicture (name).data, deepgrey.data) << name;
        }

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
        theme = "blue";
        theme = "lava";
        EXPECT_TRUE (manager.themeImage == lava);

        // Closing the editor leaves the popup menus no picture; the manager keeps its own.
        background.reset();
        EXPECT_FALSE (getCurrentThemeImage().isValid());
        EXPECT_TRUE (manager.themeImage == lava);
        EXPECT_EQ (manager.getState().getNumPropertyListeners (manager.getState().displayState.tree.getType(),
                                                               "backgroundColour"),
                   0);
    }

    TEST_F (ThemeTest, TheBackgroundDrawsTheWholePictureStretched)
    {
        BgImage background (manager);
        background.setBounds (0, 0, 1000, 700);
        const auto recording = recordPaint (background);
        ASSERT_EQ (recording.operations.size(), 1u);
        EXPECT_EQ (recording.operations[0].kind, RecordingContext::Operation::Kind::drawImage);
        EXPECT_EQ (recording.operations[0].bounds, juce::Rectangle<float> (0, 0, 1000, 700));

        // The whole picture, stretched to the component.
        theme = "purple";
        EXPECT_TRUE (manager.themeImage == assets::loadThemePicture ("purple"));
        const auto again = recordPaint (background);
        ASSERT_EQ (again.operations.size(), 1u);
        EXPECT_FLOAT_EQ (again.operations[0].transform.mat00, 0.5f);
        EXPECT_FLOAT_EQ (again.operations[0].transform.mat11, 0.5f);
    }

    TEST (ExpressionCategoriesTest, NamesGiveTheirModeIdsAndAnyOtherGrooves)
    {
        const std::pair<const char*, int> cases[] = {
            {"grooves", 10}, {"phrases", 11}, {"rhythms", 12}, {"bass", 13}, {"melody", 14}, {"Grooves", 10}, {"", 10},
        };

        for (const auto& [name, id] : cases)
            EXPECT_EQ (getExpressionCategoryId (name), id) << name;

        EXPECT_EQ (expressionCategoryIds.size(), 5u);
    }
} // namespace
} // namespace harvex::test
