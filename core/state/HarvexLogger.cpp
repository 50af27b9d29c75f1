#include "core/state/HarvexLogger.h"

#include <mutex>

namespace harvex
{

HarvexLogger::HarvexLogger()
{
    for (auto* name : {"SyncManager", "HarvexState", "HarvexManager", "HarvexLookAndFeel", "ScaleExplorer",
                       "DesktopEditor", "HarvexIPad", "HarvexConnection", "ProgressionModel", "ProgressionBuilder",
                       "BaseChordItemsComponent", "Modulation", "Transformer", "Mapping", "BindIndicator", "Analyser",
                       "PlaybackEngine", "MusicData", "UnitTest"})
        categories.insert (name);
}

HarvexLogger::~HarvexLogger()
{
    if (juce::Logger::getCurrentLogger() == this)
        juce::Logger::setCurrentLogger (nullptr);
}

std::shared_ptr<HarvexLogger> HarvexLogger::acquire()
{
    static std::mutex mutex;
    static std::weak_ptr<HarvexLogger> shared;

    const std::lock_guard<std::mutex> guard (mutex);
    if (auto existing = shared.lock())
        return existing;

    std::shared_ptr<HarvexLogger> made (new HarvexLogger());
    juce::Logger::setCurrentLogger (made.get());
    shared = made;
    return made;
}

void HarvexLogger::logMessage (const juce::String&) {}

} // namespace harvex
