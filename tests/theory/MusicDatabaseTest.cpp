/*
 * Checks the shared database's lifetime, its scale tables and the lookups that read them. Holders
 * share one build: the first fills the tables and the last to go empties them, while scales that a
 * caller kept live on. Each test therefore creates a holder, or a manager that acts as one, before
 * it looks anything up. Tests that expect empty tables depend on no holder being alive at that
 * point, so a holder with a longer life, such as a global one, would break them.
 */
#include "theory/MusicDatabase.h"
#include "data/SharedMusicDatabase.h"
#include "core/HarvexManager.h"

#include <gtest/gtest.h>

#include <thread>

using namespace harvex;

namespace
{
// Uses find, not operator[], so that a miss returns null without adding a key; the table size
// checked after a run of misses depends on this.
ScalePtr scaleNamed (const juce::String& name)
{
    const auto it = MusicDatabase::get().scalesByName.find (name);
    return it != MusicDatabase::get().scalesByName.end() ? it->second : ScalePtr();
}

// Covers the note and scale tables only; the chord tables are not looked at.
bool tablesAreEmpty()
{
    return MusicDatabase::get().notesByName.empty() && MusicDatabase::get().notesByPitchClass.empty() && MusicDatabase::get().scaleTypes.empty() && MusicDatabase::get().scaleTypesByName.empty() &&
           MusicDatabase::get().modesByParentScale.empty() && MusicDatabase::get().allScales.empty() && MusicDatabase::get().scalesById.empty() && MusicDatabase::get().scalesByName.empty();
}

// Must equal the uuid of scale type 0, which CatalogueTables checks; the uuid lookups build on it.
const juce::Uuid majorTypeUuid ("92345c1c9f7049c7b65fbd1f80e30451");
} // namespace

TEST (MusicDatabase, BuildsEveryScaleInRootMajorOrder)
{
    ASSERT_TRUE (tablesAreEmpty());
    MusicDatabaseHolder database;

    // 12 roots times 67 types give 804 scales. The name table is larger because a black key is
    // filed under three names, such as "C#/Db", "C#" and "Db": 7 + 5 * 3 = 22 root names, times 67
    // is 1474.
    ASSERT_EQ (MusicDatabase::get().scaleTypes.size(), 67u);
    ASSERT_EQ (MusicDatabase::get().allScales.size(), 804u);
    EXPECT_EQ (MusicDatabase::get().scalesById.size(), 804u);
    EXPECT_EQ (MusicDatabase::get().scalesByName.size(), 1474u);

    for (size_t i = 0; i < MusicDatabase::get().allScales.size(); ++i)
    {
        const auto& scale = *MusicDatabase::get().allScales[i];
        // Types vary fastest, so index = root * 67 + type. The last index, 803, is 11 * 67 + 66:
        // root B with the last type.
        ASSERT_EQ (scale.getRootNote(), allNotes()[i / 67]) << i;
        ASSERT_EQ (scale.getScaleType(), MusicDatabase::get().scaleTypes[i % 67]) << i;
        ASSERT_EQ (scale.getScaleType()->id, (int) (i % 67));
    }

    EXPECT_EQ (MusicDatabase::get().allScales[0], scaleNamed ("C Major scale"));
    EXPECT_EQ (MusicDatabase::get().allScales[1], scaleNamed ("C Dorian mode"));
    EXPECT_EQ (MusicDatabase::get().allScales[67], scaleNamed ("C#/Db Major scale"));
    EXPECT_EQ (MusicDatabase::get().allScales[803], scaleNamed ("B Minor Blues Hexatonic Scale"));
}

