/*
 * Checks the path from a JSON document of chord types to the lookups built on it. Small documents
 * made by entry are loaded into a database of the test's own, to show order, ids, duplicates and
 * damaged entries; the compiled-in document is then used to check the dictionary that maps
 * interval shapes to chord types. The last test compares a batch lookup of many chords with single
 * lookups. The live database, the shape dictionary and the chord cache are shared by the whole
 * process, so the loader fixture resets them after a test.
 */
#include "data/ChordDatabaseLoader.h"
#include "data/ScaleDatabaseLoader.h"
#include "data/SharedMusicDatabase.h"
#include "theory/ChordCache.h"
#include "theory/ChordShapeDictionary.h"
#include "theory/MusicDatabase.h"

#include "HarvexData.h"

#include <gtest/gtest.h>

#include <set>

using namespace harvex;

namespace
{
// Collects log lines so that a test can count the complaints of a load and read which entry they
// name.
struct CapturingLogger : juce::Logger
{
    void logMessage (const juce::String& m) override { lines.add (m); }
    juce::StringArray lines;
};

/** Loads documents into a database of its own, live while the test runs. */
class ChordDatabaseLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The logger and the database are installed as bare pointers, so both have to be taken out
        // again before the fixture is destroyed.
        juce::Logger::setCurrentLogger (&logger);
        MusicDatabase::setLive (&db);
    }

    void TearDown() override
    {
        MusicDatabase::setLive (nullptr);
        juce::Logger::setCurrentLogger (nullptr);
        // The dictionary and the cache are not part of db: types or chords left in them could be
        // found by the next test.
        ChordShapeDictionary::clear();
        clearChordCache();
    }

    MusicDatabase db;
    CapturingLogger logger;
};

// Builds one well-formed entry; formula and optional go in as raw JSON list contents, so the
// caller writes the quotes round formula steps and none round optional positions.
juce::String entry (const juce::String& name, const juce::String& formula = "\"1\", \"3\", \"5\"",
                    const juce::String& optional = "", const juce::String& minor = "false")
{
    return "{ \"name\": \"" + name + "\", \"formula\": [" + formula + "], \"optional\": [" + optional +
           "], \"notation\": { \"isMinor\": " + minor + ", \"subscript\": \"\", \"superscript\": \"M\" } }";
}

std::vector<juce::String> names()
{
    std::vector<juce::String> result;

    for (const auto& t : MusicDatabase::get().chordTypes)
        result.push_back (t->name);

    return result;
}
} // namespace

TEST_F (ChordDatabaseLoaderTest, DocumentIsReadInFileOrder)
{
    loadChordTypesFromJson (db, "{ \"a\": " + entry ("maj") +
                                    ", \"b\": " + entry ("min", "\"1\", \"b3\", \"5\"", "", "true") +
                                    ", \"c\": " + entry ("maj7", "\"1\", \"3\", \"5\", \"7\"", "2") + " }");

    ASSERT_EQ (names(), (std::vector<juce::String>{"maj", "min", "maj7"}));
    EXPECT_EQ (db.chordTypes[2]->id, 2);
    EXPECT_TRUE (db.chordTypes[1]->isMinor);
    EXPECT_EQ (db.chordTypes[2]->variants.size(), 2u);
    EXPECT_EQ (getChordTypeById (1), db.chordTypes[1]);
    EXPECT_TRUE (logger.lines.isEmpty());
}

TEST_F (ChordDatabaseLoaderTest, RepeatedKeyKeepsItsFirstPositionAndLastValue)
{
    loadChordTypesFromJson (db, "{ \"x\": " + entry ("first") + ", \"y\": " + entry ("second") +
                                    ", \"x\": " + entry ("third") + " }");
    // The third entry overwrites the value of x, which keeps place 0, so only two types come out
    // and "first" is gone.
    EXPECT_EQ (names(), (std::vector<juce::String>{"third", "second"}));
}

