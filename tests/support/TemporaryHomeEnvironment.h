#pragma once

#include "core/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace harvex::test
{

/** Every hub and settings manager opens the user's settings file, so no test may see the real
    home folder: the whole run gets a scratch one. */
class TemporaryHomeForAllTests : public testing::Environment
{
public:
    void SetUp() override { home = std::make_unique<TemporaryHome>(); }
    void TearDown() override { home.reset(); }

private:
    std::unique_ptr<TemporaryHome> home;
};

} // namespace harvex::test
