/*
 * Exercises the phrase library from loading to lookup. Tests read either the shipped zip or small
 * archives built in memory from hand-made JSON phrases, then inspect the id, name and uuid tables,
 * the scale given to a phrase and the warnings logged. The fixture makes its own tables live and
 * its own logger current, because the lookup functions take no table argument and the loader's
 * complaints arrive through the logger. A load therefore has to come before the lookups that
 * depend on it. The last tests turn parsed phrases into the baked binary form and back, and check
 * that damaged baked data is refused.
 */
#include "data/ExpressionLibrary.h"
#include "data/PhraseArchive.h"
#include "data/SharedMusicDatabase.h"
#include "detection/Analyse.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"

#include "HarvexData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace harvex;

namespace
{
// Keeps logged lines in memory, so a test can check that a warning appeared and also that a clean
// load logged nothing.
struct CapturingLogger : juce::Logger
{
    void logMessage (const juce::String& m) override { lines.add (m); }
    juce::StringArray lines;
};

/** The scale names the phrase scales are checked against need the music database. Loads into
    tables of its own, live while the test runs. */
class ExpressionLibraryTest : public ::testing::Test
{
protected:
    // Lookups such as getExpressionSetById name no table, so the fixture's tables have to be live
    // before a test body runs.
    void SetUp() override
    {
        juce::Logger::setCurrentLogger (&logger);
        ExpressionTables::setLive (&tables);
    }

    // Both globals point at members of this fixture. They are reset here, while those members
    // still exist, so nothing is left pointing at a destroyed logger or table.
    void TearDown() override
    {
        ExpressionTables::setLive (nullptr);
        juce::Logger::setCurrentLogger (nullptr);
    }

    // Matches a substring of a line, so callers can leave out the log prefix and the leading part
    // of an entry's path.
    bool logged (const juce::String& fragment) const
    {
        for (const auto& line : logger.lines)
            if (line.contains (fragment))
                return true;

        return false;
    }

    // Declared first, so it is constructed before the tables and logger and destroyed after them.
    MusicDatabaseHolder database;
    ExpressionTables tables;
    CapturingLogger logger;
};

// An unknown name gives a default-constructed id instead of dereferencing a null scale.
ScaleId scaleIdNamed (const juce::String& name)
{
    const auto scale = getScaleByName (name);
    return scale != nullptr ? scale->getScaleId() : ScaleId();
}

// Collects from the live tables in ascending id order. The profile test depends on that order when
// it counts sets by position.
std::vector<ConstExpressionSetPtr> setsOfFolder (const juce::String& folder)
{
    std::vector<ConstExpressionSetPtr> sets;

    for (const auto& [id, set] : ExpressionTables::get().expressionSetsById)
        if (set->folder == folder)
            sets.push_back (set);

    return sets;
}

//==============================================================================
/** A well-formed phrase file: two beats of C and E. */
juce::var makePhrase (const juce::String& name, const juce::String& uuid)
{
    // DynamicObject is reference counted. The raw pointers in this function get their owner when
    // they are wrapped in a juce::var, which then shares the object rather than copying it.
    auto* signature = new juce::DynamicObject();
    signature->setProperty ("numerator", 4);
    signature->setProperty ("denominator", 4);

    auto* meta = new juce::DynamicObject();
    meta->setProperty ("ticksPerBeat", 480);
    meta->setProperty ("timeSignature", juce::var (signature));
    meta->setProperty ("microsecondsPerBeat", 500000);
    // Two beats of 480 ticks. The second event starts at 480 and lasts 480, so it ends exactly at
    // 960.
    meta->setProperty ("lastPosition", 960);
    // An event's noteIndex points into this list and has to agree with its noteNumber: index 0 is
    // 60 and index 1 is 64.
    meta->setProperty ("allNotesNumber", juce::Array<juce::var>{60, 64});

    juce::Array<juce::var> events;

    for (int i = 0; i < 2; ++i)
    {
        auto* event = new juce::DynamicObject();
        event->setProperty ("noteId", i);
        event->setProperty ("noteIndex", i);
        event->setProperty ("noteNumber", i == 0 ? 60 : 64);
        event->setProperty ("velocity", 100);
        event->setProperty ("position", i * 480);
        event->setProperty ("position_offset", 0);
        event->setProperty ("duration", 480);
        event->setProperty ("duration_offset", 0);
        events.add (juce::var (event));
    }

    auto* data = new juce::DynamicObject();
    data->setProperty ("metaData", juce::var (meta));
    // The array is copied into the var at this point, so the events have to be added before this
    // line.
    data->setProperty ("events", events);

    auto* phrase = new juce::DynamicObject();
    phrase->setProperty ("name", name);
    phrase->setProperty ("cleanName", name.replaceCharacter (' ', '-'));
    phrase->setProperty ("type", "grooves");
    phrase->setProperty ("category", "Default");
    phrase->setProperty ("source", "Harvex");
    phrase->setProperty ("folder", "Grooves");
    phrase->setProperty ("subfolder", "Adagio");
    phrase->setProperty ("expressionsData", juce::var (data));
    phrase->setProperty ("octaveDiff", -1);
    // Stored as given, without a check, which lets a test pass in a malformed uuid.
    phrase->setProperty ("uuid", uuid);
    return juce::var (phrase);
}

// The var shares its object, so a change through the returned reference alters the phrase itself
// although the parameter is const. The phrase needs the nesting that makePhrase builds; otherwise
// there is no object to dereference.
juce::DynamicObject& metaOf (const juce::var& phrase)
{
    return *phrase["expressionsData"]["metaData"].getDynamicObject();
}

// Works in place like metaOf. For a phrase from makePhrase the index is 0 or 1.
juce::DynamicObject& eventOf (const juce::var& phrase, int index)
{
    return *phrase["expressionsData"]["events"][index].getDynamicObject();
}

/** Zips entries (name -> text) the way the shipped archive is made. */
juce::MemoryBlock makeArchive (const std::vector<std::pair<juce::String, juce::String>>& entries)
{
    juce::ZipFile::Builder builder;

    // The text block is a temporary, so the stream is told to keep its own copy, and the builder
    // takes ownership of the stream. The fixed time keeps the clock out of the archive; 1980 is
    // the first year a zip date can hold.
    for (const auto& [name, text] : entries)
        builder.addEntry (
            new juce::MemoryInputStream (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), true), 9, name,
            juce::Time (1980, 0, 1, 0, 0));

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

// The two differ in their last digit alone, so a lookup has to compare the whole value to tell
// them apart.
const juce::String uuidA = "0a1b2c3d-0000-4000-8000-00000000000a";
const juce::String uuidB = "0a1b2c3d-0000-4000-8000-00000000000b";
} // namespace

