#pragma once

#include "core/settings/SettingsPaths.h"
#include "core/settings/SettingsTestSupport.h"
#include "settings-app/ManagerImpl.h"

#include <gtest/gtest.h>

namespace harvex::test
{

/** A home of its own with the program's look installed as the default, as the main window does. */
class SettingsAppTest : public testing::Test
{
protected:
    void SetUp() override { juce::LookAndFeel::setDefaultLookAndFeel (&look.get()); }

    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    /** Writes settings as the plug-in leaves them in the shared file. */
    void writeSettings (std::initializer_list<std::pair<const char*, const char*>> values)
    {
        juce::String xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";

        for (const auto& [key, value] : values)
            xml << "  <VALUE name=\"" << key << "\" val=\"" << value << "\"/>\n";

        home.writeSettingsFile (xml + "</PROPERTIES>\n");
    }

    void installManual (bool present)
    {
        const auto manual = harvex_settings_data::getManualFile();

        if (present)
            ASSERT_TRUE (manual.getParentDirectory().createDirectory().wasOk() && manual.replaceWithText ("%PDF"));
        else
            manual.deleteFile();
    }

    TemporaryHome home;
    juce::SharedResourcePointer<HarvexCoreLookAndFeel> look;
};

} // namespace harvex::test
