#pragma once

#include "ui/menus/OptionSetting.h"

namespace harvex
{

/** The MIDI channel row: an option row that greys out while a detection recording or a chord edit
    runs; whichever of the two changed last decides. */
class MidiChannelSetting : public OptionSetting
{
public:
    MidiChannelSetting (HarvexManager*, harvex_settings_data::SettingComboBoxSimpleData<int>& choices,
                        juce::CachedValue<int>& property);

private:
    SubscriptionHandle recordingWatch, editingWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiChannelSetting)
};

} // namespace harvex