//==============================================================================
TEST_F (ExpressionLibraryTest, ShippedArchiveLoadsEverySetWithTheIdsOfItsFolder)
{
    // Without archive arguments the loader takes the phrases that ship with the program.
    loadExpressions (tables);

    // A skipped phrase would leave a warning, so an empty log shows that nothing was dropped. The
    // captured lines are printed if the check fails.
    EXPECT_TRUE (logger.lines.isEmpty()) << logger.lines.joinIntoString ("\n");
    ASSERT_EQ (tables.expressionSetsById.size(), 562u);
    EXPECT_EQ (tables.expressionSetsById.begin()->first, 1);
    EXPECT_EQ (tables.expressionSetsById.rbegin()->first, 562);
    EXPECT_EQ (tables.expressionIdByUuid.size(), 562u);
    EXPECT_EQ (tables.expressionSetsByName.size(), 562u);

    struct Range
    {
        const char* folder;
        int first, last;
    };

    // The ranges join without gaps: 104 + 116 + 150 + 123 + 69 = 562. A phrase added to or removed
    // from one folder shifts the ids of the folders after it, and these bounds with them.
    for (const auto& r : {Range{"Bass", 1, 104}, Range{"Grooves", 105, 220}, Range{"Melody", 221, 370},
                          Range{"Phrases", 371, 493}, Range{"Rhythms", 494, 562}})
        for (int id = r.first; id <= r.last; ++id)
            ASSERT_EQ (getExpressionSetById (id)->folder, r.folder) << id;

    // Looking a set up by uuid and by name key must return the same pointer as the id table. Two
    // sets sharing a key would fail here, since one of them would come back as the other.
    for (const auto& [id, set] : tables.expressionSetsById)
    {
        ASSERT_FALSE (set->uuid.isNull());
        ASSERT_EQ (getExpressionSetByUuid (set->uuid), set);
        ASSERT_EQ (getExpressionSetByName (set->getNameKey()), set);
        ASSERT_EQ (set->type, set->folder.toLowerCase());
    }

    const auto jazz7 = getExpressionSetByName ("Bass-Jazz Bass-Jazz 7");
    ASSERT_NE (jazz7, nullptr);
    EXPECT_EQ (jazz7->data.ticksPerBeat, 480);
    EXPECT_EQ (jazz7->data.numerator, 4);
    EXPECT_EQ (jazz7->data.denominator, 4);
    EXPECT_EQ (jazz7->data.microsecondsPerBeat, 500000);
    EXPECT_EQ (jazz7->category, "Default");
    EXPECT_EQ (jazz7->source, "Harvex");
}

TEST_F (ExpressionLibraryTest, ShippedPhrasesKeepTheRulesThePlayerReliesOn)
{
    loadExpressions (tables);
    ASSERT_EQ (tables.expressionSetsById.size(), 562u);

    std::set<int> lengthsInBeats;
    size_t eventCount = 0;

    for (const auto& [id, set] : tables.expressionSetsById)
    {
        const auto& data = set->data;
        SCOPED_TRACE (set->getNameKey().toStdString());

        // A fixed tick rate lets the checks below turn ticks into beats: 960 ticks are two beats,
        // the shortest length allowed.
        ASSERT_EQ (data.ticksPerBeat, 480);
        ASSERT_EQ (data.lastPosition % data.ticksPerBeat, 0);
        ASSERT_GE (data.lastPosition, 2 * data.ticksPerBeat);
        lengthsInBeats.insert (data.lastPosition / data.ticksPerBeat);

        for (const auto& e : data.events)
        {
            // A note may end exactly on the last position but not beyond it. With a length of 960,
            // a note at 480 may last 480 ticks and no more.
            ASSERT_LE (e.position + e.duration, data.lastPosition) << "note " << e.noteId;
            // The sign is checked before the casts to size_t, where a negative index would turn
            // into a huge one. The range check then has to pass before allNotes is indexed.
            ASSERT_GE (e.noteIndex, 0);
            ASSERT_LT ((size_t) e.noteIndex, data.allNotes.size()) << "note " << e.noteId;
            ASSERT_EQ (data.allNotes[(size_t) e.noteIndex], e.noteNumber) << "note " << e.noteId;
        }

        eventCount += data.events.size();
    }

    // std::set is sorted, so its first element is the shortest length found. This shows that the
    // two-beat minimum is really reached.
    EXPECT_EQ (*lengthsInBeats.begin(), 2);
    EXPECT_EQ (eventCount, 19298u);
}

