#include "core/state/HarvexLogger.h"

namespace harvex
{

HarvexLogger::HarvexLogger()
{
    for (auto* name : { "SyncManager", "HarvexState", "HarvexManager", "HarvexLookAndFeel", "ScaleExplorer",
                        "DesktopEditor", "HarvexIPad", "HarvexConnection", "ProgressionModel", "ProgressionBuilder",
                        "BaseChordItemsComponent", "Modulation", "Transformer", "Mapping", "BindIndicator",
                        "Analyser", "PlaybackEngine", "MusicData", "UnitTest" })
        categories.insert (name);

    juce::Logger::setCurrentLogger (this);
}

HarvexLogger::~HarvexLogger()
{
    juce::Logger::setCurrentLogger (nullptr);
}

void HarvexLogger::logMessage (const juce::String&)
{
}

} // namespace harvex