TEST_F (ChordDatabaseLoaderTest, RepeatedNameKeepsTheFirstTypeByName)
{
    loadChordTypesFromJson (db,
                            "{ \"a\": " + entry ("same") + ", \"b\": " + entry ("same", "\"1\", \"b3\", \"5\"") + " }");

    ASSERT_EQ (db.chordTypes.size(), 2u);
    // Both types stay in the list; the name leads to the first, and the second can still be
    // reached by its id.
    EXPECT_EQ (getChordTypeByName ("same"), db.chordTypes[0]);
    EXPECT_EQ (getChordTypeById (1), db.chordTypes[1]);
}

TEST_F (ChordDatabaseLoaderTest, DamagedEntriesAreSkippedAndLogged)
{
    // In order: not an object, no name, an empty formula, numbers in the formula, an optional
    // position past the formula, an optional position as text, no notation, a number for isMinor,
    // no subscript.
    const char* const damaged[] = {
        "\"text\"",
        "{ \"formula\": [\"1\"], \"optional\": [], \"notation\": { \"isMinor\": false, \"subscript\": \"\", "
        "\"superscript\": \"\" } }",
        "{ \"name\": \"n\", \"formula\": [], \"optional\": [], \"notation\": { \"isMinor\": false, \"subscript\": "
        "\"\", \"superscript\": \"\" } }",
        "{ \"name\": \"n\", \"formula\": [1, 3], \"optional\": [], \"notation\": { \"isMinor\": false, \"subscript\": "
        "\"\", \"superscript\": \"\" } }",
        "{ \"name\": \"n\", \"formula\": [\"1\"], \"optional\": [5], \"notation\": { \"isMinor\": false, "
        "\"subscript\": \"\", \"superscript\": \"\" } }",
        "{ \"name\": \"n\", \"formula\": [\"1\"], \"optional\": [\"2\"], \"notation\": { \"isMinor\": false, "
        "\"subscript\": \"\", \"superscript\": \"\" } }",
        "{ \"name\": \"n\", \"formula\": [\"1\"], \"optional\": [] }",
        "{ \"name\": \"n\", \"formula\": [\"1\"], \"optional\": [], \"notation\": { \"isMinor\": 1, \"subscript\": "
        "\"\", \"superscript\": \"\" } }",
        "{ \"name\": \"n\", \"formula\": [\"1\"], \"optional\": [], \"notation\": { \"isMinor\": false, "
        "\"superscript\": \"\" } }",
    };

    for (const auto* bad : damaged)
    {
        // Renews the shared state by hand between rounds. The database object stays the same, so
        // the exact names expected below also show that a load replaces the types of the one
        // before.
        TearDown();
        SetUp();
        logger.lines.clear();
        loadChordTypesFromJson (db, "{ \"ok\": " + entry ("ok") + ", \"bad\": " + juce::String (bad) +
                                        ", \"after\": " + entry ("after") + " }");

        EXPECT_EQ (names(), (std::vector<juce::String>{"ok", "after"})) << bad;
        // Ids count the types kept, not the entries read, so the skipped one leaves no gap.
        EXPECT_EQ (db.chordTypes[1]->id, 1) << bad;
        ASSERT_EQ (logger.lines.size(), 1) << bad;
        EXPECT_TRUE (logger.lines[0].contains ("\"bad\"")) << logger.lines[0];
    }
}

TEST_F (ChordDatabaseLoaderTest, DocumentThatIsNoObjectLoadsNothing)
{
    // Empty text, an array, a document cut short, a number and null: each gives one log line for
    // the whole document.
    for (const auto* text : {"", "[]", "{ \"a\": ", "42", "null"})
    {
        logger.lines.clear();
        loadChordTypesFromJson (db, juce::String (text));
        EXPECT_TRUE (db.chordTypes.empty()) << text;
        EXPECT_EQ (logger.lines.size(), 1) << text;
    }
}

TEST_F (ChordDatabaseLoaderTest, CompiledInDocumentMatchesItsEmbeddedSize)
{
    const juce::String text (juce::String::fromUTF8 (HarvexData::chords_json, HarvexData::chords_jsonSize));
    // Equal byte counts show that decoding the embedded bytes neither stopped early nor changed
    // their length.
    EXPECT_EQ (text.getNumBytesAsUTF8(), (size_t) HarvexData::chords_jsonSize);

    loadChordTypesFromJson (db);
    EXPECT_EQ (db.chordTypes.size(), 254u);
    EXPECT_TRUE (logger.lines.isEmpty());
}