TEST_F (ExpressionLibraryTest, DefaultSetAndEveryProfileResolve)
{
    loadExpressions (tables);

    // The uuid is written as 32 hex digits without dashes.
    const auto defaultSet = getExpressionSetByUuid (juce::Uuid ("69a50343283f4a0a8ee85c78739d9f40"));
    ASSERT_NE (defaultSet, nullptr);
    EXPECT_EQ (defaultSet->getNameKey(), "Grooves-Adagio-Adagio 1");

    const auto profiles = juce::JSON::parse (
        juce::String::fromUTF8 (HarvexData::expressionprofiles_json, HarvexData::expressionprofiles_jsonSize));
    ASSERT_TRUE (profiles.isObject());

    // Profile n is the n-th set of Grooves, then Rhythms, then Phrases.
    std::vector<ConstExpressionSetPtr> replacing;

    // Folder order matters here and differs from id order. Grooves fills profiles 1 to 116 and
    // Rhythms 117 to 185, so profile 186 is the first Phrases set, id 371, and profile 198 is id
    // 383.
    for (const auto* folder : {"Grooves", "Rhythms", "Phrases"})
        for (const auto& set : setsOfFolder (folder))
            replacing.push_back (set);

    std::set<juce::Uuid> distinct;

    // Profile keys are decimal strings counted from 1, while the vector counts from 0, hence the n
    // - 1 below.
    for (int n = 1; n <= 198; ++n)
    {
        const auto set = getExpressionSetByUuid (juce::Uuid (profiles[juce::Identifier (juce::String (n))].toString()));
        ASSERT_NE (set, nullptr) << "profile " << n;
        EXPECT_EQ (set, replacing[(size_t) n - 1]) << "profile " << n;
        distinct.insert (set->uuid);
    }

    // Together these two checks show that no two profiles share a set and that the JSON holds no
    // keys beyond 1 to 198.
    EXPECT_EQ (distinct.size(), 198u);
    EXPECT_EQ (profiles.getDynamicObject()->getProperties().size(), 198);
}

TEST_F (ExpressionLibraryTest, NameKeysAreExactAndLookupsNeverInsert)
{
    loadExpressions (tables);

    // "Color A" is also the beginning of "Color A 4". Both must resolve, so a key has to match in
    // full and not by prefix.
    const auto base = getExpressionSetByName ("Melody-Color A-Color A");
    ASSERT_NE (base, nullptr);
    EXPECT_EQ (base->name, "Color A");
    EXPECT_NE (getExpressionSetByName ("Melody-Color A-Color A 4"), nullptr);

    // Misses of several kinds: wrong case, a number that does not exist, the null uuid, and the
    // ids just outside 1 to 562.
    EXPECT_EQ (getExpressionSetByName ("melody-color a-color a"), nullptr);
    EXPECT_EQ (getExpressionSetByName ("Melody-Color A-Color A 5"), nullptr);
    EXPECT_EQ (getExpressionSetByUuid (juce::Uuid::null()), nullptr);
    EXPECT_EQ (getExpressionSetById (0), nullptr);
    EXPECT_EQ (getExpressionSetById (563), nullptr);
    // A map's operator[] adds an empty entry for a missing key. Unchanged sizes after the misses
    // above show that the lookups do not do this.
    EXPECT_EQ (tables.expressionSetsByName.size(), 562u);
    EXPECT_EQ (tables.expressionSetsById.size(), 562u);
}

TEST_F (ExpressionLibraryTest, BassSetsOfTheTableCarryItsScale)
{
    loadExpressions (tables);

    const auto jazz7 = getExpressionSetByName ("Bass-Jazz Bass-Jazz 7");
    ASSERT_NE (jazz7, nullptr);
    EXPECT_EQ (jazz7->scaleId, scaleIdNamed ("C Minor scale"));

    // Counts the sets that were really compared. Without it the loop would also pass if
    // getBassScaleName returned an empty string for each name.
    int inTable = 0;

    for (const auto& set : setsOfFolder ("Bass"))
    {
        const auto scaleName = getBassScaleName (set->name);

        // An empty name means the table has no row for this set, so there is no fixed scale to
        // compare with.
        if (scaleName.isEmpty())
            continue;

        ++inTable;
        EXPECT_EQ (set->scaleId, scaleIdNamed (scaleName)) << set->name;
    }

    EXPECT_EQ (inTable, 62);
}

