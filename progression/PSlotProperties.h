#pragma once

/**
    The 19 performance settings of a slot's "ProgressionSlot" tree, in the order a new slot
    writes them: P (name, kind, new-slot value). The kinds are int, double and text.
*/
#define HARVEX_SLOT_PROPERTIES(P)                                                                                      \
    P (octave, int, 3)                                                                                                 \
    P (inversion, int, 0)                                                                                              \
    P (semitoneDelta, int, 0)                                                                                          \
    P (durationCoefficient, double, 1.0)                                                                               \
    P (repeat, int, 1)                                                                                                 \
    P (expressionSetUuid, text, "69a50343283f4a0a8ee85c78739d9f40")                                                    \
    P (expressionResolutionId, int, 100)                                                                               \
    P (expressionPhrasePlayStyle, int, 2)                                                                              \
    P (expressionPhrasePlayMode, int, 1)                                                                               \
    P (expressionScaleId, text, "ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451")                   \
    P (arpTiming, int, 10)                                                                                             \
    P (arpPatternId, int, 1)                                                                                           \
    P (arpNoteLength, int, 100)                                                                                        \
    P (arpOctaveRange, int, 1)                                                                                         \
    P (strummingProfileId, int, 1)                                                                                     \
    P (strummingDirectionId, int, 1)                                                                                   \
    P (playbackPerformanceMode, int, 4)                                                                                \
    P (groupId, int, 1)                                                                                                \
    P (groupPlaybackBehaviour, int, 3)
