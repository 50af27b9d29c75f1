/*
 * Decides which modulation rows a tool has and at what height their markers belong. The two
 * answers are separate: hasRow follows the current selections in the state, while getRowMarkerY
 * depends only on the tool and the row number, so a row that does not exist yet still has a y.
 * Tools outside the three handled here get no rows and no y.
 */
#include "ui/explorer/ModulationToolScreen.h"

#include "core/HarvexManager.h"
#include "ui/explorer/ModulationExplorer.h"

namespace harvex
{

ModulationToolScreen::ModulationToolScreen (HarvexManager& managerToUse, ModulationExplorer& owner, int tool)
    : BaseChordItemsSelector (&managerToUse, 0, &TileSelection::of (managerToUse).items)
    , toolId (tool)
    , explorer (owner)
{
}

ModulationToolScreen::~ModulationToolScreen() = default;

void ModulationToolScreen::refresh (bool) {}

bool ModulationToolScreen::hasRow (int row) const
{
    const auto& m = manager->getState().modulationState;

    switch (toolId)
    {
        case ModulationTool::modalInterchange:
            return row >= 1 && row <= 7;

        case ModulationTool::mediants:
            if (row == 1)
                return true;
            // Row r needs the selected index numbered r - 2 to be 0 or more; whether the rows
            // above it exist is not tested here.
            if (row == 2)
                return m.mediants0SelectedIndex.get() >= 0;
            if (row == 3)
                return m.mediants1SelectedIndex.get() >= 0;
            if (row == 4)
                return m.mediants2SelectedIndex.get() >= 0;
            return false;

        case ModulationTool::neoRiemannian:
            if (row == 1)
                return true;
            if (row >= 2 && row <= 4)
                return m.getNeoRiemannianSelectedChord (row - 2) != nullptr;
            return false;

        default:
            return false;
    }
}

int ModulationToolScreen::getRowMarkerY (int row) const
{
    if (row < 1 || row > 7)
        return -1;

    switch (toolId)
    {
        case ModulationTool::modalInterchange:
            return 28 + 56 * (row - 1);
        case ModulationTool::mediants:
            return row <= 4 ? 28 + 80 * (row - 1) : -1;
        case ModulationTool::neoRiemannian:
        {
            // These are the row centres: the 56 high scale line gives 28, and the 84 high rows
            // starting at 80, 176 and 272 give 80 + 42 = 122, 218 and 314.
            constexpr int ys[] = {28, 122, 218, 314};
            return row <= 4 ? ys[row - 1] : -1;
        }
        default:
            return -1;
    }
}

} // namespace harvex