TEST_F (ExpressionLibraryTest, BassScaleTable)
{
    struct Row
    {
        const char* set;
        const char* scale;
    };

    // The match is exact: "jazz 7" in lower case and "Jazz 7 " with a trailing space both miss. A
    // miss gives an empty string, as for "Funk 1".
    for (const auto& row :
         {Row{"Jazz 7", "C Minor scale"}, Row{"Jazz 8", "C Major scale"}, Row{"Funk 13", "C Major scale"},
          Row{"Urban 12", "C Major scale"}, Row{"Urban 6", "C Minor scale"}, Row{"Trance 16", "C Minor scale"},
          Row{"Funk 1", ""}, Row{"jazz 7", ""}, Row{"Jazz 7 ", ""}, Row{"Adagio 1", ""}})
        EXPECT_EQ (getBassScaleName (row.set), juce::String (row.scale)) << row.set;
}

TEST_F (ExpressionLibraryTest, PhraseScalePrefersWhicheverOfCMajorAndAMinorRanksHigher)
{
    // Turns scale names into a ranking, best first. A misspelt name becomes a null entry, which
    // the ASSERT_NE in the loop over the rows reports.
    const auto list = [] (std::initializer_list<const char*> names)
    {
        std::vector<ScalePtr> scales;

        for (const auto* name : names)
            scales.push_back (getScaleByName (name));

        return scales;
    };

    struct Row
    {
        std::vector<ScalePtr> ranked;
        const char* setName;
        const char* expected;
    };

    // In the sixth row C major stands twelfth. The search for C major or A minor covers the first
    // eleven places, so the top entry, G major, is chosen. The last two rows show that a set name
    // in the bass table overrides the ranking, even when the ranking offers A minor.
    const std::vector<Row> rows{
        {list ({"G Major scale", "A Minor scale", "C Major scale"}), "Adagio 1", "A Minor scale"},
        {list ({"G Major scale", "C Major scale", "A Minor scale"}), "Adagio 1", "C Major scale"},
        {list ({"G Major scale", "C Major scale"}), "Adagio 1", "C Major scale"},
        {list ({"G Major scale", "A Minor scale"}), "Adagio 1", "A Minor scale"},
        {list ({"G Major scale", "D Dorian mode"}), "Adagio 1", "G Major scale"},
        {list ({"G Major scale", "D Dorian mode", "E Phrygian mode", "F Lydian mode", "G Mixolydian mode",
                "B Locrian mode", "D Major scale", "E Minor scale", "F Major scale", "B Minor scale", "E Major scale",
                "C Major scale"}),
         "Adagio 1", "G Major scale"},
        {list ({"G Major scale"}), "Jazz 7", "C Minor scale"},
        {list ({"A Minor scale"}), "Jazz 8", "C Major scale"},
    };

    for (const auto& row : rows)
    {
        for (const auto& scale : row.ranked)
            ASSERT_NE (scale, nullptr);

        EXPECT_EQ (choosePhraseScale (row.ranked, row.setName), scaleIdNamed (row.expected)) << row.expected;
    }

    // An empty ranking gives the null id, and this is decided ahead of the bass table: "Jazz 7"
    // has a row there and still gets no scale.
    EXPECT_TRUE (choosePhraseScale ({}, "Adagio 1").isNull());
    EXPECT_TRUE (choosePhraseScale ({}, "Jazz 7").isNull());
}

TEST_F (ExpressionLibraryTest, CopyIsIndependentOfTheLibrarySet)
{
    loadExpressions (tables);

    const auto original = getExpressionSetByName ("Grooves-Adagio-Adagio 1");
    ASSERT_NE (original, nullptr);
    const auto copy = copyExpressionSet (original);

    ASSERT_NE (copy, nullptr);
    // The objects must be distinct; with a shared one the equality checks that follow would hold
    // trivially.
    EXPECT_NE (copy.get(), original.get());
    EXPECT_EQ (copy->getNameKey(), original->getNameKey());
    EXPECT_EQ (copy->uuid, original->uuid);
    EXPECT_EQ (copy->scaleId, original->scaleId);
    EXPECT_EQ (copy->octaveDiff, original->octaveDiff);
    EXPECT_EQ (copy->data.allNotes, original->data.allNotes);
    ASSERT_EQ (copy->data.events.size(), original->data.events.size());

    // Taken by value, so it keeps the old velocity even if the write to the copy were to reach the
    // original.
    const auto firstVelocity = original->data.events.front().velocity;
    // Picks a value sure to differ from the present one: 1 becomes 2, and anything else becomes 1.
    copy->data.events.front().velocity = firstVelocity == 1 ? 2 : 1;
    copy->data.allNotes.push_back (100);
    EXPECT_EQ (original->data.events.front().velocity, firstVelocity);
    EXPECT_EQ (original->data.allNotes.size() + 1, copy->data.allNotes.size());

    EXPECT_EQ (copyExpressionSet (nullptr), nullptr);
}

TEST_F (ExpressionLibraryTest, ClearEmptiesTheTablesAndReloadRefillsThem)
{
    loadExpressions (tables);
    // This pointer shares ownership of the set, so the set can still be read after the tables let
    // go of it.
    const auto held = getExpressionSetById (1);

    tables.clear();
    EXPECT_TRUE (tables.expressionIdByUuid.empty());
    EXPECT_TRUE (tables.expressionSetsById.empty());
    EXPECT_TRUE (tables.expressionSetsByName.empty());
    EXPECT_EQ (getExpressionSetByUuid (held->uuid), nullptr);
    EXPECT_EQ (held->folder, "Bass"); // a reader's pointer outlives the table

    reloadExpressions (tables);
    EXPECT_EQ (tables.expressionSetsById.size(), 562u);
    // Compared by name key rather than by pointer, since the reload may build new objects for the
    // same phrases.
    EXPECT_EQ (getExpressionSetByUuid (held->uuid)->getNameKey(), held->getNameKey());
}

