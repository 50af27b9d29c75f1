/*
 * Saves progression sets into a temporary folder and checks the outcome, the files on disk and
 * what the chord set scan reads back. A save writes one copy of the state and one chord set file
 * per exported pattern into a folder named after the set. The fixture holds the inputs, and tests
 * change its patterns or day between saves. Where a save must not change anything, snapshots of
 * the whole folder taken before and after are compared.
 */
#include "data/ProgressionSetWriter.h"
#include "data/ChordSetTables.h"
#include "data/UserChordSets.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace harvex;

namespace
{
using Writer = ProgressionSetWriter;
using Outcome = Writer::Outcome;

// Builds a set of one chord with two notes. The uuid and first note let a test tell one version of
// a pattern from another. The check is an EXPECT because ASSERT macros work only in functions
// returning void.
std::unique_ptr<juce::XmlElement> chordSet (const char* uuid, int firstNote)
{
    auto document =
        juce::parseXML (juce::String ("<CHORDSET version=\"2\" uuid=\"") + uuid + "\"><CHORD><NOTE MIDI=\"" +
                        juce::String (firstNote) + "\"/><NOTE MIDI=\"64\"/></CHORD></CHORDSET>");
    EXPECT_NE (document, nullptr);
    return document;
}

/** A state copy of about 20 kB, larger than any chord set here. */
juce::XmlElement stateDocument()
{
    juce::XmlElement document ("Harvex");
    document.setAttribute ("version", "2.2.0");
    auto* state = document.createNewChildElement ("HarvexState");

    // The values alone come to 400 x 40 = 16000 characters, so this document exceeds the 4096-byte
    // file limit used in the failure test, while the small chord sets stay under it.
    for (int i = 0; i < 400; ++i)
        state->createNewChildElement ("Record")->setAttribute ("value", juce::String::repeatedString ("x", 40));

    return document;
}

// Gives each test its own folder and two patterns to save. The base folder is the root for
// snapshots; the sets folder lies inside it, so a file written beside the sets folder is noticed
// too.
class ProgressionSetWriterTest : public ::testing::Test
{
protected:
    ProgressionSetWriterTest()
    {
        sets.createDirectory();
        // The key becomes the end of the file name: saved as "My Song", this pattern goes to "My
        // Song-1-Pattern 1.xml".
        exports.emplace ("1-Pattern 1", chordSet ("0f8e3b6a-51c2-4d7e-9a10-3c4b5d6e7f80", 60));
        exports.emplace ("2-Pattern 3", chordSet ("7a1c2e3f-4b5d-4e6f-8a9b-0c1d2e3f4a5b", 62));
    }

    // Also runs when an ASSERT has ended a test early, so the folder goes either way.
    ~ProgressionSetWriterTest() override { base.deleteRecursively(); }

    // Uses the patterns and day as they stand at the time of the call.
    Writer::Result save (const juce::String& name, bool overwrite = false)
    {
        return Writer::save (sets, name, overwrite, state, exports, day);
    }

    /** Every file below the base folder, hidden ones included, with its content. */
    std::map<juce::String, juce::String> snapshot() const
    {
        // Folders are recorded as well, with a fixed text for content, so a comparison also
        // reveals an empty folder that was made or removed.
        std::map<juce::String, juce::String> files;

        for (const auto& entry : juce::RangedDirectoryIterator (base, true, "*", juce::File::findFilesAndDirectories))
            files[entry.getFile().getRelativePathFrom (base)] =
                entry.getFile().isDirectory() ? "(folder)" : entry.getFile().loadFileAsString();

        return files;
    }

    // Each test runs in a process of its own, at the same time as the others.
    juce::File base = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("ProgressionSetWriterTest-" + juce::Uuid().toString());
    // Initialised from base, so it must stay declared after it.
    juce::File sets = base.getChildFile ("Sets");
    juce::XmlElement state = stateDocument();
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> exports;
    // JUCE counts months from 0, so 2 is March and the state copy's file name ends in 2024-03-09.
    juce::Time day{2024, 2, 9, 10, 30, 0, 0, true};
    ChordSetTables tables;
};
} // namespace