//==============================================================================
class ChordShapeDictionaryTest : public ::testing::Test
{
protected:
    MusicDatabaseHolder database;
};

TEST_F (ChordShapeDictionaryTest, LooksUpShapesByExactKey)
{
    const std::pair<const char*, const char*> rows[] = {
        {"0-4-7", "maj"},
        {"0-3-7", "min"},
        {"0-3-6", "dim"},
        {"0-2-7", "sus2"},
        {"0-5-7", "sus4"},
        {"0-3-6-9", "dim7"},
        {"0-4-7-11", "maj7"},
        {"0-4-11", "maj7"},
        {"0-3-7-10", "min7"},
        {"0-7", "5"},
        {"0-4", "maj(no5)"},
        {"0-2-4-10", "9"},
        // Shared keys: of equal keys the last in catalogue order decides.
        {"0-4-7-9", "maj add 13"},
        {"0-3-7-10-17", "min11"},
    };

    for (const auto& [key, name] : rows)
    {
        const auto type = ChordShapeDictionary::lookup (key);
        ASSERT_NE (type, nullptr) << key;
        EXPECT_EQ (type->name, name) << key;
        EXPECT_EQ (type, getChordTypeByName (name)) << key;
    }

    EXPECT_EQ (ChordShapeDictionary::find ({0, 4, 7}), getChordTypeByName ("maj"));

    for (const auto* missing : {"", "0", "0-4-", "0-4-7-", "7-4-0", "0-1-2-3-4-5-6-7-8-9-10-11", "x"})
        EXPECT_EQ (ChordShapeDictionary::lookup (missing), nullptr) << missing;
}

TEST_F (ChordShapeDictionaryTest, HoldsOneKeyPerDistinctShape)
{
    std::set<std::vector<int>> shapes;

    // The set drops shapes that several types share, so its size is the number of distinct keys
    // expected.
    for (const auto& t : MusicDatabase::get().chordTypes)
        shapes.insert (t->variants.begin(), t->variants.end());

    EXPECT_EQ (shapes.size(), 1132u);
    EXPECT_EQ (ChordShapeDictionary::getNumKeys(), 1132);

    // Every shape finds a type that has it, and that type is the last one in catalogue order.
    for (const auto& shape : shapes)
    {
        ChordTypePtr last;

        // Overwriting last on each match leaves the final type in catalogue order, found without
        // the dictionary's help.
        for (const auto& t : MusicDatabase::get().chordTypes)
            if (std::find (t->variants.begin(), t->variants.end(), shape) != t->variants.end())
                last = t;

        ASSERT_EQ (ChordShapeDictionary::find (shape), last) << intervalsToKey (shape);
    }
}

TEST_F (ChordShapeDictionaryTest, KeyTexts)
{
    EXPECT_EQ (intervalsToKey ({0, 4, 7}), "0-4-7");
    EXPECT_EQ (intervalsToKey ({0, 3, 7, 10}), "0-3-7-10");
    EXPECT_EQ (intervalsToKey ({}), "");
    // Keys are ordered as text, not by number: at the third character "1" comes before "4", so
    // 0-10 sorts ahead of 0-4.
    EXPECT_TRUE (shapeKeyLess ("0-10", "0-4"));
    EXPECT_TRUE (shapeKeyLess ("0-4", "0-4-7"));
    EXPECT_FALSE (shapeKeyLess ("0-4", "0-4"));
}

