/*
 * Checks how chord sets are loaded from the compiled-in document and from a user's folder, looked
 * up, turned into chords and shared between holders. One fixture gives its tests tables of their
 * own and makes them live, since the lookup by uuid reads the live tables. Other tests go through
 * ContentLibraryHolder, where the first holder loads everything and the last one frees it, and
 * user sets are scanned only once a holder names a folder. Index numbers and uuids must stay the
 * same from load to load, so several tests pin them down exactly.
 */
#include "data/ContentLibrary.h"
#include "data/SharedMusicDatabase.h"
#include "core/settings/SettingsTestSupport.h"
#include "data/ChordSetLoader.h"
#include "data/ExpressionLibrary.h"
#include "data/UserChordSets.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <thread>

using namespace harvex;

namespace
{
// Removes the dashes, so the tests can write ids in the usual form.
juce::Uuid uuidOf (const char* text)
{
    return juce::Uuid (juce::String (text).removeCharacters ("-"));
}

std::vector<int> keysOf (const std::map<int, ChordSetPtr>& table)
{
    std::vector<int> keys;
    for (const auto& [k, v] : table)
        keys.push_back (k);
    return keys;
}

// Both ends are included, so range (1, 14) has 14 numbers.
std::vector<int> range (int first, int last)
{
    std::vector<int> r;
    for (int i = first; i <= last; ++i)
        r.push_back (i);
    return r;
}

/** Holds the music database and loads the built-in sets into tables of its own, live while the test runs. */
class BuiltInChordSets : public ::testing::Test
{
protected:
    void SetUp() override { ChordSetTables::setLive (&tables); }
    void TearDown() override { ChordSetTables::setLive (nullptr); }

    // Held before any load, as the loader needs the scales of the music database to detect the
    // scale of a voicing set.
    MusicDatabaseHolder database;
    ChordSetTables tables;
};

/** A home folder of its own, so that the library reads and creates its sets folder there. */
class ContentLibraryHolders : public ::testing::Test
{
protected:
    test::TemporaryHome home;
};
} // namespace

TEST_F (BuiltInChordSets, GroupsTakeTheirIndexRanges)
{
    loadChordSetsFromJson (tables);

    // One running index goes through the groups: 14 voicing sets, then 233 songs, then 299 artist
    // and community sets, which share one table, up to 546.
    EXPECT_EQ (keysOf (tables.voicingSets), range (1, 14));
    EXPECT_EQ (keysOf (tables.songSets), range (15, 247));
    EXPECT_EQ (keysOf (tables.artistSets), range (248, 546));
    EXPECT_TRUE (tables.userSets.empty());
    EXPECT_EQ (tables.voicingSetScales.size(), 14u);
    EXPECT_EQ (tables.songSetsByUuid.size(), 233u);
    EXPECT_EQ (tables.artistSetsByUuid.size(), 299u);
    EXPECT_EQ (tables.voicingSetsByUuid.size(), 14u);

    // The artist table holds two groups, told apart by folder and type: 269 sets up to index 516
    // and 30 from 517.
    const struct
    {
        const std::map<int, ChordSetPtr>& table;
        int first, last;
        const char *folder, *type, *category;
    } groups[] = {
        {tables.voicingSets, 1, 14, "Voicings", "voicing", "Default"},
        {tables.songSets, 15, 247, "Song Sets", "song", "Default"},
        {tables.artistSets, 248, 516, "Artist Sets", "artist", "Artist"},
        {tables.artistSets, 517, 546, "Community", "community", "Default"},
    };

    std::set<juce::Uuid> uuids;

    for (const auto& g : groups)
    {
        for (int i = g.first; i <= g.last; ++i)
        {
            const auto& set = g.table.at (i);
            EXPECT_EQ (set->index, i);
            EXPECT_EQ (set->folder, g.folder) << i;
            EXPECT_EQ (set->type, g.type) << i;
            EXPECT_EQ (set->category, g.category) << i;
            EXPECT_TRUE (set->fileName.isEmpty());
            EXPECT_EQ (set->getTransposition(), 0);
            EXPECT_FALSE (set->voicings.empty());
            EXPECT_FALSE (set->uuid.isNull());
            uuids.insert (set->uuid);

            for (const auto& v : set->voicings)
            {
                EXPECT_EQ (v->kind, g.type);
                EXPECT_EQ (v->relativePitch, 0);
                EXPECT_EQ (v->transposition, 0);
                EXPECT_FALSE (v->intervals.empty());
            }
        }
    }

    // 14 + 233 + 299 = 546, so no uuid is used twice, even between groups.
    EXPECT_EQ (uuids.size(), 546u);
    EXPECT_EQ (tables.artistSets.at (248)->source, tables.artistSets.at (248)->subfolder);
    EXPECT_EQ (tables.songSets.at (15)->source, "Harvex");
    EXPECT_TRUE (tables.voicingSets.at (1)->subfolder.isEmpty());
}

