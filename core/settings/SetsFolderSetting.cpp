/*
 * Opens the settings file afresh on every call and keeps nothing in between, so a changed path
 * takes effect at the next call.
 */
#include "core/settings/SetsFolderSetting.h"

#include "core/settings/SettingsPaths.h"
#include "core/settings/SettingsSchema.h"

namespace harvex
{

juce::File getSetsFolderFromSettings()
{
    using namespace harvex_settings_data;

    const auto settingsFile = getSettingsFile();

    if (settingsFile.existsAsFile())
    {
        auto options = getSettingsFileOptions();
        // This short-lived object is only for reading; the option keeps it from writing the file
        // back.
        options.doNotSave = true;
        const juce::PropertiesFile settings (settingsFile, options);
        const auto path = settings.getValue ("setsFolderPath");

        if (path.isNotEmpty() && SettingsSchema::acceptsStoredText ("setsFolderPath", path))
            return juce::File (path);
    }

    return getDefaultSetsFolder();
}

} // namespace harvex
