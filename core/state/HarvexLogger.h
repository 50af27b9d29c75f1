#pragma once

#include <juce_core/juce_core.h>

#include <set>

namespace harvex
{

/**
    The logger each processor installs. This build discards every diagnostic line.

    JUCE keeps one current logger per process: the most recently built one is current, and
    destroying any of them leaves none current.
*/
class HarvexLogger : public juce::Logger
{
public:
    HarvexLogger();
    ~HarvexLogger() override;

    void logMessage (const juce::String& message) override;

private:
    std::set<juce::String> categories;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexLogger)
};

} // namespace harvex
