#pragma once

#include <juce_core/juce_core.h>

namespace harvex
{

class HarvexState;
class ProgressionModel;

/**
    What instance sync needs of the instance's hub, which lives in a layer above it.
    Message thread only.
*/
class SyncHost
{
public:
    virtual ~SyncHost() = default;

    virtual HarvexState& getState() noexcept = 0;
    virtual ProgressionModel& getProgressionModel() noexcept = 0;
    virtual void addNotification (const juce::String& text) = 0;
    /** The browser shows the scales page: no chord set, the detection results cleared and announced. */
    virtual void openScalesTab() {}
};

} // namespace harvex
