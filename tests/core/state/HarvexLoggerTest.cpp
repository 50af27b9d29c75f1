/*
 * Checks that acquiring the logger makes it JUCE's current one, that it keeps lines from the
 * logger set before, and that holders share a single instance until the last lets go.
 */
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
        const auto logger = harvex::HarvexLogger::acquire();
        EXPECT_EQ (juce::Logger::getCurrentLogger(), logger.get());
        juce::Logger::writeToLog ("HarvexManager:: hidden");
    }
    // The line did not reach the logger set earlier. After the release the current logger is null:
    // the earlier one is not put back, so JUCE keeps no pointer to the local capture.
    EXPECT_TRUE (capture.lines.isEmpty());
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
}

// Two instances share one logger: closing the first leaves the second's current and alive, and
// only the last to close takes it down.
TEST (HarvexLogger, OneLoggerServesEveryInstanceUntilTheLastLetsGo)
{
    auto first = harvex::HarvexLogger::acquire();
    auto second = harvex::HarvexLogger::acquire();
    EXPECT_EQ (first, second);

    const std::weak_ptr<harvex::HarvexLogger> watched = second;
    first.reset();
    EXPECT_FALSE (watched.expired());
    EXPECT_EQ (juce::Logger::getCurrentLogger(), second.get());
    juce::Logger::writeToLog ("Transformer:: still served");

    second.reset();
    EXPECT_TRUE (watched.expired());
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
}
