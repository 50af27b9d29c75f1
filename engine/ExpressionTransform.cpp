/*
 * Passes the input's notes through unchanged for now, without its properties, and reports a phrase
 * length of 0, which tells callers that there is no phrase to play.
 */
#include "engine/ExpressionTransform.h"

namespace harvex
{

void ExpressionTransform::apply (const EngineItem& input, EngineItem& result,
                                 const TransformerParameters& parameters) const noexcept
{
    juce::ignoreUnused (host, parameters);
    result = input; // phrases are not wired in yet
    result.clearProperties();
}

double ExpressionTransform::getPhraseLength (int distinctPitches, const juce::Uuid& setUuid,
                                             int resolutionId) const noexcept
{
    juce::ignoreUnused (distinctPitches, setUuid, resolutionId);
    return 0.0;
}

} // namespace harvex
