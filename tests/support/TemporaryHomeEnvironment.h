#pragma once

#include "core/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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
        if (const char* old = std::getenv ("TMPDIR"))
            oldTemp = std::make_unique<std::string> (old);
        const auto temp = home->folder.getChildFile ("tmp");
        temp.createDirectory();
        ::setenv ("TMPDIR", temp.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        if (oldTemp != nullptr)
            ::setenv ("TMPDIR", oldTemp->c_str(), 1);
        else
            ::unsetenv ("TMPDIR");
        home.reset();
    }

private:
    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<std::string> oldTemp;
};

} // namespace harvex::test