// Each voicing set is a diatonic family in C, so its chords rank one scale first.
TEST_F (BuiltInChordSets, VoicingSetsKeepTheirDetectedScale)
{
    loadChordSetsFromJson (tables);

    // Entry i - 1 belongs to set i, as the indexes start at 1.
    const char* const expected[] = {
        "C Major scale",          "C Major scale",
        "C Major scale",          "C Major scale",
        "C Major scale",          "C Major scale",
        "C Major scale",          "C Major scale",
        "C Major scale",          "C Major scale",
        "C Minor scale",          "C Minor scale",
        "C Harmonic Minor scale", "C Melodic Minor scale (asc)",
    };

    ASSERT_EQ (tables.voicingSetScales.size(), 14u);

    for (int i = 1; i <= 14; ++i)
    {
        const auto& id = tables.voicingSetScales.at (i);
        ASSERT_FALSE (id.isNull()) << i;
        const auto scale = getScaleById (id);
        ASSERT_NE (scale, nullptr) << i;
        EXPECT_EQ (scale->getName(), expected[i - 1]) << tables.voicingSets.at (i)->name;
    }
}

// Every note lies in some scale, so only an empty scale table leaves a voicing set without one.
TEST (ChordSetLoader, VoicingSetOfNoScaleStoresTheZeroId)
{
    // This test creates no holder, so the scale table must be empty; a holder left over from
    // another test would show up here.
    ASSERT_TRUE (MusicDatabase::get().allScales.empty());
    ChordSetTables tables;
    loadChordSetsFromJson (tables,
                           R"({"Voicings":[{"name":"n","type":"voicing","category":"Default","source":"Harvex",)"
                           R"("folder":"Voicings","subfolder":"","voicings":[{"intervals":[0,4,7]}],)"
                           R"("uuid":"11111111-1111-4111-8111-111111111111"}]})");
    ASSERT_EQ (tables.voicingSets.size(), 1u);
    // The entry exists and holds a null id; at would throw if the set had been left out.
    EXPECT_TRUE (tables.voicingSetScales.at (1).isNull());
}

TEST_F (BuiltInChordSets, RebuildKeepsIndexesAndUuidsAndHeldSetsStayUsable)
{
    loadChordSetsFromJson (tables);
    std::map<int, juce::Uuid> first;
    for (const auto* table : {&tables.voicingSets, &tables.songSets, &tables.artistSets})
        for (const auto& [i, s] : *table)
            first[i] = s->uuid;

    // Kept across the reload to show that a shared pointer to an old set stays usable after the
    // tables are refilled.
    const auto held = tables.songSets.at (15);
    const auto heldName = held->name;

    // The folder name ends in a fresh uuid, so no folder of that name is there and no user set
    // joins the tables.
    loadChordSets (tables, juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("harvex-no-sets-" + juce::Uuid().toString()));
    std::map<int, juce::Uuid> second;
    for (const auto* table : {&tables.voicingSets, &tables.songSets, &tables.artistSets})
        for (const auto& [i, s] : *table)
            second[i] = s->uuid;

    EXPECT_EQ (first, second);
    // The reload makes new objects, so a pointer can't be used to recognise a set across loads;
    // the index and uuid can.
    EXPECT_NE (tables.songSets.at (15), held);
    EXPECT_EQ (held->name, heldName);
    EXPECT_EQ (makeChordsOfSet (held, 3).size(), held->voicings.size());
}

