#pragma once

#include <juce_graphics/juce_graphics.h>

namespace harvex::test
{

/** The folder screenshots go to (build/test-artifacts), created on first use. */
juce::File getTestArtifactsFolder();

/** Writes a picture as PNG into the artifacts folder; returns the file, or none when it failed. */
juce::File writeScreenshot (const juce::Image& picture, const juce::String& name);

/** The result of comparing a picture with its golden. */
struct GoldenComparison
{
    bool matches = false;
    juce::String message;
    int differingPixels = 0;
};

/**
    Compares a picture with tests/ui/goldens/<name>.png: a pixel differs when one of its channels is
    off by more than channelTolerance; the picture matches when at most maxDifferingFraction of its
    pixels differ. The picture is always written to the artifacts folder, and on a mismatch a
    difference picture beside it (under artifactName when one is given). With HARVEX_UPDATE_GOLDENS=1
    in the environment the golden is (re)written instead and the comparison passes.
*/
GoldenComparison compareWithGolden (const juce::Image& picture, const juce::String& name, int channelTolerance = 6,
                                    double maxDifferingFraction = 0.002, const juce::String& artifactName = {});

/** The largest difference of any channel between two colours. */
int channelDistance (juce::Colour a, juce::Colour b);

/** The largest channelDistance between two pictures' pixels at the same place (over a's size). */
int largestDifference (const juce::Image& a, const juce::Image& b);

} // namespace harvex::test
