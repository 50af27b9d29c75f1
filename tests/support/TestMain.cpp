#include "support/HangWatchdog.h"
#include "support/TemporaryHomeEnvironment.h"

#include <juce_events/juce_events.h>

#include <iostream>

#if JUCE_LOG_ASSERTIONS
namespace
{
/** In a build that logs JUCE's assertions, the run fails when one fires during a test, and says
    in which. Each test starts with this logger again: some put their own in its place. */
struct AssertionLog : juce::Logger, testing::EmptyTestEventListener
{
    void logMessage (const juce::String& message) override
    {
        std::cerr << message << std::endl;
        if (message.startsWith ("JUCE Assertion failure"))
        {
            const juce::ScopedLock sl (lock);
            fired.add (current + ": " + message);
        }
    }

    void OnTestStart (const testing::TestInfo& test) override
    {
        const juce::ScopedLock sl (lock);
        current = juce::String (test.test_suite_name()) + "." + test.name();
        juce::Logger::setCurrentLogger (this);
    }

    void OnTestProgramEnd (const testing::UnitTest&) override
    {
        juce::Logger::setCurrentLogger (nullptr);
        for (const auto& line : fired)
            std::cerr << "!! " << line << std::endl;
    }

    juce::CriticalSection lock;
    juce::String current;
    juce::StringArray fired;
};
} // namespace
#endif

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    testing::AddGlobalTestEnvironment (new harvex::test::TemporaryHomeForAllTests);
    harvex::test::installHangWatchdog();
#if JUCE_LOG_ASSERTIONS
    auto* assertions = new AssertionLog();
    testing::UnitTest::GetInstance()->listeners().Append (assertions);
    const auto result = RUN_ALL_TESTS();
    return assertions->fired.isEmpty() ? result : 1;
#else
    return RUN_ALL_TESTS();
#endif
}
