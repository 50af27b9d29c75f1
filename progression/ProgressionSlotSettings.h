#pragma once

#include "progression/PSlotProperties.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

/**
    What a slot read from a saved "ProgressionSlot" element receives for a property that the
    element lacks, in the order of HARVEX_SLOT_PROPERTIES (whose third column is what a new slot
    writes): P (name, kind, read-when-absent value).
*/
#define HARVEX_SLOT_PROPERTIES_WHEN_ABSENT(P)                                                                          \
    P (octave, int, 0)                                                                                                 \
    P (inversion, int, 0)                                                                                              \
    P (semitoneDelta, int, 0)                                                                                          \
    P (durationCoefficient, double, 0.0)                                                                               \
    P (repeat, int, 0)                                                                                                 \
    P (expressionSetUuid, text, "69a50343283f4a0a8ee85c78739d9f40")                                                    \
    P (expressionResolutionId, int, 0)                                                                                 \
    P (expressionPhrasePlayStyle, int, 2)                                                                              \
    P (expressionPhrasePlayMode, int, 1)                                                                               \
    P (expressionScaleId, text, "ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451")                   \
    P (arpTiming, int, 0)                                                                                              \
    P (arpPatternId, int, 0)                                                                                           \
    P (arpNoteLength, int, 100)                                                                                        \
    P (arpOctaveRange, int, 1)                                                                                         \
    P (strummingProfileId, int, 0)                                                                                     \
    P (strummingDirectionId, int, 0)                                                                                   \
    P (playbackPerformanceMode, int, 0)                                                                                \
    P (groupId, int, 1)                                                                                                \
    P (groupPlaybackBehaviour, int, 3)

namespace harvex
{

/** The two default sets of a slot's 19 performance settings. */
namespace slotSettings
{
    /** Every setting's identifier, in the order a new slot writes them. */
    const std::vector<juce::Identifier>& getPropertyIds();

    /** What the slot constructor writes; void for a name that is no slot setting. */
    juce::var getNewSlotValue (const juce::Identifier& property);

    /** What a loaded slot takes when its saved element lacks the property; void for a name that is
        no slot setting. */
    juce::var getValueWhenAbsent (const juce::Identifier& property);
} // namespace slotSettings

/** The edit codes of the list setters: which settings of an articulation change. */
namespace slotEditCodes
{
    constexpr int mode = 1;

    constexpr int expressionAll = 10;
    constexpr int expressionSet = 11;
    constexpr int expressionResolution = 12;
    constexpr int expressionPlayStyle = 13;
    constexpr int expressionPlayMode = 14;
    constexpr int expressionScale = 15;

    constexpr int arpAll = 20;
    constexpr int arpTiming = 21;
    constexpr int arpPattern = 22;
    constexpr int arpNoteLength = 23;
    constexpr int arpOctaveRange = 24;

    constexpr int strumAll = 30;
    constexpr int strumProfile = 31;
    constexpr int strumDirection = 32;
} // namespace slotEditCodes

/** The values of "playbackPerformanceMode". */
namespace performanceModes
{
    constexpr int expression = 1;
    constexpr int arp = 2;
    constexpr int strum = 3;
    constexpr int none = 4;
} // namespace performanceModes

} // namespace harvex
