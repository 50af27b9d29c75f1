/*
 * A settings row for the schema's font list. A choice is read at once but carried out later from
 * the message loop, in a fixed order: store the font, give it to the look and feel, then rebuild
 * the editor so that its views are made with the new font.
 */
#include "ui/menus/FontSetting.h"

#include "ui/menus/EditorRebuild.h"
#include "ui/menus/SettingRowFrame.h"
#include "ui/shell/kit/HarvexLookAndFeel.h"

namespace harvex
{

FontSetting::FontSetting (HarvexManager* m)
    : ReadOnceSettingRow (m, m->getSchema().font.name, settingrow::narrowLabelWidth)
    , defaultButton (m, m->getSchema().defaultFont, m->getState().displayState.font)
{
    auto& list = manager->getSchema().font;
    setUp (defaultButton, list.labels, "Select " + list.name, "Previous " + list.name, "Next " + list.name,
           settingrow::initialPosition (list.values, manager->getState().displayState.font.get(),
                                        list.setting->getDefault()));
}

void FontSetting::choiceChanged()
{
    auto& list = manager->getSchema().font;
    // Read before the action is posted and captured by value, so the action uses the choice that
    // triggered it.
    const auto position = selectedPosition (list.values.size());
    auto* hub = manager;

    runOutsideChangeHandler (*this,
                             [this, hub, position, &list]
                             {
                                 auto& font = hub->getState().displayState.font;

                                 if (position >= 0)
                                     font.setValue (list.values[(size_t) position], font.getUndoManager());

                                 // Reads the font back from the state, so with nothing selected
                                 // the stored font is applied again. A different look and feel
                                 // class is left alone.
                                 if (auto* look = dynamic_cast<HarvexLookAndFeel*> (&getLookAndFeel()))
                                     look->setDefaultFont (font.get());

                                 // Must stay last: the rebuild deletes this row, and nothing after
                                 // it may use this. The manager is reached through the captured
                                 // hub, not through the row's member.
                                 rebuildEditor (*hub);
                             });
}

} // namespace harvex
