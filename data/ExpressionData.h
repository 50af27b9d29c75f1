#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace harvex
{

/** One note of a recorded phrase, in the phrase's own ticks. */
struct ExpressionEvent
{
    juce::int32 noteId = 0;
    /** Index into the phrase's note list. */
    juce::int32 noteIndex = 0;
    juce::int32 noteNumber = 0;
    juce::int32 velocity = 0;
    juce::int32 position = 0;
    juce::int32 positionOffset = 0;
    juce::int32 duration = 0;
    juce::int32 durationOffset = 0;
};

/** The timing and the notes of a recorded phrase. */
struct ExpressionData
{
    juce::int32 ticksPerBeat = 0;
    juce::int32 microsecondsPerBeat = 0;
    juce::int32 numerator = 0;
    juce::int32 denominator = 0;
    /** The distinct MIDI notes the phrase plays, ascending; events name them by index. */
    std::vector<juce::int32> allNotes;
    /** The phrase length in ticks; no event ends after it. */
    juce::int32 lastPosition = 0;
    std::vector<ExpressionEvent> events;
};

} // namespace harvex
