/*
 * Adds copies of an item's notes whole octaves up, for arpeggios wider than one octave. One
 * function writes just the copies, one counts them without building any, and the transform keeps
 * the original notes and appends the copies. All three take the number of octaves from the same
 * clamp, so they agree on how far up to go.
 */
#include "engine/transforms/ExtraOctavesTransform.h"

namespace harvex
{

namespace
{
    int extraOctavesOf (int octaveRange) noexcept
    {
        // Range 1 or less adds no octave, 3 adds two, and 9 is held at three.
        return juce::jlimit (0, 3, octaveRange - 1);
    }
} // namespace

void addExtraOctaves (const EngineItem& input, EngineItem& result, int octaveRange) noexcept
{
    result.clear();
    const int octaves = extraOctavesOf (octaveRange);
    const int count = input.getNoteCount (true);

    for (int i = 0; i < count; ++i)
        for (int octave = 1; octave <= octaves; ++octave)
            result.addNote (input[i].pitch + 12 * octave, input[i].velocity);
}

int countExtraOctaveNotes (const EngineItem& input, int octaveRange) noexcept
{
    const int octaves = extraOctavesOf (octaveRange);
    const int count = input.getNoteCount (true);
    int added = 0;

    // Pitch 110 with two extra octaves counts once: 122 fits, 134 does not.
    for (int i = 0; i < count; ++i)
        for (int octave = 1; octave <= octaves; ++octave)
            if (input[i].pitch + 12 * octave <= 127)
                ++added;

    return added;
}

void ExtraOctavesTransform::apply (const EngineItem& input, EngineItem& result, int octaveRange) const noexcept
{
    juce::ignoreUnused (host);
    result = input;
    const int octaves = extraOctavesOf (octaveRange);
    const int count = input.getNoteCount (true);

    for (int i = 0; i < count; ++i)
        for (int octave = 1; octave <= octaves; ++octave)
            result.addNote (input[i].pitch + 12 * octave, input[i].velocity);
}

} // namespace harvex
