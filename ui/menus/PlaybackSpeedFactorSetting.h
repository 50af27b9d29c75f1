#pragma once

#include "ui/menus/ReadOnceSettingRow.h"
#include "ui/menus/SetAsDefaultButton.h"

namespace harvex
{

/** The length in beats with which chords are played: a choice writes TriggerState.playbackSpeedFactor. */
class PlaybackSpeedFactorSetting : public ReadOnceSettingRow
{
public:
    explicit PlaybackSpeedFactorSetting (HarvexManager* manager);

    /** The choice a stored duration shows: clamped to 1/2 to 16 beats, a value between two choices
        shows the default's. */
    static int positionFor (const harvex_settings_data::SettingComboBoxSimpleData<float>& list, float beats);

    SetAsDefaultButton<float> defaultButton;

private:
    void choiceChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaybackSpeedFactorSetting)
};

} // namespace harvex
