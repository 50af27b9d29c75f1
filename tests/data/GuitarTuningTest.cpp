/*
 * Loads the tuning document into a table and looks tunings up by id. loadTunings fills the table
 * it is handed, while getTuning takes only an id and reads the live table, so the fixture must
 * register its table before a lookup.
 */
#include "data/GuitarTuning.h"
#include "data/GuitarTunings.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
/** Loads into a table of its own, live while the test runs. */
struct TuningTable : ::testing::Test
{
    void SetUp() override { GuitarTunings::setLive (&table); }
    // Runs before the fixture and its table are destroyed, so the live pointer is never left
    // dangling.
    void TearDown() override { GuitarTunings::setLive (nullptr); }

    GuitarTunings table;
};
} // namespace

TEST_F (TuningTable, ShippedDocument)
{
    loadTunings (table);
    ASSERT_EQ (table.tunings.size(), 34u);

    const auto standard = getTuning (10);
    EXPECT_EQ (standard.name, "Standard");
    EXPECT_EQ (standard.category, "Standard");
    EXPECT_EQ (standard.openStringPitches, (std::vector<int>{40, 45, 50, 55, 59, 64}));

    const auto ukulele = getTuning (110000);
    EXPECT_EQ (ukulele.name, "Ukulele");
    EXPECT_EQ (ukulele.category, "Other");
    // Six entries for four strings: the two unused ones hold -1. The pitches need not ascend, as
    // 67 comes before 60.
    EXPECT_EQ (ukulele.openStringPitches, (std::vector<int>{-1, -1, 67, 60, 64, 69}));

    // Two ids share this name, so a name does not identify a tuning.
    EXPECT_EQ (getTuning (3000).name, "Celtic");
    EXPECT_EQ (getTuning (65000).name, "Celtic");

    // Ascending ids; a fresh uuid per tuning and per load, the same ids.
    std::vector<int> ids;
    std::map<int, juce::Uuid> firstUuids;
    for (const auto& [id, t] : table.tunings)
    {
        ids.push_back (id);
        firstUuids[id] = t.uuid;
        EXPECT_FALSE (t.uuid.isNull());
    }
    EXPECT_TRUE (std::is_sorted (ids.begin(), ids.end()));
    EXPECT_EQ (ids.front(), 10);
    EXPECT_EQ (ids.back(), 110000);

    // Loading again replaces the contents: the count stays 34 instead of growing.
    loadTunings (table);
    ASSERT_EQ (table.tunings.size(), 34u);
    for (const auto& [id, t] : table.tunings)
        EXPECT_NE (t.uuid, firstUuids[id]);
}

TEST_F (TuningTable, UnknownIdDoesNotInsert)
{
    loadTunings (table);
    // An absent id yields a default tuning with id 0.
    const auto none = getTuning (42);
    EXPECT_EQ (none.id, 0);
    EXPECT_TRUE (none.name.isEmpty());
    EXPECT_TRUE (none.openStringPitches.empty());
    EXPECT_EQ (table.tunings.size(), 34u);
}

TEST_F (TuningTable, DamagedDocuments)
{
    loadTunings (table);
    // An object where the array belongs empties the table, dropping the 34 tunings loaded just
    // before.
    loadTunings (table, "{ \"id\": 10 }");
    EXPECT_TRUE (table.tunings.empty());

    // A repeated id replaces the earlier entry; an entry without a numeric id is skipped.
    loadTunings (table, R"([ {"name": "A", "id": 5, "openStringMIDIPitchs": [1, 2]},
                      {"name": "B", "id": "x"},
                      {"name": "C", "id": 5, "openStringMIDIPitchs": [3]} ])");
    // A and C share id 5 and B's id is a string, so three entries leave one.
    ASSERT_EQ (table.tunings.size(), 1u);
    EXPECT_EQ (getTuning (5).name, "C");
    EXPECT_EQ (getTuning (5).openStringPitches, std::vector<int>{3});
}
