#pragma once

#include "ui/menus/ReadOnceSettingRow.h"
#include "ui/menus/SetAsDefaultButton.h"

namespace harvex
{

/** The chord tiles' colour: a choice writes DisplayState.darkChordItem and repaints the main view. */
class DarkChordItemSetting : public ReadOnceSettingRow
{
public:
    explicit DarkChordItemSetting (HarvexManager* manager);

    SetAsDefaultButton<bool> defaultButton;

private:
    void choiceChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DarkChordItemSetting)
};

} // namespace harvex
