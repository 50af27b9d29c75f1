/*
 * Feeds the values that a table lists for each synced number to applyRecord, one at a time, and
 * checks that each is applied and ends up in the state tree. Before that, the test walks the
 * state's own properties and compares their number with the table's, so a new synced number
 * without a row fails.
 */
#include "sync/SyncStateApplier.h"

#include "core/settings/SoundCatalogue.h"
#include "core/state/HarvexState.h"

#include <gtest/gtest.h>

#include <vector>

using harvex::HarvexState;
using harvex::SyncStateApplier;

namespace
{
// Both ends are included: span (1, 3) gives 1, 2, 3. The values are doubles so that whole and
// fractional properties fit one table.
std::vector<double> span (int first, int last)
{
    std::vector<double> values;
    for (int v = first; v <= last; ++v)
        values.push_back (v);
    return values;
}

std::vector<double> catalogueSoundIds()
{
    std::vector<double> ids;
    const auto catalogue = juce::JSON::parse (harvex_settings_data::getSoundCatalogueText());
    // Text that does not parse to an array leaves the list empty, which the check for empty rows
    // in the test then reports.
    if (auto* sounds = catalogue.getArray())
        for (const auto& sound : *sounds)
            ids.push_back ((int) sound["id"]);
    return ids;
}

std::vector<double> humanizeProfileIds()
{
    // Ids 1 to 3 stand alone; the others are grid * 1000 + strength. Grid 8 at strength 25 gives
    // 8025, grid 9 skips 25 and goes from 9020 to 9030, and the highest id is 16100.
    auto ids = span (1, 3);
    for (int grid = 1; grid <= 16; ++grid)
    {
        // Quantising grids take 25 and 75 besides the tens; swing grids (9 and up) do not.
        for (int strength = 10; strength <= 100; strength += 5)
            if (strength % 10 == 0 || (grid <= 8 && strength % 25 == 0))
                ids.push_back (grid * 1000 + strength);
    }
    return ids;
}
} // namespace

// Every value a user can choose for a number that a sync carries is taken from a peer.
TEST (SyncStateApplier, EveryValueInUseOfEverySyncedNumberIsApplied)
{
    struct Row
    {
        const char* record;
        const char* property;
        std::vector<double> values;
    };

    const std::vector<Row> rows{
        {"AudioState", "playbackSoundId", catalogueSoundIds()},
        {"TriggerState", "scaleLockMode", span (1, 5)},
        {"TriggerState", "mappedOctave", span (-2, 8)},
        {"TriggerState", "outputMIDIChannel", span (1, 16)},
        {"TriggerState", "playbackSpeedFactor", {0.5, 1, 2, 3, 4, 5, 6, 7, 8, 16}},
        {"TriggerState", "quantizeMode", span (1, 2)},
        {"TriggerState", "sustainPedalBehaviour", span (1, 2)},
        {"TriggerState", "groupPlaybackBehaviour", span (1, 3)},
        {"ArpState", "arpPatternId", span (1, 8)},
        {"ArpState", "arpNoteDurationPercentage", {25, 50, 100}},
        {"ArpState", "arpTimingId", span (1, 18)},
        {"ArpState", "arpOctaveRange", span (1, 4)},
        {"StrumState", "strumProfileId", span (1, 6)},
        {"StrumState", "strumDirectionId", span (1, 4)},
        {"ExpressionState", "expressionResolutionId", {50, 100, 200}},
        {"ExpressionState", "expressionPhrasePlayStyle", span (1, 3)},
        {"ExpressionState", "expressionPhrasePlayMode", span (1, 2)},
        {"VoicingState", "voicingProfileId", {0, 1, 2, 3, 4, 5, 7, 8, 9, 101, 102, 110, 111}},
        {"VoicingState", "lowestNote", span (0, 127)},
        {"VoicingState", "highestNote", span (0, 127)},
        {"HumanizeState", "humanizeProfileId", humanizeProfileIds()},
    };

    HarvexState state;
    int numericProperties = 0;
    state.forEachProperty (
        [&] (juce::ValueTree& tree, auto& cached, bool)
        {
            using Type = std::decay_t<decltype (cached.get())>;
            // bool counts as arithmetic in C++, so it is excluded by name; texts, Uuids and lists
            // drop out at compile time.
            if constexpr (std::is_arithmetic_v<Type> && ! std::is_same_v<Type, bool>)
                if (SyncStateApplier::articulationRecords().contains (tree.getType().toString()) ||
                    tree.getType().toString() == "AudioState")
                    ++numericProperties;
        });
    EXPECT_EQ (numericProperties, (int) rows.size()) << "a synced number has no row";

    for (const auto& row : rows)
    {
        ASSERT_FALSE (row.values.empty()) << row.property;
        for (auto value : row.values)
        {
            // A new record with a single attribute for each value, so exactly one applied and none
            // refused is the only right result.
            juce::XmlElement record (row.record);
            record.setAttribute (row.property, juce::String (value));
            // The state is kept between rows: highestNote starts at 0 while lowestNote is still
            // 127 from the row before, so each number has to be accepted without regard to the
            // other.
            const auto result = SyncStateApplier::applyRecord (record, state);
            EXPECT_EQ (result.applied, 1) << row.record << "." << row.property << " " << value;
            EXPECT_EQ (result.refused, 0) << row.record << "." << row.property << " " << value;
            // Reads the tree itself, not the cached value. Whole numbers and 0.5 are exact in
            // float too, so the comparison needs no tolerance.
            EXPECT_DOUBLE_EQ ((double) state.rootTree.getChildWithName (row.record)[row.property], value)
                << row.record << "." << row.property;
        }
    }
}
