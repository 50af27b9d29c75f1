#pragma once

#include "core/settings/SettingsManager.h"
#include "core/settings/SettingsPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace harvex::test
{

/** Sets an environment variable for its lifetime, and puts back what it was before (or unsets it). */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const juce::String& value) : name (variableName)
    {
        if (const char* v = std::getenv (name))
        {
            wasSet = true;
            old = v;
        }
        ::setenv (name, value.toRawUTF8(), 1);
    }

    ~ScopedEnvironmentVariable()
    {
        if (wasSet)
            ::setenv (name, old.c_str(), 1);
        else
            ::unsetenv (name);
    }

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
    const char* name;
    bool wasSet = false;
    std::string old;
};

/** Points HOME and XDG_CONFIG_HOME at a fresh temporary folder for the test's lifetime. */
class TemporaryHome
{
public:
    TemporaryHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("harvex-home-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
        home = std::make_unique<ScopedEnvironmentVariable> ("HOME", folder.getFullPathName());
        configHome = std::make_unique<ScopedEnvironmentVariable> (
            "XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName());
    }

    ~TemporaryHome()
    {
        configHome.reset();
        home.reset();
        folder.deleteRecursively();
    }

    juce::File getSettingsFile() const
    {
        return folder.getChildFile (".config/Quindle Works/Harvex2/Harvex2.settings");
    }

    /** Writes the settings file by hand, as another program (or a user's editor) would. */
    void writeSettingsFile (const juce::String& text) const
    {
        getSettingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (getSettingsFile().replaceWithText (text));
    }

    const juce::File folder;

private:
    std::unique_ptr<ScopedEnvironmentVariable> home, configHome;
};

/** Collects the log lines written while it is installed. */
struct CapturedLog : juce::Logger
{
    CapturedLog()
        : previous (juce::Logger::getCurrentLogger())
    {
        juce::Logger::setCurrentLogger (this);
    }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (previous); }

    void logMessage (const juce::String& m) override { lines.add (m); }

    bool contains (const juce::String& fragment) const
    {
        for (const auto& line : lines)
            if (line.contains (fragment))
                return true;

        return false;
    }

    juce::Logger* previous;
    juce::StringArray lines;
};

/** The stored "val" texts of the settings file, by key. */
inline juce::StringPairArray readStoredValues (const juce::File& file)
{
    juce::StringPairArray values (false);

    if (auto xml = juce::parseXMLIfTagMatches (file, "PROPERTIES"))
        for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
            values.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));

    return values;
}

/** Runs the message loop so that the save timer can fire. */
inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

} // namespace harvex::test
