#pragma once

#include "ui/menus/InstrumentPlaySettingBlock.h"

namespace harvex
{

/** The keys-lock block: locks incoming keys to the scale's or the chord's notes. Its toggle is
    enabled only while a scale is selected; the whole block is disabled while a chord is edited. */
class ScaleLock : public InstrumentPlaySettingBlock
{
public:
    explicit ScaleLock (HarvexManager& manager);

    /** The chord-mute items: the selected id is 10 + TriggerState.scaleLockChordMuted. */
    static constexpr int unmutedId = 10, mutedId = 11;

    void propertyChanged (const juce::Identifier& property) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void handleAsyncUpdate() override;
    void resized() override;

    BasicHarvexToggleButton headerToggle;
    /** Built, but neither shown nor listened to. */
    SettingsButtonToggle singleNotesOnlySwitch;
    HarvexSelector2 modeSelector{"nobackground2"};
    HarvexSelector2 chordMuteSelector{"nobackground2"};

private:
    SubscriptionHandle scaleWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleLock)
};

} // namespace harvex