TEST_F (BuiltInChordSets, LookupByUuid)
{
    loadChordSetsFromJson (tables);

    for (const auto* table : {&tables.songSets, &tables.artistSets})
        for (const auto& [i, s] : *table)
            ASSERT_EQ (getChordSetByUuid (s->uuid), s) << i;

    // Voicing sets have uuids too, but this lookup doesn't search them, so a caller with such an
    // id gets null.
    for (const auto& [i, s] : tables.voicingSets)
        EXPECT_EQ (getChordSetByUuid (s->uuid), nullptr) << i;

    EXPECT_EQ (getChordSetByUuid (juce::Uuid()), nullptr);
    EXPECT_EQ (getChordSetByUuid (juce::Uuid::null()), nullptr);
}

TEST_F (BuiltInChordSets, ChordsOfASetFollowItsVoicings)
{
    loadChordSetsFromJson (tables);
    const auto& set = tables.voicingSets.at (1);
    const auto chords = makeChordsOfSet (set, 3);
    ASSERT_EQ (chords.size(), set->voicings.size());

    for (size_t i = 0; i < chords.size(); ++i)
    {
        // The chord holds the set's own voicing object, compared by pointer, not a copy.
        EXPECT_EQ (chords[i]->getVoicing(), set->voicings[i]);
        EXPECT_EQ (chords[i]->getOctave(), 3);
        EXPECT_EQ (chords[i]->getInversion(), 0);
        ASSERT_NE (chords[i]->getType(), nullptr);
        EXPECT_NE (chords[i]->getType()->name, "?") << i;
    }

    EXPECT_TRUE (makeChordsOfSet (nullptr, 3).empty());
}

TEST_F (BuiltInChordSets, ChordsMovedIntoAnotherScale)
{
    loadChordSetsFromJson (tables);
    const auto major = getScaleByName ("C Major scale");
    const auto& triads = tables.voicingSets.at (1);
    ASSERT_EQ (triads->voicings.size(), 7u);

    struct Row
    {
        const char* target;
        bool nearest;
        std::vector<int> roots;
        std::vector<const char*> types;
        std::vector<int> firstPitches;
    };

    // nearest decides the direction of the move: from C to A it goes 3 semitones down, 60 to 57,
    // and without it 9 up, 60 to 69. The roots and types are those of the target scale, step by
    // step; in C minor the first chord C E G becomes C Eb G, 60 63 67.
    const Row rows[] = {
        {"C Minor scale",
         true,
         {0, 2, 3, 5, 7, 8, 10},
         {"min", "dim", "maj", "min", "min", "maj", "maj"},
         {60, 63, 67}},
        {"A Minor scale",
         true,
         {9, 11, 0, 2, 4, 5, 7},
         {"min", "dim", "maj", "min", "min", "maj", "maj"},
         {57, 60, 64}},
        {"A Minor scale",
         false,
         {9, 11, 0, 2, 4, 5, 7},
         {"min", "dim", "maj", "min", "min", "maj", "maj"},
         {69, 72, 76}},
    };

    for (const auto& row : rows)
    {
        const auto chords = makeChordsOfSetInScale (triads, major, getScaleByName (row.target), 3, row.nearest);
        ASSERT_EQ (chords.size(), row.roots.size()) << row.target;

        for (size_t i = 0; i < chords.size(); ++i)
        {
            ASSERT_NE (chords[i]->getRoot(), nullptr);
            EXPECT_EQ (chords[i]->getRoot()->pitchClass, row.roots[i]) << row.target << " " << i;
            EXPECT_EQ (chords[i]->getType()->name, row.types[i]) << row.target << " " << i;
        }

        EXPECT_EQ (chords[0]->getPitches (true), row.firstPitches) << row.target;
    }

    // A voicing left with one pitch names no chord and drops out: F A C loses F in the pentatonic scale.
    const auto fifths = std::make_shared<ChordSet> (
        "n",
        std::vector<VoicingPtr>{std::make_shared<const Voicing> (std::vector<int>{5, 9, 12}, "song", 0, 0),
                                std::make_shared<const Voicing> (std::vector<int>{5, 17}, "song", 0, 0)},
        "Song Sets", "", juce::Uuid(), 1, "song", "Default", "Harvex", "");
    // Octave 3 puts C at 60: the first voicing keeps A and C, 60 + 9 = 69 and 60 + 12 = 72, while
    // the second has only F in two octaves and gives no chord.
    const auto moved = makeChordsOfSetInScale (fifths, major, getScaleByName ("C Major Pentatonic scale"), 3, true);
    ASSERT_EQ (moved.size(), 1u);
    EXPECT_EQ (moved[0]->getPitches (true), (std::vector<int>{69, 72}));
    EXPECT_TRUE (makeChordsOfSetInScale (nullptr, major, major, 3, true).empty());
}

