/*
 * Compares pictures pixel by pixel with stored PNGs and leaves evidence in the artifacts folder.
 * compareWithGolden saves the picture first, then either rewrites the golden or loads it, checks
 * the size and counts the pixels that are off. channelDistance is the measure for both this count
 * and largestDifference. Failures come back in the result with a message, not as test assertions.
 */
#include "support/ui/GoldenImage.h"

#include <cstdlib>

namespace harvex::test
{

juce::File getTestArtifactsFolder()
{
    const juce::File folder (HARVEX_TEST_ARTIFACTS_DIR);
    folder.createDirectory();
    return folder;
}

juce::File writeScreenshot (const juce::Image& picture, const juce::String& name)
{
    const auto file = getTestArtifactsFolder().getChildFile (name + ".png");
    // A FileOutputStream on an existing file appends, so the old picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, out))
        return {};

    return file;
}

int channelDistance (juce::Colour a, juce::Colour b)
{
    // The largest difference, not the sum: channels off by 2 and 10 give 10. Alpha counts like the
    // colours.
    return juce::jmax (
        std::abs ((int) a.getAlpha() - (int) b.getAlpha()), std::abs ((int) a.getRed() - (int) b.getRed()),
        std::abs ((int) a.getGreen() - (int) b.getGreen()), std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int worst = 0;
    // Where b is smaller than a, JUCE reads transparent black for its missing pixels, and that
    // enters the result.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            worst = juce::jmax (worst, channelDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)));
    return worst;
}

GoldenComparison compareWithGolden (const juce::Image& picture, const juce::String& name, int channelTolerance,
                                    double maxDifferingFraction, const juce::String& artifactName)
{
    GoldenComparison result;
    const auto artifact = artifactName.isNotEmpty() ? artifactName : name;
    // Written before any return, so a missing golden or a wrong size still leaves the picture to
    // look at.
    writeScreenshot (picture, artifact);

    const auto golden = juce::File (HARVEX_SOURCE_DIR).getChildFile ("tests/ui/goldens").getChildFile (name + ".png");

    // Only the exact value "1" rewrites; with any other value the comparison runs as usual.
    if (const auto* update = std::getenv ("HARVEX_UPDATE_GOLDENS"); update != nullptr && juce::String (update) == "1")
    {
        golden.getParentDirectory().createDirectory();
        golden.deleteFile();
        juce::FileOutputStream out (golden);
        result.matches = out.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, out);
        result.message = "wrote " + golden.getFullPathName();
        return result;
    }

    const auto expected = juce::ImageFileFormat::loadFrom (golden);

    if (! expected.isValid())
    {
        result.message = "no golden picture " + golden.getFullPathName() + " (HARVEX_UPDATE_GOLDENS=1 makes it)";
        return result;
    }

    if (expected.getBounds() != picture.getBounds())
    {
        result.message = "the golden is " + juce::String (expected.getWidth()) + " x " +
                         juce::String (expected.getHeight()) + ", the picture " + juce::String (picture.getWidth()) +
                         " x " + juce::String (picture.getHeight());
        return result;
    }

    // Starts out black; the pixels beyond the tolerance turn red.
    juce::Image difference (juce::Image::RGB, picture.getWidth(), picture.getHeight(), true);
    int worst = 0;

    for (int y = 0; y < picture.getHeight(); ++y)
    {
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto d = channelDistance (picture.getPixelAt (x, y), expected.getPixelAt (x, y));
            // Takes in differences within the tolerance too, so the message shows how close a
            // passing picture came.
            worst = juce::jmax (worst, d);

            if (d > channelTolerance)
            {
                ++result.differingPixels;
                difference.setPixelAt (x, y, juce::Colours::red);
            }
        }
    }

    // The cast rounds down: 30 x 30 pixels at 0.002 give 1.8, so 1 may differ, and a 20 x 20
    // picture (0.8) may have none.
    const auto allowed = (int) (maxDifferingFraction * picture.getWidth() * picture.getHeight());
    result.matches = result.differingPixels <= allowed;
    result.message = juce::String (result.differingPixels) + " pixels differ by more than " +
                     juce::String (channelTolerance) + " (at most " + juce::String (allowed) +
                     " may), the largest difference is " + juce::String (worst);

    if (! result.matches)
        writeScreenshot (difference, artifact + "-difference");

    return result;
}

} // namespace harvex::test
