/*
 * Renders the performance blocks of the side menu from hub state and checks the resulting
 * pictures. The tests write the state first, build a block on the shared hub, and let the fixture
 * lay it on a ground component and take a snapshot. Bright pixels are then counted in the areas
 * where text has to appear. Those areas are in picture coordinates, ten pixels right of and below
 * the block's own. The arpeggio block is also compared with a golden picture and with itself while
 * recording.
 */
#include "ui/menus/Arpeggio.h"
#include "ui/menus/BindController.h"
#include "ui/menus/ExpressionModes.h"
#include "ui/menus/Expressions.h"
#include "ui/menus/Humanize.h"
#include "ui/menus/ScaleLock.h"
#include "ui/menus/Strumming.h"
#include "ui/menus/VoicingLock.h"

#include "MenusFixtures.h"

namespace harvex::test
{
namespace
{
    // Counts pixels whose brightness is above 0.6, which in JUCE means that the largest of red,
    // green and blue exceeds 153 of 255. The right and bottom edges are exclusive: {10, 10, 120,
    // 21} covers rows 10 to 30.
    int brightPixels (const juce::Image& shot, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += shot.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
        return count;
    }

    class DisplayPerformanceBlocks : public BrowserViewFixture<DisplayTest>
    {
    protected:
        /** A block at its side-menu size on the side menu's ground, 10 pixels in. */
        juce::Image shoot (juce::Component& block, int height, const juce::String& name)
        {
            KitGround ground;
            ground.addAndMakeVisible (block);
            block.setBounds (10, 10, 260, height);
            // A margin of ten pixels on every side turns a block of 260 by 55 into a picture of
            // 280 by 75.
            showOnDesktop (ground, 280, height + 20);
            const auto shot = snapshot (ground);
            writeScreenshot (shot, name);
            ground.removeFromDesktop();
            // The caller owns the block, so it is detached before the local ground goes away and
            // can be shot again, as the arpeggio test does.
            ground.removeChildComponent (&block);
            return shot;
        }
    };

    TEST_F (DisplayPerformanceBlocks, EachBlockOnTheSideMenusGround)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        hub.setSelectedScale (getScaleByName ("C Major scale"));
        state.voicingState.isVoicingPreviewOn = true;
        state.voicingState.voicingProfileId = 8;
        state.humanizeState.humanizeProfileId = 14040;
        state.triggerState.scaleLockMode = 3;

        {
            VoicingLock block (hub);
            const auto shot = shoot (block, 55, "performance-block-voice-grouping");
            EXPECT_GT (brightPixels (shot, {10, 10, 120, 21}), 20) << "the toggle's text";
            EXPECT_GT (brightPixels (shot, {15, 35, 250, 26}), 20) << "the chosen profile";
        }
        {
            ScaleLock block (hub);
            const auto shot = shoot (block, 85, "performance-block-keys-lock");
            EXPECT_GT (brightPixels (shot, {15, 65, 250, 26}), 20) << "the chord-mute selector";
        }
        {
            Strumming off (hub);
            shoot (off, 20, "performance-block-strumming-off");
            state.strumState.isStrumOn = true;
            Strumming on (hub);
            const auto shot = shoot (on, 85, "performance-block-strumming");
            EXPECT_GT (brightPixels (shot, {15, 65, 250, 26}), 20) << "the direction selector";
            // Strumming goes off again so that the blocks built later in this test do not see it.
            state.strumState.isStrumOn = false;
        }
        {
            Humanize block (hub);
            shoot (block, 55, "performance-block-humanize");
        }
        {
            state.expressionState.isExpressionOn = true;
            state.expressionState.expressionSetUuid = getFirstExpressionSetOfCategory (expressionModes::bass);
            Expressions block (hub);
            const auto shot = shoot (block, 195, "performance-block-expressions");
            // Without the ten-pixel offset this is (5, 165, 250, 26) inside the block, the bounds
            // ExpressionsBlockTest expects of the play mode selector.
            EXPECT_GT (brightPixels (shot, {15, 175, 250, 26}), 20) << "the play mode selector";
            state.expressionState.isExpressionOn = false;
        }
        {
            hub.setDetectedItems (chords (3));
            BindController block (hub);
            shoot (block, 44, "performance-block-binding");
            hub.getProgressionModel().addParallelHarmonyToNewTabs (chords (20), true);
            state.progressionState.isPadOpen = true;
            // The block was built before the tabs were added and the pads opened, so its targets
            // are refreshed by hand before the second picture.
            block.refreshTargets();
            const auto shot = shoot (block, 44, "performance-block-binding-pads");
            EXPECT_GT (brightPixels (shot, {10, 34, 260, 20}), 20) << "the seven pattern toggles";
        }
    }

    // The arpeggio block while on: frame, band, toggle, the three switches and four selectors.
    TEST_F (DisplayPerformanceBlocks, ArpeggioOnMatchesItsGolden)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        state.arpState.isArpOn = true;
        state.arpState.arpLatchOn = true;
        state.arpState.arpTimingId = 13;
        Arpeggio block (hub);
        const auto shot = shoot (block, 165, "performance-block-arpeggio");
        expectGoldenPicture (shot, "performance-block-arpeggio");

        state.analyserState.isRecording = true;
        const auto disabled = shoot (block, 165, "performance-block-arpeggio-recording");
        // The area leaves out the top 45 rows of the block. The halving is an integer division:
        // 401 bright pixels before would allow at most 199 while recording.
        EXPECT_LT (brightPixels (disabled, {15, 55, 250, 116}), brightPixels (shot, {15, 55, 250, 116}) / 2)
            << "recording dims the selectors";
    }
} // namespace
} // namespace harvex::test
