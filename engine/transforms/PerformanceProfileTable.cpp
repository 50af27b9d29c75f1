/*
 * Keeps the fixed strum profiles and the selection that the current strum plays with. A strum
 * starts with selectProfile, which stores the direction, refreshes the shared note end and copies
 * one profile in; the getters then read that state until the next selection overwrites it.
 */
#include "engine/transforms/PerformanceProfileTable.h"

#include "engine/transformer/TransformerHost.h"

namespace harvex
{

namespace
{
    // Ids 1 "Medium", 2 "Fast", 3 "Faster", 4 "Slow", 5 "Slower".
    // clang-format off
    constexpr std::array<StrumProfile, PerformanceProfileTable::numProfiles> profiles{{
        {{24.0f, 20.0f}, 1.06f, {70.0f, 40.0f}, {0.92f, 0.96f}, {1.0f, 1.0f}, {-0.04f, -0.02f}, {0.92f, 0.96f}, {1.0f, 1.0f}},
        {{14.0f, 12.0f}, 1.02f, {30.0f, 15.0f}, {0.92f, 0.96f}, {1.1f, 1.22f}, {0.05f, 0.025f}, {0.92f, 0.96f}, {0.85f, 0.8f}},
        {{10.0f, 6.0f}, 0.8f, {30.0f, 15.0f}, {0.96f, 0.95f}, {1.1f, 1.17f}, {0.2f, 0.4f}, {0.92f, 0.88f}, {0.8f, 0.7f}},
        {{48.0f, 40.0f}, 0.92f, {70.0f, 40.0f}, {0.92f, 0.96f}, {0.9f, 1.0f}, {-0.04f, -0.02f}, {0.92f, 0.96f}, {0.95f, 1.0f}},
        {{96.0f, 80.0f}, 0.92f, {70.0f, 40.0f}, {0.92f, 0.96f}, {0.9f, 1.0f}, {-0.04f, -0.02f}, {0.92f, 0.96f}, {0.95f, 1.0f}},
    }};
    // clang-format on
} // namespace

// Starts on profile 1, so the getters have a usable profile before the first selection.
PerformanceProfileTable::PerformanceProfileTable (TransformerHost& ownerToUse) noexcept
    : owner (&ownerToUse)
    , currentProfile (profiles[0])
{
}

const StrumProfile* PerformanceProfileTable::getProfile (int profileId) noexcept
{
    // The JUCE helper accepts 0, so the second test is needed: id 0 would otherwise index before
    // the array.
    return juce::isPositiveAndNotGreaterThan (profileId, numProfiles) && profileId > 0
               ? &profiles[(size_t) profileId - 1]
               : nullptr;
}

int PerformanceProfileTable::selectProfile (int newDirectionId, int profileId) noexcept
{
    directionId = newDirectionId;
    updateStrumNoteEnd();

    // Drawn before the lookup, because the random id has no profile of its own and would fall back
    // to 1.
    if (profileId == randomProfileId)
        profileId = random.nextInt (3) + 1;

    // The panels offer only 1..6; anything else plays as "Medium".
    const auto* profile = getProfile (profileId);
    if (profile == nullptr)
    {
        profileId = 1;
        profile = &profiles[0];
    }

    currentProfile = *profile;
    return profileId;
}

void PerformanceProfileTable::updateStrumNoteEnd() noexcept
{
    // 960 ticks per beat give 1920. Computed at each selection, so a changed tick resolution takes
    // effect with the next strum.
    strumNoteEnd = 2.0f * (float) owner->getTicksPerBeat();
}

} // namespace harvex
