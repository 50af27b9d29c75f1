#pragma once

#include "theory/Scale.h"

#include <memory>

namespace harvex
{

/**
    How the chord detection queries and drives its instance. The queries may be called from any
    detection thread (the audio thread and the analysis worker included) and only read values;
    beginDetection and endDetection run on the message thread.

    Nothing is ever deleted through this interface, so its destructor is protected and not virtual.
*/
class HarvexAnalyserManager
{
public:
    virtual bool isEditingChord() = 0;
    virtual bool isBassNotationShown() = 0;
    virtual bool isMapped() = 0;
    virtual float getElapsedSeconds() = 0;
    /** The selected scale; empty when none is selected or the selection names no scale. */
    virtual std::shared_ptr<Scale> getSelectedScale() = 0;
    virtual double getSampleRate() = 0;
    virtual void beginDetection() = 0;
    virtual void endDetection() = 0;

protected:
    ~HarvexAnalyserManager() = default;
};

} // namespace harvex
