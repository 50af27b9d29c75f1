#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace harvex_settings_data
{

/**
    Reads and writes the settings file in the XML form of juce::PropertiesFile: a root
    "PROPERTIES" with one "VALUE" per key, holding the text in "val", or a value that is itself
    an XML element as that element. juce::PropertiesFile would parse the file (and, when saving,
    every value) with juce::XmlDocument, which outside bytes can crash or hang; these go through
    the hardened reader instead and write byte for byte what juce::PropertiesFile writes.
*/

/** The largest settings file read. Real ones hold a few kilobytes; a larger file is not read at all,
    so that a damaged or hostile one cannot stall the start of every instance. */
constexpr juce::int64 maxSettingsFileBytes = 1024 * 1024;

/** Adds the file's values to the set. A missing file reads as empty; false (with the reason) when
    the file is there but is not a settings file (or is larger than maxSettingsFileBytes), and then
    the set is left as it was. A key given twice keeps its first place and its last value. */
bool readSettingsFile (const juce::File& file, juce::PropertySet& into, juce::String& error);

/** The same for the file's bytes. */
bool readSettingsText (const void* data, size_t size, juce::PropertySet& into, juce::String& error);

/** Puts the values into a set whose keys compare exactly (as the settings' do), in linear time: a
    key already there takes the new value in its place, a new key is appended. Adding them one by
    one with juce::StringPairArray::set would search every key on each call. */
void mergeValues (juce::StringPairArray& into, const juce::StringArray& keys, const juce::StringArray& values);

/** Replaces the file with these values in their order, through a temporary file; creates the
    folder when it is missing. False when the file could not be written. */
bool writeSettingsFile (const juce::File& file, const juce::StringPairArray& values);

} // namespace harvex_settings_data
