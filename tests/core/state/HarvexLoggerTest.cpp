#include "core/state/HarvexLogger.h"

#include <gtest/gtest.h>

namespace
{
struct CapturingLogger : juce::Logger
{
    void logMessage (const juce::String& m) override { lines.add (m); }
    juce::StringArray lines;
};
} // namespace

TEST (HarvexLogger, SilencesDiagnosticLinesWhileCurrent)
{
    CapturingLogger capture;
    juce::Logger::setCurrentLogger (&capture);
    {
        harvex::HarvexLogger logger;
        EXPECT_EQ (juce::Logger::getCurrentLogger(), &logger);
        juce::Logger::writeToLog ("HarvexManager:: hidden");
    }
    EXPECT_TRUE (capture.lines.isEmpty());
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
}

TEST (HarvexLogger, DestroyingAnyLoggerLeavesNoneCurrent)
{
    auto first = std::make_unique<harvex::HarvexLogger>();
    harvex::HarvexLogger second;
    EXPECT_EQ (juce::Logger::getCurrentLogger(), &second);

    first.reset();
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
}
