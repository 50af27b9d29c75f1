/*
 * Checks the comparison itself by altering a stored golden in memory and comparing it with the
 * file it came from. One change stays within the channel tolerance and must pass; a painted block,
 * a wrong size and a missing golden must fail.
 */
#include "support/ui/GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace harvex::test
{
namespace
{
    juce::Image loadGolden (const char* name)
    {
        return juce::ImageFileFormat::loadFrom (juce::File (HARVEX_SOURCE_DIR)
                                                    .getChildFile ("tests/ui/goldens")
                                                    .getChildFile (juce::String (name) + ".png"));
    }

    // Skips when the variable is set to anything at all, which is broader than the "1" that makes
    // compareWithGolden write.
    TEST (GoldenImageTest, SmallDifferencesPassAndARealChangeFails)
    {
        // Rewriting goldens would store these altered pictures.
        if (std::getenv ("HARVEX_UPDATE_GOLDENS") != nullptr)
            GTEST_SKIP() << "the goldens are being rewritten";

        const auto golden = loadGolden ("kit-toggles");
        ASSERT_TRUE (golden.isValid());

        // Every pixel a little off, within the channel tolerance.
        auto nudged = golden.createCopy();
        // Red rises by 3, half the tolerance of 6. The limit of 255 matters: 258 would wrap to 2
        // in a byte and turn a small nudge into a large difference.
        for (int y = 0; y < nudged.getHeight(); ++y)
            for (int x = 0; x < nudged.getWidth(); ++x)
            {
                const auto c = nudged.getPixelAt (x, y);
                nudged.setPixelAt (x, y,
                                   juce::Colour ((juce::uint8) juce::jmin (255, c.getRed() + 3), c.getGreen(),
                                                 c.getBlue(), c.getAlpha()));
            }
        // The artifact name of its own keeps the altered picture from overwriting kit-toggles.png
        // in the artifacts folder.
        const auto nudgedResult = compareWithGolden (nudged, "kit-toggles", 6, 0.002, "golden-check-nudged");
        EXPECT_TRUE (nudgedResult.matches) << nudgedResult.message;
        EXPECT_EQ (nudgedResult.differingPixels, 0);

        // A block painted over: too many pixels differ, and a difference picture is written.
        auto changed = golden.createCopy();
        {
            // The inner scope ends the graphics context before the pixels are read.
            juce::Graphics g (changed);
            g.setColour (juce::Colours::magenta);
            g.fillRect (10, 10, 20, 20);
        }
        const auto changedResult = compareWithGolden (changed, "kit-toggles", 6, 0.002, "golden-check-changed");
        EXPECT_FALSE (changedResult.matches);
        // The block is 20 x 20 = 400 pixels; asking for 300 leaves room for some that were already
        // close to magenta.
        EXPECT_GE (changedResult.differingPixels, 300);
        EXPECT_TRUE (getTestArtifactsFolder().getChildFile ("golden-check-changed-difference.png").existsAsFile());

        // A picture of another size never matches, nor one without a golden.
        EXPECT_FALSE (compareWithGolden (juce::Image (juce::Image::RGB, 5, 5, true), "kit-toggles", 6, 0.002,
                                         "golden-check-small")
                          .matches);
        // The picture is the untouched golden, so only the missing file can make this fail.
        EXPECT_FALSE (compareWithGolden (golden, "no-such-golden", 6, 0.002, "golden-check-missing").matches);
    }

    TEST (GoldenImageTest, ChannelDistanceIsTheLargestChannelDifference)
    {
        EXPECT_EQ (channelDistance (juce::Colour (0xff102030), juce::Colour (0xff102030)), 0);
        // Alpha differs by 0xff - 0xf0 = 15, red by 2, green by 10 and blue by 0, so alpha
        // decides.
        EXPECT_EQ (channelDistance (juce::Colour (0xff102030), juce::Colour (0xf0122a30)), 15);
    }
} // namespace
} // namespace harvex::test