TEST_F (BuiltInChordSets, DocumentEdgeCases)
{
    // Fills in the fields that don't matter here, so a case shows just its type, uuid and
    // voicings.
    const auto set = [] (const char* type, const char* uuid, const char* voicings)
    {
        return juce::String ("{\"name\":\"n\",\"type\":\"") + type +
               "\",\"category\":\"Default\",\"source\":\"Harvex\"," +
               "\"folder\":\"x\",\"subfolder\":\"s\",\"voicings\":" + voicings + ",\"uuid\":\"" + uuid + "\"}";
    };

    const auto* a = "11111111-1111-4111-8111-111111111111";
    const auto* b = "22222222-2222-4222-8222-222222222222";
    const auto* c = "33333333-3333-4333-8333-333333333333";
    const auto* d = "44444444-4444-4444-8444-444444444444";

    // A set whose every voicing is empty takes no index; a set of another group takes one and is filed nowhere.
    loadChordSetsFromJson (tables, "{\"Song Sets\":[" + set ("song", a, "[{\"intervals\":[]}]") + "," +
                                       set ("song", b, "[{\"intervals\":[]},{\"intervals\":[0,4,7]}]") + "]," +
                                       "\"Elsewhere\":[" + set ("song", c, "[{\"intervals\":[0]}]") + "]," +
                                       "\"Community\":[" + set ("community", d, "[{\"intervals\":[0,3,7]}]") + "]}");

    // The song set with id a gets no index, b gets 1, the set in Elsewhere uses up 2 and the
    // Community set gets 3.
    ASSERT_EQ (keysOf (tables.songSets), std::vector<int>{1});
    EXPECT_EQ (tables.songSets.at (1)->uuid, uuidOf (b));
    // The empty voicing inside a kept set is dropped as well.
    EXPECT_EQ (tables.songSets.at (1)->voicings.size(), 1u);
    EXPECT_EQ (keysOf (tables.artistSets), std::vector<int>{3});
    EXPECT_EQ (tables.artistSets.at (3)->folder, "Community");
    EXPECT_EQ (getChordSetByUuid (uuidOf (c)), nullptr);

    // Valid JSON that is not an object still empties the tables, so the sets of the load above are
    // gone.
    loadChordSetsFromJson (tables, "[1, 2]");
    EXPECT_TRUE (tables.songSets.empty());
    EXPECT_TRUE (tables.artistSets.empty());
}

TEST_F (ContentLibraryHolders, SecondHolderSharesAndLastHolderFrees)
{
    {
        // The first holder loads sets, tunings, expressions and the music database; they become
        // visible through the live getters.
        ContentLibraryHolder first;
        EXPECT_EQ (ChordSetTables::get().songSets.size(), 233u);
        EXPECT_EQ (GuitarTunings::get().tunings.size(), 34u);
        EXPECT_EQ (ExpressionTables::get().expressionSetsById.size(), 562u);
        EXPECT_FALSE (MusicDatabase::get().allScales.empty());
        // Compared below to show that a second holder does not load again: a reload would put a
        // new object here.
        const auto held = ChordSetTables::get().songSets.at (15);

        {
            ContentLibraryHolder second;
            EXPECT_EQ (&first.get(), &second.get());
            EXPECT_EQ (ChordSetTables::get().songSets.at (15), held);
        }

        EXPECT_EQ (ChordSetTables::get().songSets.size(), 233u);
    }

    // With no holder left the getters still work and return empty tables.
    EXPECT_TRUE (ChordSetTables::get().songSets.empty());
    EXPECT_TRUE (ChordSetTables::get().artistSets.empty());
    EXPECT_TRUE (ChordSetTables::get().voicingSets.empty());
    EXPECT_TRUE (ChordSetTables::get().voicingSetScales.empty());
    EXPECT_TRUE (ChordSetTables::get().songSetsByUuid.empty());
    EXPECT_TRUE (GuitarTunings::get().tunings.empty());
    EXPECT_TRUE (ExpressionTables::get().expressionSetsById.empty());
    EXPECT_TRUE (ExpressionTables::get().expressionIdByUuid.empty());
    // The library held the database; with the last library gone, it went too.
    EXPECT_TRUE (MusicDatabase::get().allScales.empty());

    // Loading must work again after everything was freed, not just once per process.
    ContentLibraryHolder again;
    EXPECT_EQ (ChordSetTables::get().songSets.size(), 233u);
    EXPECT_EQ (ChordSetTables::get().artistSets.size(), 299u);
    EXPECT_EQ (GuitarTunings::get().tunings.size(), 34u);
}

