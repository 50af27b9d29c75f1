#pragma once

#include "core/settings/SettingComboBoxSimpleData.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex_settings_data
{

/**
    The preview-sound row: "OFF" and then every sound of the compiled-in catalogue whose samples
    are installed in the sounds folder, grouped by instrument family. The menu mirrors the list
    with a heading per group; a menu item's id is its list position plus 1.
*/
class SettingsComboBoxPlaybackSoundIdData : public SettingComboBoxSimpleData<int>
{
public:
    SettingsComboBoxPlaybackSoundIdData (juce::String rowLabel, SettingData<int>* soundIdSetting,
                                         SettingData<juce::String>* soundsFolder);

    ~SettingsComboBoxPlaybackSoundIdData();

    /** Rebuilds labels, values and menu from the catalogue and the current sounds folder. */
    void loadSounds (ISettingsManager& manager);

    /** As above, from the given catalogue text. */
    void loadSounds (ISettingsManager& manager, const juce::String& catalogueJson);

    /** The name of the sampled note whose file marks a sound as installed. */
    static juce::String getProbeNoteName() { return "C3"; }

    //==============================================================================
    const int offId = 9999;
    SettingData<juce::String>* soundsFolderSetting;
    juce::PopupMenu menu;

private:
    void loadCatalogue (ISettingsManager& manager, const juce::var& catalogue);
};

} // namespace harvex_settings_data
