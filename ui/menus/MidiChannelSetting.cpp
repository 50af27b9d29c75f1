/*
 * Adds two state watches to an int option row, which switch it on and off as recording and chord
 * editing change.
 */
#include "ui/menus/MidiChannelSetting.h"

namespace harvex
{

MidiChannelSetting::MidiChannelSetting (HarvexManager* m, harvex_settings_data::SettingComboBoxSimpleData<int>& list,
                                        juce::CachedValue<int>& value)
    : OptionSetting (m, list, value)
{
    auto& state = manager->getState();
    // Each callback captures this and rereads its flag when called; the handles are kept as
    // members of the row.
    recordingWatch = state.onChange (state.analyserState.isRecording,
                                     [this] { setEnabled (! manager->getState().analyserState.isRecording.get()); });
    editingWatch = state.onChange (state.displayState.isEditingChord,
                                   [this] { setEnabled (! manager->getState().displayState.isEditingChord.get()); });
}

} // namespace harvex
