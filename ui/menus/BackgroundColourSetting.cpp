/*
 * Lets the user pick the theme by position: labels and values of the schema's theme list are
 * parallel, so the label chosen at index 2 stores the value at index 2.
 */
#include "ui/menus/BackgroundColourSetting.h"

#include "ui/menus/SettingRowFrame.h"

namespace harvex
{

BackgroundColourSetting::BackgroundColourSetting (HarvexManager* m)
    : ReadOnceSettingRow (m, m->getSchema().theme.name, settingrow::narrowLabelWidth)
    , defaultButton (m, m->getSchema().defaultBackgroundColour, m->getState().displayState.backgroundColour)
{
    auto& list = manager->getSchema().theme;
    setUp (defaultButton, list.labels, "Select background colour", "Previous background colour",
           "Next background colour",
           settingrow::initialPosition (list.values, manager->getState().displayState.backgroundColour.get(),
                                        list.setting->getDefault()));
}

void BackgroundColourSetting::choiceChanged()
{
    auto& list = manager->getSchema().theme;
    const auto position = selectedPosition (list.values.size());

    // No usable selection, so the stored colour stays.
    if (position < 0)
        return;

    auto& theme = manager->getState().displayState.backgroundColour;
    // Passing the property's own undo manager lets the choice be undone wherever the property has
    // one.
    theme.setValue (list.values[(size_t) position], theme.getUndoManager());
}

} // namespace harvex
