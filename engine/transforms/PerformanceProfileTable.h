#pragma once

#include "engine/transformer/RandomSource.h"

#include <array>

namespace harvex
{

class TransformerHost;

/** One strum speed profile. Each value is the first and second of its list; the strum reads the
    first values of the base time, the onset factor, the velocity base and ramp and the low-note
    factor; the others are kept with the profile. */
struct StrumProfile
{
    std::array<float, 2> baseTotalPlayTimePerNoteMs;
    float noteOnOffsetFactor;
    std::array<float, 2> noteDurationFactor;
    std::array<float, 2> noteDurationRandomFactorMin;
    std::array<float, 2> velocityGlobalEffectBase;
    std::array<float, 2> velocityGlobalEffectRamp;
    std::array<float, 2> velocityGlobalEffectRandomFactorMin;
    std::array<float, 2> lowerNotesVelocityFactorMin;
};

/**
    The instance's strum profiles and the state of the strum in progress. The profiles never change;
    the per-strum fields are written by the strumming transform only. The alternation survives from
    strum to strum, so "Alternate" alternates across the chords of the whole instance.
*/
class PerformanceProfileTable
{
public:
    static constexpr int numProfiles = 5;
    static constexpr int randomProfileId = 6;

    explicit PerformanceProfileTable (TransformerHost& ownerToUse) noexcept;

    /** The profile of an id 1..5; null for any other. */
    static const StrumProfile* getProfile (int profileId) noexcept;

    /** Stores the direction, refreshes the note end and copies the profile in: "Random" (6) picks
        one of 1, 2 and 3, and an id without a profile plays as 1. Returns the id it took. */
    int selectProfile (int directionId, int profileId) noexcept;
    void updateStrumNoteEnd() noexcept;

    const StrumProfile& getCurrentProfile() const noexcept { return currentProfile; }
    int getDirectionId() const noexcept { return directionId; }
    float getStrumNoteEnd() const noexcept { return strumNoteEnd; }

    /** 1 after a strum that played lowest note first, -1 after one that played highest note first. */
    int lastDirection = 1;

    RandomSource& getRandom() noexcept { return random; }

private:
    TransformerHost* owner;
    StrumProfile currentProfile;
    int directionId = 1;
    float strumNoteEnd = 1920.0f;
    RandomSource random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformanceProfileTable)
};

} // namespace harvex
