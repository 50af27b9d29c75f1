/*
 * Builds the list of preview sounds from a JSON catalogue and from what is on disk. Both
 * loadSounds overloads end in loadCatalogue, which resets the list to OFF, reads the sounds folder
 * from the manager, keeps the entries whose probe file exists and then lists them group by group.
 * The constructor leaves the list empty, so loadSounds has to run before the row has choices, and
 * again after the sounds folder changes.
 */
#include "core/settings/SettingsComboBoxPlaybackSoundIdData.h"

#include "core/settings/SoundCatalogue.h"
#include "data/FolderPaths.h"

#include <algorithm>

namespace harvex_settings_data
{

namespace
{
    struct SoundEntry
    {
        int priority = 0;
        int id = 0;
        juce::String name;
    };

    // A group that is not named here gets no menu section, even if its sounds are installed.
    const char* const groupOrder[] = {"Piano", "Synth", "Guitar", "Hybrid", "Orchestra", "Bass"};
} // namespace

SettingsComboBoxPlaybackSoundIdData::SettingsComboBoxPlaybackSoundIdData (juce::String rowLabel,
                                                                          SettingData<int>* soundIdSetting,
                                                                          SettingData<juce::String>* soundsFolder)
    : SettingComboBoxSimpleData<int> (std::move (rowLabel), soundIdSetting, {}, std::vector<juce::String>{})
    , soundsFolderSetting (soundsFolder)
{
    jassert (soundsFolderSetting != nullptr);
}

SettingsComboBoxPlaybackSoundIdData::~SettingsComboBoxPlaybackSoundIdData() = default;

void SettingsComboBoxPlaybackSoundIdData::loadSounds (ISettingsManager& manager)
{
    loadCatalogue (manager, getSoundCatalogue());
}

void SettingsComboBoxPlaybackSoundIdData::loadSounds (ISettingsManager& manager, const juce::String& catalogueJson)
{
    loadCatalogue (manager, juce::JSON::parse (catalogueJson));
}

void SettingsComboBoxPlaybackSoundIdData::loadCatalogue (ISettingsManager& manager, const juce::var& catalogue)
{
    // The three are rebuilt together, since a menu id leads back to a position in values and
    // labels. OFF goes in before the checks, so an early return still leaves one choice.
    values.clear();
    labels.clear();
    menu.clear();

    values.push_back (offId);
    labels.push_back ("OFF");
    menu.addItem (1, "OFF", true, false);

    if (! catalogue.isArray())
    {
        juce::Logger::writeToLog ("Settings: the sound catalogue is not a list; only OFF is offered");
        return;
    }

    const auto folderText = manager.getString (soundsFolderSetting->getKey());

    // Tested as text first, because juce::File expects a full path and asserts on a relative one
    // in debug builds.
    if (! juce::File::isAbsolutePath (folderText))
    {
        juce::Logger::writeToLog ("Settings: the sounds folder \"" + folderText + "\" is not a full path");
        return;
    }

    const juce::File soundsFolder (folderText);

    if (! soundsFolder.isDirectory())
        return;

    std::map<juce::String, std::vector<SoundEntry>> groups;

    for (const auto& entry : *catalogue.getArray())
    {
        const juce::String group = entry["group"];

        if (group == "DISABLED")
            continue;

        const juce::String folder = entry["folder"];
        // With folder "Grand", filename "Soft_" and extension ".wav", the probe is
        // Grand/Soft_C3.wav. This one note stands for the whole sound; its other samples are not
        // checked.
        const auto probe = harvex::FolderPaths::childOf (
            harvex::FolderPaths::childOf (soundsFolder, folder),
            entry["filename"].toString() + getProbeNoteName() + entry["extension"].toString());

        // The catalogue is ours, but a name that climbs out of the sounds folder is never followed.
        if (folder.isEmpty() || ! harvex::FolderPaths::isInside (probe, soundsFolder) || ! probe.existsAsFile())
            continue;

        groups[group].push_back ({(int) entry["priority"], (int) entry["id"], entry["name"].toString()});
    }

    for (const auto* group : groupOrder)
    {
        auto found = groups.find (group);

        if (found == groups.end() || found->second.empty())
            continue;

        auto& entries = found->second;
        // Higher priority comes first, then the name; entries equal in both keep their catalogue
        // order. C with priority 1, B with 5 and A with 5 come out as A, B, C.
        std::stable_sort (entries.begin(), entries.end(),
                          [] (const SoundEntry& a, const SoundEntry& b)
                          {
                              if (a.priority != b.priority)
                                  return a.priority > b.priority;

                              return a.name.compare (b.name) < 0;
                          });

        menu.addSectionHeader (group);

        for (const auto& e : entries)
        {
            values.push_back (e.id);
            labels.push_back (e.name);
            // The size after the push is the new position plus 1: the first sound after OFF sits
            // at position 1 and gets id 2.
            menu.addItem ((int) values.size(), e.name, true, false);
        }
    }
}

} // namespace harvex_settings_data
