#include "support/HangWatchdog.h"
#include "support/TemporaryHomeEnvironment.h"

#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    testing::AddGlobalTestEnvironment (new harvex::test::TemporaryHomeForAllTests);
    harvex::test::installHangWatchdog();
    return RUN_ALL_TESTS();
}