TEST (ProgressionSetName, SplitsAtTheLastSeparatorAndMakesLegalNames)
{
    struct Row
    {
        const char* typed;
        // "." stands for no sub-folder typed.
        const char* subFolder;
        const char* name;
        bool hasSubFolder;
    };

    // A "/" takes precedence over a backslash: "a/b\c" splits at the slash although the backslash
    // comes later, and only "a\b", which has no slash, splits at the backslash. Slashes left in
    // the sub-folder are dropped, so "x/y/z" gives "xy" and "z", not two levels.
    for (const auto& row :
         {Row{"My Song", ".", "My Song", false}, Row{"Ballads/My Song", "Ballads", "My Song", true},
          Row{"a\\b", "a", "b", true}, Row{"x/y/z", "xy", "z", true}, Row{"a/b\\c", "a", "b\\c", true},
          Row{"Name/", "Name", "", true}, Row{"Why?: \"Me\"", ".", "Why Me", false}})
    {
        const auto split = Writer::splitName (row.typed);
        EXPECT_EQ (split.subFolder, row.subFolder) << row.typed;
        // The expected name passes through JUCE's own clean-up, which turns "b\c" into "bc".
        EXPECT_EQ (split.name, juce::File::createLegalFileName (row.name)) << row.typed;
        EXPECT_EQ (split.hasSubFolder, row.hasSubFolder) << row.typed;
    }

    EXPECT_EQ (Writer::chordSetFileName ("Mine", "1-A/B"), "Mine-1-AB.xml");
    EXPECT_EQ (Writer::sessionFileName ("Mine", juce::Time (2024, 2, 9, 10, 30, 0, 0, true)),
               "Mine-Session-2024-03-09.xml");
}

TEST_F (ProgressionSetWriterTest, SavesTheStateAndEachPatternInTheSetsFolder)
{
    const auto result = save ("Ballads/My Song");
    ASSERT_EQ (result.outcome, Outcome::saved) << result.message;

    const auto folder = sets.getChildFile ("Ballads/My Song");
    EXPECT_EQ (result.folder, folder);
    // Two patterns and the state copy.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 3);

    const auto session = juce::parseXML (folder.getChildFile ("My Song-Session-2024-03-09.xml"));
    ASSERT_NE (session, nullptr);
    EXPECT_EQ (session->getTagName(), "Harvex");

    const auto text = folder.getChildFile ("My Song-1-Pattern 1.xml").loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;

    // The scan reads both sets under their file names and counts the state copy apart.
    loadUserChordSets (tables, sets);
    // User sets are numbered from 10000, and each takes its file name without the extension as its
    // name.
    ASSERT_EQ (tables.userSets.size(), 2u);
    EXPECT_EQ (tables.userSets.at (10000)->name, "My Song-1-Pattern 1");
    EXPECT_EQ (tables.userSets.at (10001)->name, "My Song-2-Pattern 3");
    EXPECT_EQ (tables.userSets.at (10000)->subfolder, "Ballads" + juce::File::getSeparatorString() + "My Song");
    // State copies come first in the pair and chord sets second. The count has to be taken before
    // the next save adds another three files.
    EXPECT_EQ (countUserSetFiles (sets), std::make_pair (1, 2));

    // A name without a sub-folder goes straight into the sets folder.
    ASSERT_EQ (save ("Plain").outcome, Outcome::saved);
    EXPECT_TRUE (sets.getChildFile ("Plain/Plain-2-Pattern 3.xml").existsAsFile());

    // A leading "~" is part of the name, never a home folder, however long the name.
    for (const juce::String& typed : {juce::String ("~"), "~Sketches/~" + juce::String::repeatedString ("longname", 12)})
    {
        const auto saved = save (typed);
        ASSERT_EQ (saved.outcome, Outcome::saved) << typed;
        // The expected path is joined as text, since getChildFile would read the leading "~" as a
        // home folder.
        EXPECT_EQ (saved.folder, juce::File (sets.getFullPathName() + "/" + typed)) << typed;
        EXPECT_TRUE (saved.folder.isDirectory()) << typed;
    }
}

