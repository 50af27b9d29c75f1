#include "core/HarvexManager.h"

#include "core/HarvexAudioProcessor.h"

namespace harvex
{

HarvexManager::HarvexManager (HarvexAudioProcessor* p)
    : processor (p)
{
}

HarvexManager::~HarvexManager() = default;

void HarvexManager::setSampleRate (double newSampleRate)
{
    if (newSampleRate > 0.0 && newSampleRate != sampleRate)
        sampleRate = newSampleRate;
}

double HarvexManager::getElapsedSeconds() const noexcept
{
    return processor != nullptr ? processor->getElapsedSeconds() : 0.0;
}

} // namespace harvex
