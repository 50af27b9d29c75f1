#include "core/settings/SettingsTestSupport.h"
#include "settings-app/HarvexCoreLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Every manager opens the user's settings file, so no test may see the real home folder.
class TemporaryHomeForAllTests : public testing::Environment
{
public:
    void SetUp() override { home = std::make_unique<harvex::test::TemporaryHome>(); }
    void TearDown() override { home.reset(); }

private:
    std::unique_ptr<harvex::test::TemporaryHome> home;
};
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    testing::AddGlobalTestEnvironment (new TemporaryHomeForAllTests);
    return RUN_ALL_TESTS();
}
