/*
 * Fills a settings row with the font size labels and stores the chosen size in the display state.
 * The constructor starts from the stored value, and choiceChanged turns a list position back into
 * a value, so labels and values must stay in the same order.
 */
#include "ui/menus/FontSizeSetting.h"

#include "ui/menus/EditorRebuild.h"
#include "ui/menus/SettingRowFrame.h"

namespace harvex
{

FontSizeSetting::FontSizeSetting (HarvexManager* m)
    : ReadOnceSettingRow (m, m->getSchema().fontSize.name, settingrow::narrowLabelWidth)
    , defaultButton (m, m->getSchema().defaultFontSizeDiff, m->getState().displayState.userFontSizeDiff)
{
    auto& list = manager->getSchema().fontSize;
    setUp (defaultButton, list.labels, "Select font size", "Previous font size", "Next font size",
           settingrow::initialPosition (list.values, manager->getState().displayState.userFontSizeDiff.get(),
                                        list.setting->getDefault()));
}

void FontSizeSetting::choiceChanged()
{
    auto& list = manager->getSchema().fontSize;
    const auto position = selectedPosition (list.values.size());

    // A negative position must not reach the cast below, which would turn it into a huge index.
    if (position < 0)
        return;

    // The hub rebuilds the editor inside this write.
    runOutsideChangeHandler (*this,
                             [hub = manager, value = list.values[(size_t) position]]
                             {
                                 // Works from the captured hub and a copied value, without
                                 // touching the row that the rebuild replaces.
                                 auto& size = hub->getState().displayState.userFontSizeDiff;
                                 size.setValue (value, size.getUndoManager());
                             });
}

} // namespace harvex
