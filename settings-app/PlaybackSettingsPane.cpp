#include "settings-app/PlaybackSettingsPane.h"

#include "settings-app/ManagerImpl.h"
#include "settings-app/SettingComboBoxSimpleAdapter.h"
#include "settings-app/SettingsComboBoxPlaybackSoundIdAdapter.h"

PlaybackSettingsPane::PlaybackSettingsPane (ManagerImpl& m)
    : SettingsPane (m)
{
    auto& schema = manager.getSchema();
    auto simple = [] (harvex_settings_data::ISettingComboBoxData& data)
    { return std::make_unique<SettingComboBoxSimpleAdapter> (data); };

    addComboRow (simple (schema.chordDuration));
    addComboRow (simple (schema.dawSync));
    addComboRow (simple (schema.playQuantizeTo));
    addComboRow (simple (schema.playChordsOnChange));
    addComboRow (simple (schema.midiChannel));
    // The sounds installed in the folder stored now; a later change of folder does not rebuild them.
    schema.playbackSound.loadSounds (manager);
    addComboRow (std::make_unique<SettingsComboBoxPlaybackSoundIdAdapter> (schema.playbackSound));
    addComboRow (simple (schema.showBassInversion));
    addComboRow (simple (schema.exportMidiMarkers));
    addComboRow (simple (schema.sustainPedalCC));
    addComboRow (simple (schema.performMode));
}