//==============================================================================
TEST_F (ExpressionLibraryTest, DamagedPhrasesAreSkippedWithoutTakingAnId)
{
    const juce::String index = "ExpressionsData/expressions.json";
    const auto path = [] (const juce::String& name) { return "ExpressionsData/Grooves/Adagio/" + name + ".json"; };
    const auto text = [] (const juce::var& phrase) { return juce::JSON::toString (phrase); };

    auto noVelocity = makePhrase ("No Velocity", "0a1b2c3d-0000-4000-8000-000000000003");
    // Event 0 stays valid, so a single bad event is enough to reject the whole phrase.
    eventOf (noVelocity, 1).removeProperty ("velocity");

    auto badIndex = makePhrase ("Bad Index", "0a1b2c3d-0000-4000-8000-000000000004");
    // The phrase has two notes, so the valid indices are 0 and 1, and 2 is the first one out of
    // range.
    eventOf (badIndex, 1).setProperty ("noteIndex", 2);

    auto noTicks = makePhrase ("No Ticks", "0a1b2c3d-0000-4000-8000-000000000005");
    metaOf (noTicks).setProperty ("ticksPerBeat", 0);

    auto badUuid = makePhrase ("Bad Uuid", "not-a-uuid");

    auto noName = makePhrase ("No Name", "0a1b2c3d-0000-4000-8000-000000000006");
    noName.getDynamicObject()->removeProperty ("name");

    auto textNumber = makePhrase ("Text Number", "0a1b2c3d-0000-4000-8000-000000000007");
    // A number written as text is not converted; "1" counts as unusable.
    textNumber.getDynamicObject()->setProperty ("octaveDiff", "1");

    auto noSignature = makePhrase ("No Signature", "0a1b2c3d-0000-4000-8000-000000000008");
    metaOf (noSignature).removeProperty ("timeSignature");

    // A repeated uuid does not cause a rejection. The phrase loads and takes an id, but the uuid
    // keeps pointing at the earlier set.
    auto sameUuid = makePhrase ("Same Uuid", uuidA);

    // The index decides what is loaded and in which order. Grooves lists fourteen entries, eleven
    // of which fail in different ways. "Second" is thirteenth in the list and still gets id 2,
    // because failed entries use up no number.
    const auto archive = makeArchive ({
        {index, "{ \"Grooves\": [ \"Adagio/First.json\", \"Adagio/Missing.json\", \"Adagio/Broken.json\", "
                "\"Adagio/Array.json\","
                " \"Adagio/No Velocity.json\", \"Adagio/Bad Index.json\", \"Adagio/No Ticks.json\","
                " \"Adagio/Bad Uuid.json\", \"Adagio/No Name.json\", \"Adagio/Text Number.json\","
                " \"Adagio/No Signature.json\", 7, \"Adagio/Second.json\", \"Adagio/Same Uuid.json\" ],"
                " \"Bass\": \"not a list\" }"},
        {path ("First"), text (makePhrase ("First", uuidA))},
        {path ("Broken"), "{ \"name\": \"Broken\", "},
        {path ("Array"), "[ 1, 2 ]"},
        {path ("No Velocity"), text (noVelocity)},
        {path ("Bad Index"), text (badIndex)},
        {path ("No Ticks"), text (noTicks)},
        {path ("Bad Uuid"), text (badUuid)},
        {path ("No Name"), text (noName)},
        {path ("Text Number"), text (textNumber)},
        {path ("No Signature"), text (noSignature)},
        {path ("Second"), text (makePhrase ("Second", uuidB))},
        {path ("Same Uuid"), text (sameUuid)},
    });

    loadExpressions (tables, archive.getData(), archive.getSize());

    ASSERT_EQ (tables.expressionSetsById.size(), 3u);
    EXPECT_EQ (getExpressionSetById (1)->name, "First");
    EXPECT_EQ (getExpressionSetById (2)->name, "Second");
    EXPECT_EQ (getExpressionSetById (3)->name, "Same Uuid");
    // A uuid already taken keeps its first set.
    EXPECT_EQ (getExpressionSetByUuid (juce::Uuid (uuidA.removeCharacters ("-")))->name, "First");
    // Three sets but two uuids, since "First" and "Same Uuid" share one.
    EXPECT_EQ (tables.expressionIdByUuid.size(), 2u);

    const auto first = getExpressionSetById (1);
    EXPECT_EQ (first->getNameKey(), "Grooves-Adagio-First");
    EXPECT_EQ (first->octaveDiff, -1);
    EXPECT_EQ (first->data.allNotes, (std::vector<juce::int32>{60, 64}));
    ASSERT_EQ (first->data.events.size(), 2u);
    EXPECT_EQ (first->data.events[1].position, 480);
    EXPECT_EQ (first->data.events[1].noteNumber, 64);

    // One fragment for each of the eleven failed entries, plus one for the Bass value that is not
    // a list. The number 7 in the list is reported under its folder, as it has no file name.
    for (const auto* fragment :
         {"Missing.json :: no such entry", "Broken.json :: not JSON", "Array.json :: not a JSON object",
          "No Velocity.json :: no usable \"velocity\"", "Bad Index.json :: \"noteIndex\" 2",
          "No Ticks.json :: \"ticksPerBeat\"", "Bad Uuid.json :: malformed \"uuid\"",
          "No Name.json :: no usable \"name\"", "Text Number.json :: no usable \"octaveDiff\"",
          "No Signature.json :: no usable \"timeSignature\"", "ExpressionsData/Grooves/7 ::", "Bass is not a list"})
        EXPECT_TRUE (logged (fragment)) << fragment << "\n" << logger.lines.joinIntoString ("\n");

    // Holds the loader to one prefix on its warnings, so they can be found in a log by that text.
    for (const auto& line : logger.lines)
        EXPECT_TRUE (line.startsWith ("[WARN]ExpressionLibrary:: ")) << line;
}

