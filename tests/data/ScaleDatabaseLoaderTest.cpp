/*
 * Loads scale documents into a MusicDatabase and checks the tables they fill and the lines they
 * log. The fixture makes its own database live and captures the log for the length of one test.
 * Documents are put together from entry, which gives a complete valid object, with broken objects
 * placed beside it where needed. The log is part of what is tested: good input leaves it empty,
 * and a rejected document or entry adds one line.
 */
#include "data/ScaleDatabaseLoader.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
struct CapturingLogger : juce::Logger
{
    void logMessage (const juce::String& m) override { lines.add (m); }
    juce::StringArray lines;
};

/** Loads documents into a database of its own, live while the test runs. */
class ScaleDatabaseLoaderTest : public ::testing::Test
{
protected:
    // Both calls hand over plain pointers to members of the fixture, which stays their owner.
    void SetUp() override
    {
        juce::Logger::setCurrentLogger (&logger);
        MusicDatabase::setLive (&db);
    }

    // GoogleTest calls this before it destroys the fixture, so the global pointers are cleared
    // while the database and the logger still exist.
    void TearDown() override
    {
        MusicDatabase::setLive (nullptr);
        juce::Logger::setCurrentLogger (nullptr);
    }

    MusicDatabase db;
    CapturingLogger logger;
};

// Builds one valid object. The extra text goes in after the uuid, inside the braces, so it has to
// bring its own leading comma. The doubled backslash leaves a JSON escape in the text, which the
// JSON parser turns into a line break.
juce::String entry (const juce::String& name, const juce::String& uuid, const juce::String& extra = {})
{
    return "{ \"name\": \"" + name +
           "\", \"style\": \"Bright\", \"formula\": [\"1\", \"2\", \"3\", \"5\", \"6\"],"
           " \"alt names\": [], \"priority\": 60, \"parent scale\": \"MAJOR PENTATONIC\","
           " \"modDisplayName\": \"MAJOR\\nPENTATONIC\", \"degree\": 1, \"uuid\": \"" +
           uuid + "\"" + extra + " }";
}

const char* const uuidA = "aaaaaaaa-0000-4000-8000-000000000001";
const char* const uuidB = "bbbbbbbb-0000-4000-8000-000000000002";
} // namespace

TEST_F (ScaleDatabaseLoaderTest, ReadsEveryFieldOfAnEntry)
{
    loadScaleTypesFromJson (db, "{ \"Key\": " + entry ("Pent scale", uuidA) + " }");

    ASSERT_EQ (db.scaleTypes.size(), 1u);
    const auto& type = *db.scaleTypes[0];
    EXPECT_EQ (type.id, 0);
    EXPECT_EQ (type.name, "Pent scale");
    EXPECT_EQ (type.style, "Bright");
    EXPECT_TRUE (type.hasStyle);
    EXPECT_EQ (type.formula.joinIntoString (" "), "1 2 3 5 6");
    // Semitones are counted from the root and derived from the formula: degrees 1 2 3 5 6 give 0 2
    // 4 7 9.
    EXPECT_EQ (type.semitones, (std::vector<int>{0, 2, 4, 7, 9}));
    EXPECT_TRUE (type.altNames.isEmpty());
    EXPECT_EQ (type.priority, 60);
    // The parent scale and the mode display name are stored in lower case, while name and style
    // keep theirs. Lookups in modesByParentScale therefore need the lower-case key.
    EXPECT_EQ (type.parentScale, "major pentatonic");
    EXPECT_EQ (type.modDisplayName, "major\npentatonic");
    EXPECT_EQ (type.degree, 1);
    // The text form of juce::Uuid has no dashes.
    EXPECT_EQ (type.uuid.toString(), "aaaaaaaa000040008000000000000001");
    EXPECT_EQ (type.getModeText(), "Major pentatonic  1st");
    EXPECT_TRUE (logger.lines.isEmpty());
}

TEST_F (ScaleDatabaseLoaderTest, DocumentThatIsNoObjectLeavesTheTableEmpty)
{
    const char* documents[] = {"", "not json", "{ \"a\": ", "[1, 2, 3]", "42", "\"text\"", "null"};

    for (auto* document : documents)
    {
        SCOPED_TRACE (document);
        db.scaleTypes.push_back (nullptr); // what an earlier load left goes
        logger.lines.clear();

        loadScaleTypesFromJson (db, document);

        EXPECT_TRUE (db.scaleTypes.empty());
        // A fatal check, because the next line reads the first entry of the list.
        ASSERT_EQ (logger.lines.size(), 1);
        EXPECT_TRUE (logger.lines[0].startsWith ("[WARN]MusicDatabase:: scales document is not a JSON object"));
    }
}

