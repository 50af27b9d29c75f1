#include "ui/menus/MidiChannelSetting.h"

namespace harvex
{

MidiChannelSetting::MidiChannelSetting (HarvexManager* m, harvex_settings_data::SettingComboBoxSimpleData<int>& list,
                                        juce::CachedValue<int>& value)
    : OptionSetting (m, list, value)
{
    auto& state = manager->getState();
    recordingHandle =
        state.addPropertyCallback (state.analyserState.isRecording,
                                   [this] { setEnabled (! manager->getState().analyserState.isRecording.get()); });
    editingHandle =
        state.addPropertyCallback (state.displayState.isEditingChord,
                                   [this] { setEnabled (! manager->getState().displayState.isEditingChord.get()); });
}

MidiChannelSetting::~MidiChannelSetting()
{
    auto& state = manager->getState();
    state.removePropertyCallback (state.analyserState.isRecording, recordingHandle);
    state.removePropertyCallback (state.displayState.isEditingChord, editingHandle);
}

} // namespace harvex
