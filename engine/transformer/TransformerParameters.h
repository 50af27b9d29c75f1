#pragma once

#include "theory/ScaleId.h"

#include <juce_core/juce_core.h>

namespace harvex
{

/**
    One snapshot of the performance settings that every transform call, player and preview takes.
    A plain copyable record: copying it allocates nothing, so the audio thread may hold and copy it.
*/
struct TransformerParameters
{
    bool isMapped = false;
    bool scaleLock = false;
    bool scaleLockSingleNotesOnly = true;
    bool isVoicingPreviewOn = false;
    bool voicingBoundNotesOnly = true;
    bool isStrumOn = false;
    int strumProfileId = -1;
    int strumDirectionId = -1;
    bool strumQuantizeOn = false;
    bool strumBoundNotesOnly = false;
    bool isArpOn = false;
    int arpPatternId = -1;
    int arpNoteDurationPercentage = -1;
    int arpTimingId = -1;
    bool arpLatchOn = false;
    bool arpQuantizeOn = false;
    bool arpBoundNotesOnly = false;
    int arpOctaveRange = 1;
    bool isExpressionOn = false;
    juce::Uuid expressionSetUuid{juce::Uuid::null()};
    int expressionResolutionId = -1;
    int expressionPhrasePlayStyle = -1;
    int expressionPhrasePlayMode = -1;
    ScaleId selectedScale;
    bool expressionLatchOn = false;
    bool expressionQuantizeOn = false;
    bool expressionBoundNotesOnly = false;
    bool isHumanizeOn = false;
    /** -1 when the item has no fixed length. */
    float lengthInTicks = -1.0f;
    int repeat = 1;
    /** 1 is no group. */
    int groupId = 1;
    /** 3 "Retrigger", 2 "Follow". */
    int groupPlaybackBehaviour = 3;
    bool exportFullPattern = false;
};

} // namespace harvex
