#pragma once

#include "ui/menus/ReadOnceSettingRow.h"
#include "ui/menus/SetAsDefaultButton.h"

namespace harvex
{

/** The UI font size step: a choice writes DisplayState.userFontSizeDiff, which the hub applies by
    rebuilding the editor. */
class FontSizeSetting : public ReadOnceSettingRow
{
public:
    explicit FontSizeSetting (HarvexManager* manager);

    SetAsDefaultButton<float> defaultButton;

private:
    void choiceChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FontSizeSetting)
};

} // namespace harvex
