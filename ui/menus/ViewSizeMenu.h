#pragma once

#include "ui/menus/ReadOnceSettingRow.h"
#include "ui/menus/SetAsDefaultButton.h"

namespace harvex
{

/**
    The editor's size: a choice resizes the editor, whose own resize stores the size in the state.
    It shows the pair that matches the state, or "CUSTOM" when none does.
*/
class ViewSizeMenu : public ReadOnceSettingRow
{
public:
    explicit ViewSizeMenu (HarvexManager* manager);

    /** Selects the pair of DisplayState.uiWidth and uiHeight; no pair leaves the selection as it is. */
    void refreshSelection();

    SetAsDefaultButton<int> defaultButton;

private:
    void choiceChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewSizeMenu)
};

} // namespace harvex
