#pragma once

#include "engine/EngineItem.h"
#include "engine/Transform.h"
#include "engine/TransformerParameters.h"

namespace harvex
{

class TransformerHost;

/** Plays a chord as a phrase of the expression library, carried into the chord's scale. */
class ExpressionTransform : public NoteTransform
{
public:
    explicit ExpressionTransform (TransformerHost& hostToUse) noexcept
        : host (&hostToUse)
    {
    }

    /** Writes the phrase into result (without a property map). Audio thread. */
    void apply (const EngineItem& input, EngineItem& result, const TransformerParameters& parameters) const noexcept;

    /** The phrase's length in ticks for a chord of that many distinct pitches; 0 when there is no phrase. */
    double getPhraseLength (int distinctPitches, const juce::Uuid& setUuid, int resolutionId) const noexcept;

private:
    TransformerHost* host;
};

} // namespace harvex
