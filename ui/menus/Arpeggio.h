#pragma once

#include "ui/menus/InstrumentPlaySettingBlock.h"

namespace harvex
{

/** The arpeggio block: plays chords as arpeggios; excludes strumming and expressions. Its
    switches and selectors lie below the header band, where they show only while it is on. */
class Arpeggio : public InstrumentPlaySettingBlock
{
public:
    explicit Arpeggio (HarvexManager& manager);

    /** ArpState.arpTimingId and arpPatternId are their item's id less these. */
    static constexpr int timingIdOffset = 100, patternIdOffset = 9;

    void propertyChanged (const juce::Identifier& property) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void resized() override;
    void enablementChanged() override;

    BasicHarvexToggleButton headerToggle;
    SettingsButtonToggle latchSwitch, chordsOnlySwitch, quantizeSwitch;
    HarvexSelector2 timingSelector{"nobackground2"};
    HarvexSelector2 patternSelector{"nobackground2"};
    HarvexSelector2 noteLengthSelector{"nobackground2"};
    HarvexSelector2 octaveRangeSelector{"nobackground2"};

private:
    /** A switch that shows and writes one boolean property. */
    void setUpSwitch (SettingsButtonToggle&, const juce::String& text, const juce::String& tooltip,
                      juce::CachedValue<bool>& property);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Arpeggio)
};

} // namespace harvex
