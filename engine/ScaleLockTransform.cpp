#include "engine/ScaleLockTransform.h"

namespace harvex
{

void ScaleLockTransform::apply (const EngineItem& input, EngineItem& result) const noexcept
{
    juce::ignoreUnused (host);
    result = input; // the lock model is not wired in yet
    result.clearProperties();
}

} // namespace harvex