TEST_F (ExpressionLibraryTest, AnArchiveThatDoesNotOpenLeavesTheTablesEmpty)
{
    // Each input fails at a later stage than the one before it in kind: unreadable as a zip,
    // readable without an index, and an index that is valid JSON but an array.
    const juce::String garbage = "this is not a zip archive";
    const auto noIndex = makeArchive (
        {{"ExpressionsData/Grooves/Adagio/First.json", juce::JSON::toString (makePhrase ("First", uuidA))}});
    const auto badIndex = makeArchive ({{"ExpressionsData/expressions.json", "[ \"Grooves\" ]"}});
    const juce::MemoryBlock shipped (HarvexData::expressions_zip, (size_t) HarvexData::expressions_zipSize);
    // A zip keeps its directory at the end, so the first half alone cannot be opened.
    const juce::MemoryBlock truncated (shipped.getData(), shipped.getSize() / 2);

    struct Row
    {
        const char* what;
        const void* data;
        size_t size;
        const char* logLine;
    };

    // The rows hold raw pointers into the blocks above, which therefore have to live until the
    // loop ends.
    for (const auto& row :
         {Row{"garbage", garbage.toRawUTF8(), garbage.getNumBytesAsUTF8(), "does not open"},
          Row{"truncated", truncated.getData(), truncated.getSize(), "does not open"},
          Row{"no index", noIndex.getData(), noIndex.getSize(), "has no ExpressionsData/expressions.json"},
          Row{"index not an object", badIndex.getData(), badIndex.getSize(), "is not a JSON object"},
          Row{"nothing", nullptr, 0, "no archive"}})
    {
        // Without this, a message from an earlier row could satisfy the check of a later one; the
        // first two rows expect the same text.
        logger.lines.clear();
        loadExpressions (tables, row.data, row.size);

        EXPECT_TRUE (tables.expressionSetsById.empty()) << row.what;
        EXPECT_TRUE (tables.expressionSetsByName.empty()) << row.what;
        EXPECT_TRUE (tables.expressionIdByUuid.empty()) << row.what;
        EXPECT_TRUE (logged (row.logLine)) << row.what << ": " << logger.lines.joinIntoString ("\n");
    }
}

TEST_F (ExpressionLibraryTest, AnIndexClaimingGigabytesIsNotRead)
{
    auto archive = makeArchive ({{"ExpressionsData/expressions.json", "{ \"Grooves\": [] }"}});
    auto* bytes = static_cast<unsigned char*> (archive.getData());
    bool patched = false;

    // The central directory's uncompressed size of the one entry: 4 GB.
    for (size_t i = 0; i + 28 <= archive.getSize(); ++i)
    {
        // The size field starts 24 bytes into the record and is 4 bytes long, which is why the
        // loop needs 28 bytes left at i.
        if (juce::ByteOrder::littleEndianInt (bytes + i) == 0x02014b50)
        {
            // Four 0xff bytes read as 4294967295 in either byte order.
            std::memset (bytes + i + 24, 0xff, 4);
            patched = true;
        }
    }

    // If no record was found, the archive would still be intact and the rest of the test would
    // prove nothing.
    ASSERT_TRUE (patched);
    loadExpressions (tables, archive.getData(), archive.getSize());
    EXPECT_TRUE (tables.expressionSetsById.empty());
    EXPECT_TRUE (logged ("expressions.json does not read")) << logger.lines.joinIntoString ("\n");
}

TEST_F (ExpressionLibraryTest, CorruptedCompressedBytesSkipOnlyTheirPhrases)
{
    // Works on a copy, since the compiled-in archive is constant data shared with the other tests.
    juce::MemoryBlock damaged (HarvexData::expressions_zip, (size_t) HarvexData::expressions_zipSize);
    auto* bytes = static_cast<char*> (damaged.getData());

    // Every 4099th byte of the first half flipped: entry data only, the directory at the end stays whole.
    for (size_t i = 2000; i < damaged.getSize() / 2; i += 4099)
        bytes[i] = (char) ~bytes[i];

    loadExpressions (tables, damaged.getData(), damaged.getSize());

    EXPECT_LT (tables.expressionSetsById.size(), 562u);
    EXPECT_FALSE (logger.lines.isEmpty());
    // A skipped phrase must be missing from both tables, not left in one of them.
    EXPECT_EQ (tables.expressionSetsById.size(), tables.expressionSetsByName.size());

    // Ids have to stay consecutive from 1 despite the skipped phrases, so the numbering follows
    // loaded sets and not index entries.
    int expectedId = 1;

    for (const auto& [id, set] : tables.expressionSetsById)
        EXPECT_EQ (id, expectedId++);
}

