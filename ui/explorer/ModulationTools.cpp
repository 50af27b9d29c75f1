#include "ui/explorer/ModulationToolScreen.h"

namespace harvex
{

std::unique_ptr<ModulationToolScreen> makeModulationToolScreen (int toolId, HarvexManager& manager,
                                                                ModulationExplorer& explorer)
{
    switch (toolId)
    {
        default:
            return std::make_unique<ModulationToolScreen> (manager, explorer, toolId);
    }
}

} // namespace harvex
