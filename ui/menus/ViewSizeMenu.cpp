/*
 * Offers the schema's width and height pairs and turns a choice into new bounds for the plugin
 * editor. refreshSelection goes the other way, from the stored size to a list position. Both rely
 * on the two schema lists being parallel: the height at a position belongs to the width at that
 * same position.
 */
#include "ui/menus/ViewSizeMenu.h"

#include "core/HarvexManager.h"
#include "ui/menus/SettingRowFrame.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace harvex
{

namespace
{
    std::vector<SettingBinding<int>> sizeBindings (HarvexManager& m)
    {
        auto& display = m.getState().displayState;
        auto& schema = m.getSchema();
        return {{&schema.defaultUiWidth, display.uiWidth.getValueTree().getType(), display.uiWidth.getPropertyID()},
                {&schema.defaultUiHeight, display.uiHeight.getValueTree().getType(), display.uiHeight.getPropertyID()}};
    }
} // namespace

ViewSizeMenu::ViewSizeMenu (HarvexManager* m)
    : ReadOnceSettingRow (m, m->getSchema().viewSize.name, settingrow::optionLabelWidth)
    , defaultButton (m, sizeBindings (*m))
{
    selector.display.comboBox.setTextWhenNothingSelected ("CUSTOM");
    selector.display.comboBox.clear (juce::dontSendNotification);
    setUp (defaultButton, manager->getSchema().viewSize.labels, "Select View Size", "Previous View Size",
           "Next View Size", -1);
    // Starting from no selection lets a stored size outside the list read "CUSTOM", since
    // refreshSelection changes nothing when no pair matches.
    selector.setSelectedId (0, juce::dontSendNotification);
    refreshSelection();
}

void ViewSizeMenu::refreshSelection()
{
    auto& list = manager->getSchema().viewSize;
    auto& display = manager->getState().displayState;

    for (size_t i = 0; i < list.firstValues.size(); ++i)
    {
        // Both numbers must match; a listed width with another height is no match.
        if (list.firstValues[i] == display.uiWidth.get() && list.secondValues[i] == display.uiHeight.get())
        {
            settingrow::selectPosition (selector, (int) i);
            return;
        }
    }
}

void ViewSizeMenu::choiceChanged()
{
    auto& list = manager->getSchema().viewSize;
    const auto position = selectedPosition (list.firstValues.size());

    // A negative position means that no listed pair is chosen, and it must not reach the size_t
    // casts below.
    if (position < 0)
        return;

    if (auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>())
        editor->setBounds (editor->getX(), editor->getY(), list.firstValues[(size_t) position],
                           list.secondValues[(size_t) position]);
}

} // namespace harvex
