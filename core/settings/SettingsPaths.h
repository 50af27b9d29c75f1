#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace harvex_settings_data
{

/** The global settings file that every plug-in instance and the settings program share:
    the user's application-data folder / "Quindle Works/Harvex2" / "Harvex2.settings". */
juce::File getSettingsFile();

/** The file options of the settings file (XML, exact key names, saved 3000 ms after the last change). */
juce::PropertiesFile::Options getSettingsFileOptions();

/** The default folder of the preview instrument's samples, under the user's documents folder. */
juce::File getDefaultSoundsFolder();

/** The default folder of the user's chord-set files, under the user's documents folder. */
juce::File getDefaultSetsFolder();

/** The installed user guide, under the user's documents folder; its presence tells the settings
    program that the plug-ins are installed. */
juce::File getManualFile();

} // namespace harvex_settings_data
