#include "ui/explorer/ModulationToolScreen.h"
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
        case ModulationTool::progression:
            return std::make_unique<ProgressionScalesScreen> (manager, explorer);
        default:
            return std::make_unique<ModulationToolScreen> (manager, explorer, toolId);
    }
}

} // namespace harvex
