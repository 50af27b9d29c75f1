#include "core/state/HarvexLogger.h"

#include <iostream>
#include <mutex>

namespace harvex
{

#if JUCE_LOG_ASSERTIONS
namespace
{
    // The logger the instances' logger replaced, which a build that logs JUCE's assertions hands
    // them on to.
    juce::Logger* replacedLogger = nullptr;

    /** Reaches another logger's logMessage, which juce::Logger keeps protected. */
    struct HandOn : juce::Logger
    {
        static void to (juce::Logger& logger, const juce::String& message)
        {
            const auto send = &HandOn::logMessage;
            (logger.*send) (message);
        }
    };
} // namespace
#endif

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
#if JUCE_LOG_ASSERTIONS
    replacedLogger = juce::Logger::getCurrentLogger();
#endif
    juce::Logger::setCurrentLogger (made.get());
    shared = made;
    return made;
}

#if JUCE_LOG_ASSERTIONS
void HarvexLogger::logMessage (const juce::String& message)
{
    // Only a check build logs JUCE's assertions; they go on, the rest stays quiet as ever.
    if (! message.startsWith ("JUCE Assertion failure"))
        return;

    if (replacedLogger != nullptr && replacedLogger != this)
        HandOn::to (*replacedLogger, message);
    else
        std::cerr << message << std::endl;
}
#else
void HarvexLogger::logMessage (const juce::String&) {}
#endif

} // namespace harvex
