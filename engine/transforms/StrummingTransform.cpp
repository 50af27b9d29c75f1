/*
 * Turns a chord into a strum: the notes start one after another and share one end. The profile
 * table must select the profile first, since the spacing, the velocity curve and the note end come
 * from it. The direction then decides whether the item is walked forwards or backwards, and is
 * stored in the table for the next alternating strum.
 */
#include "engine/transforms/StrummingTransform.h"

#include "engine/transforms/PerformanceProfileTable.h"
#include "engine/transformer/TransformerHost.h"

#include <array>

namespace harvex
{

void StrummingTransform::apply (const EngineItem& input, EngineItem& result, int directionId,
                                int profileId) const noexcept
{
    auto& table = host->getPerformanceProfileTable();
    table.selectProfile (directionId, profileId);
    const auto& profile = table.getCurrentProfile();
    const auto noteEnd = (double) table.getStrumNoteEnd();

    std::array<int, 128> pitches;
    const int n = input.getDistinctPitches (pitches);
    const auto tempo = host->getTempo();

    // Milliseconds per note become ticks: 960 ticks, 24 ms and 120 bpm (500 ms a beat) give about
    // 46. Without pitches or a tempo the spacing is 0 and the notes start together.
    float spacing = n > 0 && tempo > 0.0 ? (float) host->getTicksPerBeat() * profile.baseTotalPlayTimePerNoteMs[0] /
                                               (float) (60000.0 / tempo)
                                         : 0.0f;
    const float onsetFactor = profile.noteOnOffsetFactor;
    float velocityFactor = profile.velocityGlobalEffectBase[0];
    const float ramp = profile.velocityGlobalEffectRamp[0];
    const float lowest = profile.lowerNotesVelocityFactorMin[0];
    const int half = n / 2;
    // Six pitches and a lowest factor of 0.85 give a step of 0.05: forwards the low notes get
    // 0.85, 0.9 and 0.95, backwards 1, 0.95 and 0.9. Above 3 pitches, half is at least 2, so the
    // division is defined.
    float step = n > 3 ? (1.0f - lowest) / (float) half : 0.0f;

    // lastDirection begins at 1, so the first alternating strum is reversed.
    bool reversed = directionId == 3 || (directionId == 1 && table.lastDirection > 0);
    if (directionId == 4)
        reversed = (table.getRandom().next() & 1) != 0;

    float lowFactor = lowest;
    if (reversed)
    {
        table.lastDirection = -1;
        spacing *= 0.8f;
        lowFactor = 1.0f;
        step = -step;
    }
    else
    {
        table.lastDirection = 1;
    }

    result.clear();
    const int count = input.getNoteCount (true);
    double sum = 0.0;

    for (int i = 0; i < count; ++i)
    {
        const auto& note = input[reversed ? count - 1 - i : i];
        float velocity = velocityFactor * note.velocity;
        velocityFactor += ramp;

        // i counts in playing order, so the low notes are the first half forwards and come last
        // when reversed.
        if (n > 3 && (reversed ? i >= half : i < half))
        {
            velocity *= lowFactor;
            lowFactor = juce::jlimit (lowest, 1.0f, lowFactor + step);
        }

        // A note that starts after the shared end (a dense chord at a fast tempo) would have its
        // note-off before its note-on and hang: it gets no length instead.
        result.addNote (note.pitch, juce::jlimit (0.0f, 1.0f, velocity), sum, juce::jmax (0.0, noteEnd - sum));
        sum += spacing;
        // Scaled after use: with a factor of 1.06, a gap of 46 ticks is followed by one of about
        // 49.
        spacing *= onsetFactor;
    }
}

} // namespace harvex
