#pragma once

#include "ui/menus/InstrumentPlaySettingBlock.h"

namespace harvex
{

/** The voice grouping block: groups the played chord voices into a profile's note range. */
class VoicingLock : public InstrumentPlaySettingBlock
{
public:
    explicit VoicingLock (HarvexManager& manager);

    /** The profile ids in menu order; "Extracted" (5) only while a voicing has been extracted. */
    static constexpr int extractedProfileId = 5;

    /** Refills the profile list, keeping the selected profile. */
    void refreshProfileItems();

    void propertyChanged (const juce::Identifier& property) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void resized() override;

    BasicHarvexToggleButton headerToggle;
    /** Built, but neither shown nor listened to. */
    SettingsButtonToggle boundNotesOnlySwitch;
    HarvexSelector2 profileSelector{"nobackground2"};

private:
    void applyProfileRange();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicingLock)
};

} // namespace harvex