TEST (MusicDatabase, LookupByEveryNameForm)
{
    MusicDatabaseHolder database;
    const auto cSharpMajor = scaleNamed ("C#/Db Major scale");
    ASSERT_NE (cSharpMajor, nullptr);

    // Index 10 * 67 + 1 is root A#/Bb with type 1, Dorian. All three spellings must lead to that
    // same object, not to equal copies.
    const std::pair<const char*, ScalePtr> cases[] = {
        {"C# Major scale", cSharpMajor},
        {"Db Major scale", cSharpMajor},
        {"C Major scale", MusicDatabase::get().allScales[0]},
        {"A#/Bb Dorian mode", MusicDatabase::get().allScales[10 * 67 + 1]},
        {"Bb Dorian mode", MusicDatabase::get().allScales[10 * 67 + 1]},
        {"A# Dorian mode", MusicDatabase::get().allScales[10 * 67 + 1]},
        {"B# Major scale", nullptr}, // white keys are named by their name only
        {"Dbb Major scale", nullptr},
        {"c major scale", nullptr},         // case matters
        {"C Natural Minor scale", nullptr}, // the member key is no name
        {"C Ionian mode", nullptr},         // nor is an alternative name
        {"", nullptr},
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (scaleNamed (text), expected) << text;

    EXPECT_EQ (MusicDatabase::get().scalesByName.size(), 1474u); // misses inserted nothing
}

TEST (MusicDatabase, LookupByUuidsAndByRootAndType)
{
    MusicDatabaseHolder database;

    EXPECT_EQ (getScaleByUuids (allNotes()[0]->uuid, majorTypeUuid), MusicDatabase::get().allScales[0]);
    EXPECT_EQ (getScaleByUuids (juce::Uuid::null(), juce::Uuid::null()), nullptr);
    EXPECT_EQ (getScaleByUuids (allNotes()[0]->uuid, juce::Uuid::null()), nullptr);
    EXPECT_EQ (getScaleByUuids (majorTypeUuid, allNotes()[0]->uuid), nullptr); // halves swapped
    EXPECT_EQ (getScaleByUuids (silentNote()->uuid, majorTypeUuid), nullptr);

    // Root 7 is G and type 5 is the minor scale.
    EXPECT_EQ (getScaleByRootAndType (7, 5), scaleNamed ("G Minor scale"));
    EXPECT_EQ (getScaleByRootAndType (12, 0), nullptr);
    // Each argument has its own range check. By the index formula alone, 0 * 67 + 67 would land on
    // C#/Db Major instead of giving null.
    EXPECT_EQ (getScaleByRootAndType (0, 67), nullptr);
    EXPECT_EQ (getScaleByRootAndType (0, -1), nullptr);

    EXPECT_EQ (getScaleTypeById (5)->name, "Minor scale");
    EXPECT_EQ (getScaleTypeByName ("Minor scale"), MusicDatabase::get().scaleTypes[5]);
    EXPECT_EQ (getScaleTypeByName ("Natural Minor scale"), nullptr);
}

TEST (MusicDatabase, CatalogueTables)
{
    MusicDatabaseHolder database;

    EXPECT_EQ (MusicDatabase::get().scaleTypes[0]->name, "Major scale");
    EXPECT_EQ (MusicDatabase::get().scaleTypes[0]->uuid, majorTypeUuid);
    // The double space is part of the expected text.
    EXPECT_EQ (MusicDatabase::get().scaleTypes[1]->getModeText(), "Major  2nd");
    EXPECT_EQ (capitaliseFirstLetter (*MusicDatabase::get().scaleTypes[21]), "Melodic minor");

    // Family keys are lower case and matched exactly. A count of 0 stands for a key that must be
    // absent.
    const std::pair<const char*, size_t> families[] = {
        {"major", 7},          {"harmonic minor", 7}, {"major pentatonic", 5}, {"major blues hexatonic", 6},
        {"HARMONIC MINOR", 0}, {"MAJOR", 0}};
    for (const auto& [family, count] : families)
    {
        const auto it = MusicDatabase::get().modesByParentScale.find (family);
        EXPECT_EQ (it != MusicDatabase::get().modesByParentScale.end() ? it->second.size() : 0u, count) << family;

        if (count > 0)
        {
            // Modes are keyed by degree, counting from 1, so the first entry is the parent scale
            // itself.
            EXPECT_EQ (it->second.begin()->first, 1);
        }
    }
    EXPECT_EQ (MusicDatabase::get().modesByParentScale.size(), 10u);

    // The set drops duplicates, so a size of 67 proves that no two types share a uuid.
    std::set<juce::Uuid> uuids;
    for (const auto& type : MusicDatabase::get().scaleTypes)
        uuids.insert (type->uuid);
    EXPECT_EQ (uuids.size(), 67u);
}

TEST (MusicDatabase, CatalogueModesAreRotationsOfTheirFamily)
{
    MusicDatabaseHolder database;

    for (const auto& [family, modes] : MusicDatabase::get().modesByParentScale)
    {
        const auto& first = modes.at (1)->semitones;

        for (const auto& [degree, type] : modes)
        {
            SCOPED_TRACE (type->name);
            // Stops on a length mismatch, because the loop below indexes both lists with the same
            // i.
            ASSERT_EQ (type->semitones.size(), first.size());
            ASSERT_EQ (type->formula[0], "1");

            for (size_t i = 0; i < first.size(); ++i)
            {
                // Degrees count from 1, hence the - 1, and the index wraps past the last tone. For
                // Dorian (degree 2 of 0 2 4 5 7 9 11), i = 6 wraps to tone 0, and 0 - 2 = -2
                // becomes 10. The + 12 is needed because % keeps the sign of a negative number in
                // C++.
                const auto from = first[((size_t) degree - 1 + i) % first.size()];
                EXPECT_EQ (type->semitones[i], ((from - first[(size_t) degree - 1]) % 12 + 12) % 12);
            }

            // Seven-tone modes are spelled by position, so tone i carries the digit i + 1.
            if (first.size() == 7)
            {
                for (int i = 0; i < 7; ++i)
                    EXPECT_EQ (degreeDigitOf (type->formula[i]), i + 1);
            }
        }
    }
}

TEST (MusicDatabase, SecondHolderSharesAndLastHolderFrees)
{
    ScalePtr before;
    {
        MusicDatabaseHolder first;
        before = scaleNamed ("C Major scale");
        {
            MusicDatabaseHolder second;
            // Both holders must refer to one shared object, not to two equal ones.
            EXPECT_EQ (&first.get(), &second.get());
            EXPECT_EQ (scaleNamed ("C Major scale"), before);
            EXPECT_EQ (MusicDatabase::get().allScales.size(), 804u);
        }
        EXPECT_EQ (scaleNamed ("C Major scale"), before); // the first holder still has it
    }

    EXPECT_TRUE (tablesAreEmpty());
    ASSERT_NE (before, nullptr); // what a caller kept stays valid
    EXPECT_EQ (before->getScaleType()->name, "Major scale");

    MusicDatabaseHolder again;
    const auto after = scaleNamed ("C Major scale");
    ASSERT_NE (after, nullptr);
    // Since before still keeps the old scale alive, its address cannot be reused, so different
    // pointers prove a fresh build.
    EXPECT_NE (after, before);
    EXPECT_NE (after->getScaleType(), before->getScaleType());
    EXPECT_EQ (MusicDatabase::get().allScales.size(), 804u); // exactly one build's entries
    EXPECT_EQ (MusicDatabase::get().scalesByName.size(), 1474u);
}

TEST (MusicDatabase, ConcurrentFirstHoldersBuildOnce)
{
    ScalePtr seen[2];
    // Kept outside the threads so that both holders outlive them. As locals inside the lambdas,
    // one could be released before the other was made, and the second would then build again and
    // yield a different scale.
    std::unique_ptr<MusicDatabaseHolder> holders[2];

    std::thread a (
        [&]
        {
            // Each thread writes only its own slot, and the slots are read after both joins, so
            // the test needs no lock.
            holders[0] = std::make_unique<MusicDatabaseHolder>();
            seen[0] = scaleNamed ("G Major scale");
        });
    std::thread b (
        [&]
        {
            holders[1] = std::make_unique<MusicDatabaseHolder>();
            seen[1] = scaleNamed ("G Major scale");
        });
    a.join();
    b.join();

    ASSERT_NE (seen[0], nullptr);
    EXPECT_EQ (seen[0], seen[1]); // each returned only after the one build had finished
    EXPECT_EQ (MusicDatabase::get().allScales.size(), 804u);
}

TEST (MusicDatabase, HubHoldsTheDatabase)
{
    ScalePtr fromFirstHub;
    {
        HarvexManager first (nullptr);
        fromFirstHub = scaleNamed ("C Major scale");
        ASSERT_NE (fromFirstHub, nullptr);

        // A second manager shares the first one's build. Both end with this block, which must
        // empty the tables.
        HarvexManager second (nullptr);
        EXPECT_EQ (scaleNamed ("C Major scale"), fromFirstHub);
    }

    EXPECT_TRUE (tablesAreEmpty());

    HarvexManager third (nullptr);
    // The old scale is still held, so an unequal pointer means the third manager triggered a new
    // build.
    EXPECT_NE (scaleNamed ("C Major scale"), fromFirstHub);
}

// The holder's database is the live one while it is held; without a holder every table reads empty.
TEST (MusicDatabaseLive, HolderMakesItsDatabaseTheLiveOne)
{
    {
        MusicDatabaseHolder holder;
        // Compares addresses: the static accessor must reach the very object that the holder owns,
        // not a copy.
        EXPECT_EQ (&MusicDatabase::get(), &holder->getDatabase());
        EXPECT_EQ (MusicDatabase::get().allScales.size(), 804u);
    }

    EXPECT_TRUE (MusicDatabase::get().allScales.empty());
    // Root 0 and type 0 are valid in a filled database, so null here comes from the empty tables,
    // which the lookup must not index into.
    EXPECT_EQ (getScaleByRootAndType (0, 0), nullptr);
}