TEST_F (ExpressionLibraryTest, PhraseScaleComesFromTheRankingOfItsNotes)
{
    // Replaces the note list and empties the events in place. The events have to go because their
    // noteIndex values may not fit the new list; with no notes at all, even index 0 would be out
    // of range and the phrase would be rejected.
    const auto withNotes = [] (const juce::String& name, const juce::String& uuid, juce::Array<juce::var> notes)
    {
        auto phrase = makePhrase (name, uuid);
        metaOf (phrase).setProperty ("allNotesNumber", notes);
        phrase["expressionsData"]["events"].getArray()->clear();
        return phrase;
    };

    // Both bass phrases are called "Jazz 7". Their subfolders keep the name keys apart: "Bass-Jazz
    // Bass-Jazz 7" and "Bass-Other-Jazz 7".
    auto jazz7 = withNotes ("Jazz 7", "0a1b2c3d-0000-4000-8000-000000000013", {60, 62, 64, 65, 67, 69, 71});
    jazz7.getDynamicObject()->setProperty ("folder", "Bass");
    jazz7.getDynamicObject()->setProperty ("subfolder", "Jazz Bass");
    auto silentJazz7 = withNotes ("Jazz 7", "0a1b2c3d-0000-4000-8000-000000000014", {});
    silentJazz7.getDynamicObject()->setProperty ("folder", "Bass");
    silentJazz7.getDynamicObject()->setProperty ("subfolder", "Other");

    const auto path = [] (const juce::String& name) { return "ExpressionsData/Grooves/Adagio/" + name + ".json"; };
    const auto archive = makeArchive ({
        {"ExpressionsData/expressions.json",
         "{ \"Grooves\": [ \"Adagio/White.json\", \"Adagio/Triad.json\", \"Adagio/Flats.json\" ],"
         " \"Bass\": [ \"Jazz Bass/Jazz-7.json\", \"Other/Jazz-7.json\" ] }"},
        {path ("White"), juce::JSON::toString (withNotes ("White", "0a1b2c3d-0000-4000-8000-000000000010",
                                                          {60, 62, 64, 65, 67, 69, 71, 72}))},
        {path ("Triad"),
         juce::JSON::toString (withNotes ("Triad", "0a1b2c3d-0000-4000-8000-000000000011", {48, 64, 67}))},
        {path ("Flats"), juce::JSON::toString (withNotes ("Flats", "0a1b2c3d-0000-4000-8000-000000000012", {63, 70}))},
        {"ExpressionsData/Bass/Jazz Bass/Jazz-7.json", juce::JSON::toString (jazz7)},
        {"ExpressionsData/Bass/Other/Jazz-7.json", juce::JSON::toString (silentJazz7)},
    });

    loadExpressions (tables, archive.getData(), archive.getSize());
    ASSERT_EQ (tables.expressionSetsById.size(), 5u) << logger.lines.joinIntoString ("\n");

    // What a scratch detection record ranks first of C major and A minor, else first at all.
    const auto expected = [] (std::vector<int> pitchClasses)
    {
        std::vector<NotePtr> notes;

        for (auto pc : pitchClasses)
            notes.push_back (getNoteForPitchClass (pc));

        // The calls depend on this order: notes first, then the ranking, then the results read
        // from it.
        Analyse analyse;
        analyse.setNotes (notes);
        analyse.rankScales (true);
        const auto results = analyse.getResults();

        // Same limit of eleven places as in the ranking test above. Whichever of the two names
        // comes first in the ranking wins.
        for (size_t i = 0; i < results.size() && i < 11; ++i)
        {
            const auto name = results[i]->getScale()->getName();

            if (name == "C Major scale" || name == "A Minor scale")
                return results[i]->getScale()->getScaleId();
        }

        // Needs at least one result, which is why the helper is called with non-empty pitch class
        // lists.
        return results.front()->getScale()->getScaleId();
    };

    const auto white = getExpressionSetById (1)->scaleId;
    EXPECT_TRUE (white == scaleIdNamed ("C Major scale") || white == scaleIdNamed ("A Minor scale"));
    // Notes are reduced to pitch classes without repeats: 60 to 71 give 0, 2, 4, 5, 7, 9 and 11,
    // and 72 is 0 again. Likewise 48, 64 and 67 give 0, 4 and 7, while 63 and 70 give 3 and 10.
    EXPECT_EQ (white, expected ({0, 2, 4, 5, 7, 9, 11}));
    EXPECT_EQ (getExpressionSetById (2)->scaleId, expected ({0, 4, 7}));
    EXPECT_EQ (getExpressionSetById (3)->scaleId, expected ({3, 10}));
    EXPECT_FALSE (getExpressionSetById (3)->scaleId.isNull());

    // The bass table wins over the analysis, but a phrase without notes has no scale at all.
    EXPECT_EQ (getExpressionSetByName ("Bass-Jazz Bass-Jazz 7")->scaleId, scaleIdNamed ("C Minor scale"));
    EXPECT_TRUE (getExpressionSetByName ("Bass-Other-Jazz 7")->scaleId.isNull());
}