TEST (ChordShapeDictionaryBuild, EqualKeysKeepTheLastAndBadEntriesAreLeftOut)
{
    // Keys with a repeated interval, an interval past the octave or one out of order have no bits.
    ChordShapeDictionary::build (
        {{"", 3}, {"0-0-4", 5}, {"0-11", 6}, {"0-14", 7}, {"0-3", 1}, {"0-3", 2}, {"0-4", -1}, {"0-5", 0}, {"3-1", 8}});
    EXPECT_EQ (ChordShapeDictionary::lookupId ("0-3"), 2);
    EXPECT_EQ (ChordShapeDictionary::lookupId ("0-4"), -1);
    EXPECT_EQ (ChordShapeDictionary::lookupId ("0-5"), 0);
    EXPECT_EQ (ChordShapeDictionary::lookupId (""), -1);
    // Nine entries, less the empty key, the one with id -1 and the first of the two "0-3" entries,
    // leave six; keys without bits still count.
    EXPECT_EQ (ChordShapeDictionary::getNumKeys(), 6);

    // Sets bit i for interval i, so {0, 3} becomes 1 + 8 = 9.
    const auto bits = [] (std::initializer_list<int> intervals)
    {
        auto b = 0;
        for (const auto i : intervals)
            b |= 1 << i;
        return ChordShapeDictionary::lookupIdOfIntervalBits (b);
    };
    EXPECT_EQ (bits ({0, 3}), 2);
    EXPECT_EQ (bits ({0, 4}), -1);
    EXPECT_EQ (bits ({0, 5}), 0);
    EXPECT_EQ (bits ({0, 11}), 6);
    EXPECT_EQ (bits ({0, 2}), -1); // "0-14" folds to nothing
    EXPECT_EQ (bits ({1, 3}), -1);
    EXPECT_EQ (ChordShapeDictionary::lookupIdOfIntervalBits (0), -1);
    // 4096 is bit 12, one past the highest interval within the octave, 11.
    EXPECT_EQ (ChordShapeDictionary::lookupIdOfIntervalBits (4096), -1);

    ChordShapeDictionary::clear();
    EXPECT_EQ (ChordShapeDictionary::lookupId ("0-3"), -1);
    EXPECT_EQ (bits ({0, 3}), -1);
    EXPECT_EQ (ChordShapeDictionary::getNumKeys(), 0);
}

TEST_F (ChordDatabaseLoaderTest, ChordsOfManyNamesAreTheChordsOfOneLookupEachInOrder)
{
    buildNoteNameIndex (db);
    loadChordTypesFromJson (db, "{ \"a\": " + entry ("maj") +
                                    ", \"b\": " + entry ("min", "\"1\", \"b3\", \"5\"", "", "true") + " }");

    // Enough pairs to build on several threads: enharmonic spellings (which share one chord, the
    // first spelling's), repeats, an unknown root, "?" and an interval name among them.
    std::vector<std::pair<juce::String, juce::String>> names;

    // Gives 1200 pairs; the rounds alternate between min and maj, so each root and type pair comes
    // up 200 times.
    for (int i = 0; i < 400; ++i)
        for (const auto* root : {"Db", "C#", "E"})
            names.emplace_back (root, i % 2 == 0 ? "min" : "maj");

    for (const auto* type : {"?", "maj"})
        names.emplace_back (type[0] == '?' ? "C" : "H", type);

    names.emplace_back ("C", "Fifth");

    const auto batch = getCachedChordsByName (names);
    ASSERT_EQ (batch.size(), names.size());

    // Without this the single lookups could return the chords the batch just cached, and the
    // comparison would prove nothing.
    clearChordCache();
    std::vector<ConstChordPtr> oneByOne;

    for (const auto& [root, type] : names)
        oneByOne.push_back (getCachedChordByName (root, type));

    for (size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE (names[i].first + " " + names[i].second);
        // Names that give no chord must keep their place as null, or later results would shift
        // against their names.
        ASSERT_EQ (batch[i] == nullptr, oneByOne[i] == nullptr);

        if (batch[i] != nullptr)
        {
            EXPECT_EQ (batch[i]->getChordName(), oneByOne[i]->getChordName());
            EXPECT_EQ (batch[i]->getVoicedPitches (3), oneByOne[i]->getVoicedPitches (3));
            // Sharing stays as one lookup each makes it.
            EXPECT_EQ (batch[i] == batch[0], oneByOne[i] == oneByOne[0]);
        }
    }

    // Db min and C# min are the first two names and share one chord.
    EXPECT_EQ (batch[0], batch[1]);
    EXPECT_NE (batch.back(), nullptr);
}
