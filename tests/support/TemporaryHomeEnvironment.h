#pragma once

#include "core/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace harvex::test
{

/** Every hub and settings manager opens the user's settings file, so no test may see the real
    home folder: the whole run gets a scratch one. It gets a temporary folder of its own inside it
    too: CTest runs tests side by side, and the plug-in's files in the shared temporary folder (a
    drag-out's MIDI file) would otherwise be written over by another test's while one reads them. */
class TemporaryHomeForAllTests : public testing::Environment
{
public:
    void SetUp() override
    {
        home = std::make_unique<TemporaryHome>();
        const auto folder = home->folder.getChildFile ("tmp");
        folder.createDirectory();
        temp = std::make_unique<ScopedEnvironmentVariable> ("TMPDIR", folder.getFullPathName());
    }

    void TearDown() override
    {
        temp.reset();
        home.reset();
    }

private:
    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<ScopedEnvironmentVariable> temp;
};

} // namespace harvex::test
