#pragma once

#include "ui/menus/InstrumentPlaySettingBlock.h"

namespace harvex
{

/** The strumming block: strums the notes of a chord as a guitar would; excludes arpeggio and
    expressions. Its selectors are laid out only while strumming is on. */
class Strumming : public InstrumentPlaySettingBlock
{
public:
    explicit Strumming (HarvexManager& manager);

    /** StrumState.strumDirectionId is the direction item's id less this. */
    static constexpr int directionIdOffset = 100;

    void propertyChanged (const juce::Identifier& property) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void resized() override;

    BasicHarvexToggleButton headerToggle;
    /** Built, but neither shown nor listened to. */
    SettingsButtonToggle boundNotesOnlySwitch, quantizeSwitch;
    HarvexSelector2 profileSelector{"nobackground2"};
    HarvexSelector2 directionSelector{"nobackground2"};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Strumming)
};

} // namespace harvex