// Names that would make no folder of their own below the sets folder save nothing.
TEST_F (ProgressionSetWriterTest, OddNamesAreRefusedBeforeAnythingIsMade)
{
    struct Row
    {
        const char* typed;
        Outcome outcome;
    };

    // Taken once and compared after each row, so a refused name that leaves something behind is
    // reported with that row.
    const auto before = snapshot();

    // A name counts as empty when nothing follows the separator ("a/") or when no legal character
    // remains ("?*"). A leading dot in the sub-folder or the name makes it invalid, as does an
    // empty sub-folder ("/Rooted").
    for (const auto& row : {Row{"", Outcome::emptyName}, Row{"a/", Outcome::emptyName}, Row{"?*", Outcome::emptyName},
                            Row{".", Outcome::invalidName}, Row{"..", Outcome::invalidName},
                            Row{".hidden", Outcome::invalidName}, Row{"../Outside", Outcome::invalidName},
                            Row{"../../Outside", Outcome::invalidName}, Row{"/Rooted", Outcome::invalidName},
                            Row{"./Here", Outcome::invalidName}, Row{".git/Name", Outcome::invalidName},
                            Row{"Sub/..", Outcome::invalidName}, Row{"Sub/.", Outcome::invalidName}})
    {
        const auto result = save (row.typed);
        EXPECT_EQ (result.outcome, row.outcome) << row.typed;
        EXPECT_EQ (snapshot(), before) << row.typed;
    }

    // A sub-folder that links elsewhere is not followed.
    const auto elsewhere = base.getChildFile ("Elsewhere");
    elsewhere.createDirectory();
    // Creates the link at Sets/Linked, pointing to Elsewhere.
    ASSERT_TRUE (elsewhere.createSymbolicLink (sets.getChildFile ("Linked"), true));
    // The name is well formed, so the outcome is failed and not invalidName: only the folder on
    // disk shows the problem.
    EXPECT_EQ (save ("Linked/Name").outcome, Outcome::failed);
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// An existing set is kept until overwriting is asked for, which replaces the earlier save's files
// (a state copy of an earlier day among them) and keeps files of other names.
TEST_F (ProgressionSetWriterTest, ExistingSetIsReplacedOnlyWhenAsked)
{
    ASSERT_EQ (save ("Mine").outcome, Outcome::saved);
    const auto folder = sets.getChildFile ("Mine");
    folder.getChildFile ("notes.txt").replaceWithText ("mine");
    // Its date differs from the fixture's day, so the new state copy does not overwrite it. It has
    // to be deleted as part of the replacement.
    folder.getChildFile ("Mine-Session-2020-01-01.xml").replaceWithText ("<Harvex/>");
    const auto before = snapshot();

    EXPECT_EQ (save ("Mine").outcome, Outcome::nameExists);
    EXPECT_EQ (snapshot(), before);

    // The new uuid shows below that the file's content was replaced, not just its name kept.
    exports.at ("1-Pattern 1") = chordSet ("5a1c9e2b-7d3f-4b6a-8c0e-1f2a3b4c5d6e", 48);
    ASSERT_EQ (save ("Mine", true).outcome, Outcome::saved);
    EXPECT_TRUE (folder.getChildFile ("Mine-1-Pattern 1.xml").loadFileAsString().contains ("5a1c9e2b"));
    EXPECT_EQ (folder.getChildFile ("notes.txt").loadFileAsString(), "mine");
    EXPECT_FALSE (folder.getChildFile ("Mine-Session-2020-01-01.xml").existsAsFile());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.tmp"), 0);
    // Two patterns, the new state copy and notes.txt.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles), 4);
}

// A set saved again over an earlier one with more patterns keeps none of the earlier patterns.
TEST_F (ProgressionSetWriterTest, OverwritingWithFewerPatternsLeavesNoOldPatternBehind)
{
    exports.emplace ("3-Pattern 4", chordSet ("2b3c4d5e-6f70-4812-9a3b-4c5d6e7f8091", 64));
    ASSERT_EQ (save ("Mine").outcome, Outcome::saved);
    const auto folder = sets.getChildFile ("Mine");
    folder.getChildFile ("notes.txt").replaceWithText ("mine");
    // A chord set document, but its name lacks the "Mine-" start of the set's own files, so it
    // must survive the overwrite.
    folder.getChildFile ("Other.xml").replaceWithText ("<CHORDSET version=\"2\"/>");

    exports.erase ("2-Pattern 3");
    exports.erase ("3-Pattern 4");
    // A day later, the state copy gets a new name, so the one of 2024-03-09 must be removed and
    // cannot simply be written over.
    day = juce::Time (2024, 2, 10, 9, 0, 0, 0, true);
    ASSERT_EQ (save ("Mine", true).outcome, Outcome::saved);

    std::set<juce::String> names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        names.insert (entry.getFile().getFileName());
    // Hidden files would be listed here too, so the exact match also rules out leftovers of that
    // kind.
    EXPECT_EQ (names, (std::set<juce::String>{"Mine-1-Pattern 1.xml", "Mine-Session-2024-03-10.xml", "notes.txt",
                                              "Other.xml"}));

    loadUserChordSets (tables, sets);
    std::set<juce::String> listed;
    for (const auto& [index, set] : tables.userSets)
        listed.insert (set->name);
    EXPECT_EQ (listed.count ("Mine-2-Pattern 3") + listed.count ("Mine-3-Pattern 4"), 0u);
    EXPECT_EQ (listed.count ("Mine-1-Pattern 1"), 1u);
}

// A save that cannot write everything writes nothing and leaves the earlier files as they were.
TEST_F (ProgressionSetWriterTest, FailedWriteLeavesEverythingAsItWas)
{
    ASSERT_EQ (save ("Mine").outcome, Outcome::saved);
    // Differs from the saved version, so the snapshot shows whether the old content came back.
    exports.at ("1-Pattern 1") = chordSet ("5a1c9e2b-7d3f-4b6a-8c0e-1f2a3b4c5d6e", 48);
    const auto before = snapshot();

    // The second chord-set file cannot replace what stands in its place: the first is put back.
    const auto blocker = sets.getChildFile ("Mine/Mine-2-Pattern 3.xml");
    // A folder now takes the place of the second pattern's file. The first pattern sorts before it
    // in the map.
    ASSERT_TRUE (blocker.deleteFile());
    ASSERT_TRUE (blocker.createDirectory());
    // Taken again because placing the blocker changed the tree; the failed save is measured
    // against this state.
    const auto blocked = snapshot();
    const auto result = save ("Mine", true);
    EXPECT_EQ (result.outcome, Outcome::failed);
    EXPECT_TRUE (result.message.contains ("Could not save the chord set Mine"));
    EXPECT_EQ (snapshot(), blocked);
    // The file the blocker replaced is not restored, so the pattern 2 file stays missing from here
    // on.
    blocker.deleteRecursively();

    // A disk that fills up: the state copy comes out short.
    {
        rlimit old{};
        ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &old), 0);
        // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. When it
        // is ignored, the write fails with an error the writer can report. It has to be ignored
        // before the limit is lowered.
        const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit tiny = old;
        // Only the soft limit is lowered. The hard limit stays, which lets the process raise the
        // soft one again afterwards.
        tiny.rlim_cur = 4096;
        ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &tiny), 0);
        const auto full = save ("Mine", true);
        // Covers a set that does not exist yet, where the folders Other and Fresh must not remain.
        // Both results are checked only after the limit is lifted.
        const auto fresh = save ("Other/Fresh");
        ::setrlimit (RLIMIT_FSIZE, &old);
        std::signal (SIGXFSZ, oldHandler);

        EXPECT_EQ (full.outcome, Outcome::failed);
        EXPECT_EQ (fresh.outcome, Outcome::failed);
    }

    auto expected = before;
    // The snapshot dates from before the blocker took this file's place. Everything else must
    // match it, including the first pattern's old content.
    expected.erase ("Sets/Mine/Mine-2-Pattern 3.xml");
    EXPECT_EQ (snapshot(), expected) << "the folders made for the failed save are gone again";

    // A sets folder whose parent is a file.
    const auto file = base.getChildFile ("File");
    ASSERT_TRUE (file.replaceWithText ("x"));
    // Called directly because the fixture's save always uses its own sets folder.
    EXPECT_EQ (Writer::save (file.getChildFile ("Sets"), "Mine", false, state, exports, day).outcome, Outcome::failed);
    EXPECT_TRUE (file.existsAsFile());

    // A read-only folder, where permissions stop the writer (they do not stop root).
    const auto locked = sets.getChildFile ("Locked");
    ASSERT_TRUE (locked.createDirectory());
    ::chmod (locked.getFullPathName().toRawUTF8(), 0500);

    // Creating a file here succeeds only if the permissions do not bind this user. The checks
    // would then prove nothing, so only the probe is removed.
    if (locked.getChildFile ("probe").create().wasOk())
    {
        locked.getChildFile ("probe").deleteFile();
    }
    else
    {
        EXPECT_EQ (save ("Locked/Set").outcome, Outcome::failed);
        EXPECT_EQ (locked.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }

    ::chmod (locked.getFullPathName().toRawUTF8(), 0700);

    // Nothing to save.
    exports.clear();
    // A state copy alone is not worth a set: without patterns the save fails, and no folder is
    // left behind.
    EXPECT_EQ (save ("Nothing").outcome, Outcome::failed);
    EXPECT_FALSE (sets.getChildFile ("Nothing").exists());
}