//==============================================================================
namespace
{
/** Every field the archive reader fills, the scale left out, equal in both lists. */
void expectSamePhrases (const std::vector<ExpressionSet>& expected, const std::vector<ExpressionSet>& actual)
{
    // Stops the helper on a size mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ (actual.size(), expected.size());

    // Puts the eight numbers of an event into one vector, so a single comparison covers them and a
    // failure prints them side by side.
    const auto fieldsOf = [] (const ExpressionEvent& e)
    {
        return std::vector<juce::int32>{e.noteId,   e.noteIndex,      e.noteNumber, e.velocity,
                                        e.position, e.positionOffset, e.duration,   e.durationOffset};
    };

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& a = expected[i];
        const auto& b = actual[i];
        SCOPED_TRACE (a.getNameKey());
        EXPECT_EQ (std::vector<juce::String> ({b.name, b.type, b.category, b.source, b.folder, b.subfolder}),
                   std::vector<juce::String> ({a.name, a.type, a.category, a.source, a.folder, a.subfolder}));
        EXPECT_EQ (b.uuid, a.uuid);
        EXPECT_EQ (b.octaveDiff, a.octaveDiff);
        EXPECT_EQ (std::vector<juce::int32> ({b.data.ticksPerBeat, b.data.microsecondsPerBeat, b.data.numerator,
                                              b.data.denominator, b.data.lastPosition}),
                   std::vector<juce::int32> ({a.data.ticksPerBeat, a.data.microsecondsPerBeat, a.data.numerator,
                                              a.data.denominator, a.data.lastPosition}));
        EXPECT_EQ (b.data.allNotes, a.data.allNotes);
        ASSERT_EQ (b.data.events.size(), a.data.events.size());

        for (size_t e = 0; e < a.data.events.size(); ++e)
            EXPECT_EQ (fieldsOf (b.data.events[e]), fieldsOf (a.data.events[e])) << "event " << e;
    }
}
} // namespace

TEST_F (ExpressionLibraryTest, BakedPhrasesAreWhatTheShippedArchiveReads)
{
    const auto fromArchive = readExpressions (HarvexData::expressions_zip, (size_t) HarvexData::expressions_zipSize);
    // Guards against two empty lists comparing as equal further down.
    ASSERT_GT (fromArchive.size(), 500u);

    // The compiled-in copy is the build's bake of the committed archive, not a stale one.
    expectSamePhrases (fromArchive, readExpressions());

    // Round trip through the baked form: whatever bakePhrases writes, readBakedPhrases must give
    // back unchanged in the compared fields.
    const auto baked = bakePhrases (fromArchive);
    const auto readBack = readBakedPhrases (baked.getData(), baked.getSize());
    // The optional has to hold a value before it is dereferenced on the next line.
    ASSERT_TRUE (readBack.has_value());
    expectSamePhrases (fromArchive, *readBack);
    EXPECT_FALSE (logged ("baked")) << logger.lines.joinIntoString ("\n");
}

TEST_F (ExpressionLibraryTest, DamagedBakedPhrasesAreRefusedWhole)
{
    const auto one = readExpressions (HarvexData::expressions_zip, (size_t) HarvexData::expressions_zipSize);
    ASSERT_GE (one.size(), 2u);
    // Two phrases are enough to place damage in the second while the first stays valid.
    const std::vector<ExpressionSet> two (one.begin(), one.begin() + 2);
    const auto good = bakePhrases (two);

    // Copies the good data before changing one byte, so the cases do not add up.
    const auto withByte = [&good] (size_t offset, char value)
    {
        auto copy = good;
        static_cast<char*> (copy.getData())[offset] = value;
        return copy;
    };
    // Bakes a phrase with a bad value, so the data is well formed and only its content breaks a
    // rule. The first phrase is left intact, which makes a partly read list possible and shows
    // that it is not returned.
    const auto bakedWith = [&two] (auto change)
    {
        auto sets = two;
        change (sets[1]);
        return bakePhrases (sets);
    };

    std::vector<std::pair<const char*, juce::MemoryBlock>> damaged = {
        {"empty", {}},
        {"other magic", withByte (0, 'Z')},
        {"other version", withByte (4, 9)},
        {"other byte order", withByte (8, 1)},
        {"a count beyond the data", withByte (15, 0x7f)},
        {"a trailing byte",
         [&good]
         {
             auto copy = good;
             copy.append ("x", 1);
             return copy;
         }()},
        {"a note index outside the notes", bakedWith ([] (ExpressionSet& s) { s.data.events.back().noteIndex = 99; })},
        {"no ticks per beat", bakedWith ([] (ExpressionSet& s) { s.data.ticksPerBeat = 0; })},
    };

    // Cuts at 1 byte and then in steps of a seventh of the size. For 700 bytes these are 1, 101,
    // 201 and so on up to 601. The data has to be at least 7 bytes long, or the step would be 0
    // and the loop would not end.
    for (size_t cut = 1; cut < good.getSize(); cut += good.getSize() / 7)
        damaged.emplace_back ("cut short", juce::MemoryBlock (good.getData(), cut));

    for (const auto& [what, data] : damaged)
        EXPECT_FALSE (readBakedPhrases (data.getData(), data.getSize()).has_value()) << what;

    // The undamaged data still reads, so the refusals above come from the damage and not from the
    // way the data was baked.
    ASSERT_TRUE (readBakedPhrases (good.getData(), good.getSize()).has_value());
}
