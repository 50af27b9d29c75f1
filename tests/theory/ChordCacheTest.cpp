/*
 * Checks that a chord looked up by pitch class and type id is the very object that the lookup by
 * names finds, that ids naming nothing give null and leave the cache as it was, and that a hit
 * allocates no memory. Each test creates a MusicDatabaseHolder before its first lookup, since the
 * chord types, the notes and the cache are shared state reached through free functions.
 */
#include "theory/ChordCache.h"
#include "support/AllocationCounter.h"
#include "data/SharedMusicDatabase.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

using namespace harvex;

TEST (ChordCacheByIds, FindsTheObjectThatTheNamesFind)
{
    MusicDatabaseHolder database;

    struct Case
    {
        const char* root;
        const char* type;
    };

    // White and black roots, every spelling of a black one (the flat and sharp ones are cached
    // on first use, after the ids already are), and long type names.
    const Case cases[] = {
        {"C", "maj"},        {"C#/Db", "min7"}, {"Db", "min7"}, {"C#", "min7"}, {"B", "6(sus2) b5 b9 11"},
        {"A", "13(#9 #11)"}, {"Gb", "maj"},
    };

    for (const auto& c : cases)
    {
        const auto type = getChordTypeByName (c.type);
        const auto root = getNoteByName (c.root);
        ASSERT_NE (type, nullptr) << c.type;
        ASSERT_NE (root, nullptr) << c.root;

        const auto byName = getCachedChordByName (c.root, c.type);
        ASSERT_NE (byName, nullptr) << c.root << " " << c.type;
        // Compares pointers, so an equal but separate chord would fail.
        EXPECT_EQ (getCachedChordByIds (root->pitchClass, type->id), byName) << c.root << " " << c.type;
        EXPECT_EQ (byName->getRoot(), root);
        EXPECT_EQ (byName->getType(), type);
    }
}

TEST (ChordCacheByIds, MissesGiveNothingAndBuildNothing)
{
    MusicDatabaseHolder database;
    const auto before = chordCache().size();

    // An interval name is cached under an ad hoc type, which no id names.
    ASSERT_NE (getCachedChordByName ("C", "Fifth"), nullptr);

    // The pairs lie just outside the ranges: -1 and 12 for the pitch class, -1 and the number of
    // chord types for the id.
    const std::pair<int, int> misses[] = {
        {0, ChordType::adHocId}, {12, 0}, {-1, 0}, {0, -1}, {0, (int) MusicDatabase::get().chordTypes.size()}, {0, 1 << 30},
    };

    for (const auto& [pitchClass, id] : misses)
        EXPECT_EQ (getCachedChordByIds (pitchClass, id), nullptr) << pitchClass << " " << id;

    // The one new entry is "C Fifth" from above; the six misses add none.
    EXPECT_EQ (chordCache().size(), before + 1);

    const auto maj = getChordTypeByName ("maj");
    ASSERT_NE (maj, nullptr);
    // A hit before clearing shows that the null afterwards comes from the clearing.
    ASSERT_NE (getCachedChordByIds (2, maj->id), nullptr);

    clearChordCache();
    EXPECT_EQ (getCachedChordByIds (2, maj->id), nullptr);

    // A lookup by name fills the index again.
    const auto rebuilt = getCachedChordByName ("D", "maj");
    ASSERT_NE (rebuilt, nullptr);
    EXPECT_EQ (getCachedChordByIds (2, maj->id), rebuilt);
}

TEST (ChordCacheByIds, AHitAllocatesNothing)
{
    MusicDatabaseHolder database;
    // Collected before counting starts, because push_back allocates.
    std::vector<int> ids;

    for (const auto& type : MusicDatabase::get().chordTypes)
        ids.push_back (type->id);

    size_t found = 0;

    {
        test::ScopedAllocationCounter counter;

        for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
            for (const auto id : ids)
                found += getCachedChordByIds (pitchClass, id) != nullptr ? 1u : 0u;

        EXPECT_EQ (counter.getCount(), 0u);
    }

    // Without this, lookups that all missed would pass the allocation check too.
    EXPECT_EQ (found, 12 * ids.size());
}
