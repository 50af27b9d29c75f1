#pragma once

#include "ui/menus/InstrumentPlaySettingBlock.h"

namespace harvex
{

/** The humanize block: loosens the velocity or timing of what is played, or quantizes or swings it. */
class Humanize : public InstrumentPlaySettingBlock
{
public:
    explicit Humanize (HarvexManager& manager);
    ~Humanize() override;

    /** A quantize item's id: 1000 x group + percentage (groups 1 to 8, 25 to 100 %). */
    static int quantizeId (int group, int percentage) { return 1000 * group + percentage; }
    /** A swing item's id: 1000 x (8 + group) + percentage (20 to 80 %). */
    static int swingId (int group, int percentage) { return 1000 * (8 + group) + percentage; }

    /** "QUANTIZE  4th  25%", "TRIPLET SWING 12th 40%": the kind, then size and amount aligned. */
    static juce::String itemText (bool swing, int group, int percentage);

    /** The profile menu: three plain profiles, then the QUANTIZE and SWING sub-menus. */
    static void addProfileItems (juce::PopupMenu& menu);

    void propertyChanged (const juce::Identifier& property) override;
    void resized() override;

    BasicHarvexToggleButton headerToggle;
    HarvexSelector2 profileSelector{"nobackground2"};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Humanize)
};

} // namespace harvex
