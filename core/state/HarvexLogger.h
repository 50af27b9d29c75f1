#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <set>

namespace harvex
{

/**
    The process's one logger. This build discards every diagnostic line.

    JUCE keeps one current logger per process, which every instance's threads write to. So the
    instances share one: the first to acquire it makes and installs it, and it goes (and stops
    being current) only when the last holder lets go, so that closing one instance never leaves
    another logging into a deleted logger.
*/
class HarvexLogger : public juce::Logger
{
public:
    /** The shared logger, made and installed when nobody holds it. */
    static std::shared_ptr<HarvexLogger> acquire();

    ~HarvexLogger() override;

    void logMessage (const juce::String& message) override;

private:
    HarvexLogger();

    std::set<juce::String> categories;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexLogger)
};

} // namespace harvex
