#include "engine/MappingTransform.h"

namespace harvex
{

void MappingTransform::apply (const EngineItem& keys, EngineItem& result) const noexcept
{
    juce::ignoreUnused (host);
    result = keys; // no key is mapped yet
}

} // namespace harvex
