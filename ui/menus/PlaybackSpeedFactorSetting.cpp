/*
 * Offers the playback chord durations in a selector whose position is worked out once from the
 * stored beats; later choices are written back through choiceChanged().
 */
#include "ui/menus/PlaybackSpeedFactorSetting.h"

#include "ui/menus/SettingRowFrame.h"

namespace harvex
{

PlaybackSpeedFactorSetting::PlaybackSpeedFactorSetting (HarvexManager* m)
    : ReadOnceSettingRow (m, m->getSchema().chordDuration.name, settingrow::optionLabelWidth)
    , defaultButton (m, m->getSchema().defaultPlaybackChordDuration, m->getState().triggerState.playbackSpeedFactor)
{
    auto& list = manager->getSchema().chordDuration;
    // This runs here rather than in the base constructor because defaultButton is constructed
    // after the base.
    setUp (defaultButton, list.labels, "Select playback chord duration", "Previous playback chord duration",
           "Next playback chord duration",
           positionFor (list, manager->getState().triggerState.playbackSpeedFactor.get()));
}

int PlaybackSpeedFactorSetting::positionFor (const harvex_settings_data::SettingComboBoxSimpleData<float>& list,
                                             float beats)
{
    // A stored 20 is looked up as 16 and 0.25 as 0.5. The clamp affects the lookup alone; the
    // property keeps its value.
    return settingrow::initialPosition (list.values, juce::jlimit (0.5f, 16.0f, beats), list.setting->getDefault());
}

void PlaybackSpeedFactorSetting::choiceChanged()
{
    auto& list = manager->getSchema().chordDuration;
    const auto position = selectedPosition (list.values.size());

    if (position < 0)
        return;

    auto& beats = manager->getState().triggerState.playbackSpeedFactor;
    beats.setValue (list.values[(size_t) position], beats.getUndoManager());
}

} // namespace harvex
