#pragma once

#include "ui/menus/ReadOnceSettingRow.h"
#include "ui/menus/SetAsDefaultButton.h"

namespace harvex
{

/** The theme: a choice writes DisplayState.backgroundColour, which the main view's background follows. */
class BackgroundColourSetting : public ReadOnceSettingRow
{
public:
    explicit BackgroundColourSetting (HarvexManager* manager);

    SetAsDefaultButton<juce::String> defaultButton;

private:
    void choiceChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundColourSetting)
};

} // namespace harvex
