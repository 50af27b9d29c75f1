#pragma once

#include "ui/menus/ReadOnceSettingRow.h"
#include "ui/menus/SetAsDefaultButton.h"

namespace harvex
{

/** The UI typeface: a choice writes DisplayState.font, applies it and has the editor rebuilt. */
class FontSetting : public ReadOnceSettingRow
{
public:
    explicit FontSetting (HarvexManager* manager);

    SetAsDefaultButton<juce::String> defaultButton;

private:
    void choiceChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FontSetting)
};

} // namespace harvex
