/*
 * A settings row that offers the background colours of the schema's chordItems list, starting from
 * the stored value. A new choice is written to the display state, then the surrounding settings
 * host is repainted.
 */
#include "ui/menus/DarkChordItemSetting.h"

#include "ui/menus/SettingRowFrame.h"
#include "ui/menus/SettingsMenuHost.h"

namespace harvex
{

DarkChordItemSetting::DarkChordItemSetting (HarvexManager* m)
    : ReadOnceSettingRow (m, m->getSchema().chordItems.name, settingrow::narrowLabelWidth)
    , defaultButton (m, m->getSchema().defaultDarkChordItem, m->getState().displayState.darkChordItem)
{
    auto& list = manager->getSchema().chordItems;
    setUp (defaultButton, list.labels, "Select background colour", "Previous background colour",
           "Next background colour",
           settingrow::initialPosition (list.values, manager->getState().displayState.darkChordItem.get(),
                                        list.setting->getDefault()));
}

void DarkChordItemSetting::choiceChanged()
{
    auto& list = manager->getSchema().chordItems;
    const auto position = selectedPosition (list.values.size());

    // A negative position means no entry is selected; the state then keeps its value, and the
    // repaint below still happens.
    if (position >= 0)
    {
        auto& dark = manager->getState().displayState.darkChordItem;
        dark.setValue ((bool) list.values[(size_t) position], dark.getUndoManager());
    }

    // The tiles read the colour as they paint.
    if (auto* view = dynamic_cast<juce::Component*> (findParentComponentOfClass<SettingsMenuHost>()))
        view->repaint();
}

} // namespace harvex