TEST_F (ContentLibraryHolders, UserSetsComeFromTheFolderTheFirstHolderNames)
{
    const auto folder = home.folder.getChildFile ("My Sets");
    // Creating the file also creates its missing parent folder, before the text is written.
    folder.getChildFile ("Mine.xml").create();
    folder.getChildFile ("Mine.xml")
        .replaceWithText (R"(<CHORDSET version="2" uuid="0f8e3b6a-51c2-4d7e-9a10-3c4b5d6e7f80">)"
                          R"(<CHORD><NOTE MIDI="60"/><NOTE MIDI="64"/></CHORD></CHORDSET>)");

    // The library itself reads no settings: the built-in sets alone until a holder names the folder.
    ContentLibraryHolder library;
    EXPECT_TRUE (ChordSetTables::get().userSets.empty());
    // Constructing the library must not create the default folder on disk either.
    EXPECT_FALSE (harvex_settings_data::getDefaultSetsFolder().exists());

    library->loadUserSetsOnce (folder);
    ASSERT_EQ (ChordSetTables::get().userSets.size(), 1u);
    // User sets are numbered from 10000, well clear of the built-in indexes that end at 546, and
    // take their name from the file.
    EXPECT_EQ (ChordSetTables::get().userSets.at (10000)->name, "Mine");
    EXPECT_EQ (getChordSetByUuid (uuidOf ("0f8e3b6a-51c2-4d7e-9a10-3c4b5d6e7f80")),
               ChordSetTables::get().userSets.at (10000));

    // A later holder of the same load does not scan again.
    const auto first = ChordSetTables::get().userSets.at (10000);
    {
        ContentLibraryHolder second;
        // The folder passed here is ignored, because the user sets have already been loaded once
        // for this library.
        second->loadUserSetsOnce (home.folder.getChildFile ("Other"));
    }
    EXPECT_EQ (ChordSetTables::get().userSets.at (10000), first);
    EXPECT_FALSE (home.folder.getChildFile ("Other").exists());

    // A rescan of another folder replaces only the user sets.
    const auto held = ChordSetTables::get().songSets.at (15);
    // Calls the loader directly, as loadUserSetsOnce would do nothing by now.
    loadUserChordSets (library->getChordSets(), home.folder.getChildFile ("Empty"));
    EXPECT_TRUE (ChordSetTables::get().userSets.empty());
    EXPECT_TRUE (ChordSetTables::get().userSetsByUuid.empty());
    EXPECT_EQ (ChordSetTables::get().songSets.at (15), held);
}

// Two instances constructed at once on two threads: one load, and neither returns before it is done.
TEST (TsanContentLibrary, ConcurrentFirstHoldersLoadOnce)
{
    // Declared before the holders, so it is destroyed after them.
    test::TemporaryHome home;
    std::unique_ptr<ContentLibraryHolder> holders[2];
    std::thread other ([&] { holders[1] = std::make_unique<ContentLibraryHolder>(); });
    holders[0] = std::make_unique<ContentLibraryHolder>();
    // Checked before the join: the other thread may still be constructing its holder, yet the
    // tables must be complete as soon as this one has returned.
    EXPECT_EQ (ChordSetTables::get().songSets.size(), 233u);
    // holders[1] is written by the other thread, so it may be read only after the join.
    other.join();

    EXPECT_EQ (&holders[0]->get(), &holders[1]->get());
    EXPECT_EQ (ChordSetTables::get().songSets.size(), 233u);
    EXPECT_EQ (ChordSetTables::get().artistSets.size(), 299u);
    EXPECT_EQ (GuitarTunings::get().tunings.size(), 34u);
}
