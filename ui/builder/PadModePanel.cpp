#include "ui/builder/PadModePanel.h"

#include "core/HarvexManager.h"
#include "ui/builder/ProgressionBuilder2.h"

namespace harvex
{

PadModePanel::PadModePanel (HarvexManager& managerToUse, ProgressionBuilder2& builderToUse)
    : MasterPanel (managerToUse, builderToUse)
{
    closeButton.onClick = [this] { builder.togglePadPanel (false); };
    closeButton.setTooltip ("Close Chord Pads");
    addChildComponent (grid);
    refreshButtons();
}

void PadModePanel::openPanel()
{
    setVisible (true);
    grid.setVisible (true);
    closeButton.setVisible (true);
    toFront (false);
}

void PadModePanel::closePanel()
{
    for (auto* c : getChildren())
        c->setVisible (false);

    setVisible (false);
}

void PadModePanel::deselectPadItems()
{
    auto& selection = TileSelection::of (manager).items;

    for (auto* tile : TileSelection::of (manager).getSelectedChordItems())
        if (tile->getLocationType() >= ChordItemLocation::firstPad &&
            tile->getLocationType() <= ChordItemLocation::lastPad)
            selection.deselect (tile);
}

void PadModePanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    grid.setBounds (12, 40, juce::jmax (0, w - 24), juce::jmax (0, h - 60));
    closeButton.setBounds (w - 34, 6, 23, 23);
}

} // namespace harvex
