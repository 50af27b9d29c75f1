#include "core/settings/SettingsPaths.h"

namespace harvex_settings_data
{

namespace
{
    const char* const applicationName = "Harvex2";
    const char* const folderName = "Quindle Works/Harvex2";

    // The common documents folder is /opt on Linux, which users cannot write, so the content
    // folders live under the user's own documents folder.
    juce::File getContentFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (folderName);
    }
} // namespace

juce::PropertiesFile::Options getSettingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
    options.folderName = folderName;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File getSettingsFile()
{
#if JUCE_LINUX || JUCE_BSD
    // JUCE would put a named folder straight under the home folder; ours belongs in ~/.config.
    const auto options = getSettingsFileOptions();
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (options.folderName)
        .getChildFile (options.applicationName + options.filenameSuffix);
#else
    return getSettingsFileOptions().getDefaultFile();
#endif
}

juce::File getDefaultSoundsFolder()
{
    return getContentFolder().getChildFile ("Sounds");
}

juce::File getDefaultSetsFolder()
{
    return getContentFolder().getChildFile ("Sets");
}

juce::File getManualFile()
{
    return getContentFolder().getChildFile ("Documents").getChildFile ("QuindleWorks_Harvex2_Manual.pdf");
}

} // namespace harvex_settings_data
