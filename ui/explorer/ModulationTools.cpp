/*
 * Turns a tool id into a newly built screen, which the caller then owns through a pointer to the
 * base class.
 */
#include "ui/explorer/MediantsScreen.h"
#include "ui/explorer/ModalInterchangeScreen.h"
#include "ui/explorer/ModulationToolScreen.h"
#include "ui/explorer/NeoRiemannianScreen.h"
#include "ui/explorer/ProgressionScalesScreen.h"
#include "ui/explorer/SecondaryScalesScreen.h"

namespace harvex
{

std::unique_ptr<ModulationToolScreen> makeModulationToolScreen (int toolId, HarvexManager& manager,
                                                                ModulationExplorer& explorer)
{
    switch (toolId)
    {
        case ModulationTool::secondaryScale:
            return std::make_unique<SecondaryScalesScreen> (manager, explorer);
        case ModulationTool::modalInterchange:
            return std::make_unique<ModalInterchangeScreen> (manager, explorer);
        case ModulationTool::mediants:
            return std::make_unique<MediantsScreen> (manager, explorer);
        case ModulationTool::progression:
            return std::make_unique<ProgressionScalesScreen> (manager, explorer);
        case ModulationTool::neoRiemannian:
            return std::make_unique<NeoRiemannianScreen> (manager, explorer);
        // An id without a case yields the base screen, not null. It keeps the id it was given, and
        // as hasRow and getRowMarkerY have no case for such an id either, it reports no rows and
        // -1 for each marker.
        default:
            return std::make_unique<ModulationToolScreen> (manager, explorer, toolId);
    }
}

} // namespace harvex
