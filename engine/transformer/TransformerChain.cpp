#include "engine/transforms/PerformanceProfileTable.h"
#include "engine/transformer/Transformer.h"

#include "data/ExpressionLibrary.h"

namespace harvex
{

bool Transformer::expressionAllowsVoicing (const TransformerParameters& parameters)
{
    if (! parameters.isExpressionOn)
        return true;

    const auto set = getExpressionSetByUuid (parameters.expressionSetUuid);
    return set == nullptr || (set->folder != "Bass" && set->folder != "Melody");
}

void Transformer::runTransformChain (const EngineItem& item, const TransformerParameters& parameters,
                                     EngineItem& result, ChainScratch& scratch) const noexcept
{
    const auto limit = getPatternLength (item, parameters);
    auto* current = &scratch.first;
    auto* next = &scratch.second;
    *current = item;

    const auto step = [&current, &next] { std::swap (current, next); };

    bool voice = parameters.isVoicingPreviewOn;

    // A locked chord keeps the notes the lock gave it.
    if (parameters.scaleLock)
    {
        scaleLockTransform.apply (*current, *next);
        step();
        voice = false;
    }

    if (voice && expressionAllowsVoicing (parameters))
    {
        voicingTransform.apply (*current, *next, scratch.voicing);
        step();
    }

    if (parameters.isStrumOn)
    {
        strummingTransform.apply (*current, *next, parameters.strumDirectionId, parameters.strumProfileId);
        step();
    }
    else if (parameters.isArpOn)
    {
        extraOctavesTransform.apply (*current, *next, parameters.arpOctaveRange);
        step();
        arpeggioTransform.apply (*current, *next, parameters.arpPatternId, parameters.arpNoteDurationPercentage,
                                 parameters.arpTimingId);
        step();
    }
    else if (parameters.isExpressionOn)
    {
        expressionTransform.apply (*current, *next, parameters);
        step();
    }

    if (parameters.isHumanizeOn)
    {
        humanizeTransform.apply (*current, *next, limit);
        step();
    }

    result = *current;
}

float Transformer::getPatternLength (const EngineItem& item, const TransformerParameters& parameters) const noexcept
{
    if (parameters.isArpOn)
    {
        const auto notes = juce::jmin (
            EngineItem::capacity, item.getNoteCount (true) + countExtraOctaveNotes (item, parameters.arpOctaveRange));
        return arpeggioTransform.getPatternLength (notes, parameters.arpPatternId, parameters.arpTimingId);
    }

    if (parameters.isExpressionOn)
        return (float) expressionTransform.getPhraseLength (item.getNoteCount (false), parameters.expressionSetUuid,
                                                            parameters.expressionResolutionId);

    if (parameters.isStrumOn)
        return host.getPerformanceProfileTable().getStrumNoteEnd();

    return (float) host.getTicksPerBeat();
}

} // namespace harvex