TEST_F (ScaleDatabaseLoaderTest, EntryWithAMissingOrMistypedFieldIsSkipped)
{
    // The first two entries are no object and an object with one field. The rest are complete
    // apart from a single wrong or absent field, so a failure points at the check for that field.
    const juce::String broken[] = {
        "42",
        "{ \"style\": \"x\" }",
        R"({ "name": 7, "style": "x", "formula": ["1"], "alt names": [], "priority": 1, "parent scale": "P", "modDisplayName": "m", "degree": 1, "uuid": "aaaaaaaa-0000-4000-8000-00000000000c" })",
        R"({ "name": "N", "style": "x", "formula": "1 2 3", "alt names": [], "priority": 1, "parent scale": "P", "modDisplayName": "m", "degree": 1, "uuid": "aaaaaaaa-0000-4000-8000-00000000000c" })",
        R"({ "name": "N", "style": "x", "formula": [], "alt names": [], "priority": 1, "parent scale": "P", "modDisplayName": "m", "degree": 1, "uuid": "aaaaaaaa-0000-4000-8000-00000000000c" })",
        R"({ "name": "N", "style": "x", "formula": ["1", 3], "alt names": [], "priority": 1, "parent scale": "P", "modDisplayName": "m", "degree": 1, "uuid": "aaaaaaaa-0000-4000-8000-00000000000c" })",
        R"({ "name": "N", "style": "x", "formula": ["1"], "alt names": [], "priority": "high", "parent scale": "P", "modDisplayName": "m", "degree": 1, "uuid": "aaaaaaaa-0000-4000-8000-00000000000c" })",
        R"({ "name": "N", "style": "x", "formula": ["1"], "alt names": [], "priority": 1, "parent scale": "P", "modDisplayName": "m", "degree": 0, "uuid": "aaaaaaaa-0000-4000-8000-00000000000c" })",
        R"({ "name": "N", "style": "x", "formula": ["1"], "alt names": [], "priority": 1, "parent scale": "P", "modDisplayName": "m", "degree": 1, "uuid": "not-a-uuid" })",
        R"({ "name": "N", "style": "x", "formula": ["1"], "alt names": [], "priority": 1, "parent scale": "P", "modDisplayName": "m", "degree": 1, "uuid": "00000000-0000-0000-0000-000000000000" })",
        R"({ "name": "N", "style": "x", "formula": ["1"], "alt names": [], "priority": 1, "parent scale": "P", "degree": 1, "uuid": "aaaaaaaa-0000-4000-8000-00000000000c" })",
    };

    for (const auto& bad : broken)
    {
        SCOPED_TRACE (bad);
        logger.lines.clear();

        // The bad entry stands between two good ones, which shows that loading goes on after it
        // and that it takes up no id.
        loadScaleTypesFromJson (db, "{ \"First\": " + entry ("First scale", uuidA) + ", \"Bad\": " + bad +
                                ", \"Last\": " + entry ("Last scale", uuidB) + " }");

        ASSERT_EQ (db.scaleTypes.size(), 2u);
        EXPECT_EQ (db.scaleTypes[1]->name, "Last scale");
        EXPECT_EQ (db.scaleTypes[1]->id, 1); // ids stay positions in the list
        ASSERT_EQ (logger.lines.size(), 1);
        EXPECT_TRUE (logger.lines[0].contains ("\"Bad\"")) << logger.lines[0];
        EXPECT_TRUE (logger.lines[0].endsWith ("skipped"));
    }
}

// The two entries agree in name, parent scale and degree and differ in uuid, so they collide in
// both lookup tables. The name table keeps the first and the mode table takes the last, while the
// list holds both.
TEST_F (ScaleDatabaseLoaderTest, FirstNameWinsLaterModeReplaces)
{
    loadScaleTypesFromJson (db, "{ \"a\": " + entry ("Same", uuidA) + ", \"b\": " + entry ("Same", uuidB) + " }");

    ASSERT_EQ (db.scaleTypes.size(), 2u);
    EXPECT_EQ (db.scaleTypesByName.at ("Same"), db.scaleTypes[0]);
    EXPECT_EQ (db.modesByParentScale.at ("major pentatonic").at (1), db.scaleTypes[1]);
}

TEST_F (ScaleDatabaseLoaderTest, ScalesFromAFixtureCatalogue)
{
    buildNoteNameIndex (db);
    EXPECT_EQ (db.notesByName.size(), 36u);
    EXPECT_EQ (db.notesByPitchClass.size(), 12u);

    loadScaleTypesFromJson (db, "{ \"a\": " + entry ("Pent scale", uuidA) + " }");
    buildScales (db);

    // One scale type on twelve pitch classes gives 12 scales. The name table is larger, 12 + 5 * 2
    // = 22, as it also holds alternative spellings such as the one with Gb.
    EXPECT_EQ (db.allScales.size(), 12u);
    EXPECT_EQ (db.scalesByName.size(), 12u + 5u * 2u);
    EXPECT_NE (db.scalesByName.find ("Gb Pent scale"), db.scalesByName.end());

    // A broken document gives no scale types and so no scales, without harm.
    loadScaleTypesFromJson (db, "[]");
    buildScales (db);
    // The twelve scales built above have to go, so buildScales must start from an empty list
    // rather than add to it.
    EXPECT_TRUE (db.allScales.empty());
}

TEST_F (ScaleDatabaseLoaderTest, EmbeddedDocumentLoadsWithoutComplaint)
{
    // Without a text argument the embedded document is read. The count and the position checked
    // below are tied to its content and order, so editing that document means updating them.
    loadScaleTypesFromJson (db);
    EXPECT_EQ (db.scaleTypes.size(), 67u);
    EXPECT_EQ (db.scaleTypes[5]->name, "Minor scale");
    EXPECT_EQ (db.scaleTypes[5]->altNames.joinIntoString (", "), "Natural Minor scale, Aeolian mode");
    EXPECT_TRUE (logger.lines.isEmpty());
}
