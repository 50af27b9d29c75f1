/*
 * Runs the chord-set scan on real folders and checks both the tables it fills and the files it
 * rewrites. A test writes version-1 or version-2 documents below the sets folder, calls
 * loadUserChordSets and then looks up sets by index, starting at 10000. Snapshots of the whole
 * base folder, taken before and after a scan, show what was changed on disk. Repairs and
 * conversions have to settle in one scan, so several tests scan twice and expect no further
 * change. Links, signals and file-size limits tie parts of the file to POSIX.
 */
#include "data/UserChordSets.h"
#include "data/ChordSetLoader.h"
#include "data/ChordSetTables.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace harvex;

namespace
{
struct CapturingLogger : juce::Logger
{
    void logMessage (const juce::String& m) override { lines.add (m); }

    // Looks for a fragment, since the logged lines also carry paths that differ from run to run.
    bool has (const juce::String& part) const
    {
        for (const auto& l : lines)
            if (l.contains (part))
                return true;
        return false;
    }

    juce::StringArray lines;
};

// Both are version-4 uuids in lower case: the third group starts with 4. The repair test changes
// that digit to 1 to get a uuid that is not accepted.
const char* const uuidA = "0f8e3b6a-51c2-4d7e-9a10-3c4b5d6e7f80";
const char* const uuidB = "7a1c2e3f-4b5d-4e6f-8a9b-0c1d2e3f4a5b";

// The uuid and the chords are pasted in without escaping, which lets a test pass broken markup
// through either of them.
juce::String version2 (const juce::String& uuid, const juce::String& chords = "<CHORD><NOTE MIDI=\"60\"/></CHORD>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CHORDSET version=\"2\" uuid=\"" + uuid + "\">" + chords +
           "</CHORDSET>\n";
}

// The older format has no version attribute and stores intervals relative to MIDI note 60. The
// first chord stands for notes 60, 64 and 67, the second for 48 and 130, the latter being above
// the MIDI range on purpose.
juce::String version1 (const juce::String& name)
{
    return "<CHORDSET name=\"" + name +
           "\"><VOICINGS><INTERVALS note0=\"0\" note1=\"4\" note2=\"7\"/>"
           "<INTERVALS note0=\"-12\" note1=\"70\"/></VOICINGS></CHORDSET>";
}

/** A fresh sets folder in the temporary folder, tables of its own, and a logger that keeps the lines. */
class UserChordSets : public ::testing::Test
{
protected:
    void SetUp() override { juce::Logger::setCurrentLogger (&logger); }

    // The logger pointer is cleared first, because the logger is a member and goes away with the
    // fixture.
    void TearDown() override
    {
        juce::Logger::setCurrentLogger (nullptr);
        base.deleteRecursively();
    }

    // Creates the parent folders as needed, so a test can name a nested path directly. The check
    // is a non-fatal EXPECT because GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value.
    juce::File write (const juce::String& relativePath, const juce::String& text) const
    {
        const auto file = sets.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    // Gives null for an index that is not filed. A test that uses the result directly has to check
    // the table size or the pointer first.
    ChordSetPtr setAt (int index) const
    {
        const auto it = tables.userSets.find (index);
        return it != tables.userSets.end() ? it->second : ChordSetPtr();
    }

    // Reads the file back with JUCE's own parser, so that the result on disk is judged
    // independently of the loader. An absent or malformed file gives null.
    std::unique_ptr<juce::XmlElement> parseFile (const juce::String& relativePath) const
    {
        return juce::XmlDocument::parse (sets.getChildFile (relativePath));
    }

    /** Every file below the base folder with its content. */
    std::map<juce::String, juce::String> snapshot() const
    {
        // The full path is the key, so comparing two snapshots catches renamed, added and deleted
        // files as well as changed text. Starting at the base folder also brings in files that end
        // up outside the sets folder.
        std::map<juce::String, juce::String> files;
        for (const auto& e : juce::RangedDirectoryIterator (base, true, "*", juce::File::findFiles))
            files[e.getFile().getFullPathName()] = e.getFile().loadFileAsString();
        return files;
    }

    ChordSetTables tables;
    CapturingLogger logger;
    // The random part of the name keeps runs apart, even when they overlap or an earlier one left
    // its folder behind.
    const juce::File base{juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("harvex-sets-" + juce::Uuid().toString())};
    // Has to stay below base, since members are initialised in the order of their declaration and
    // this one is built from base.
    const juce::File sets{base.getChildFile ("Sets")};
};
} // namespace

TEST_F (UserChordSets, MissingFolderIsCreatedAndGivesNoSets)
{
    // Neither the folder nor its parents exist yet, so the scan has to create the whole path.
    const auto nested = sets.getChildFile ("a/b");
    loadUserChordSets (tables, nested);
    EXPECT_TRUE (nested.isDirectory());
    EXPECT_TRUE (tables.userSets.empty());
    EXPECT_TRUE (tables.userSetsByUuid.empty());
    // Counting a folder that does not exist gives zeros.
    EXPECT_EQ (countUserSetFiles (base.getChildFile ("Nowhere")), std::make_pair (0, 0));
}

// Numbers in names compare by value and case is ignored: set 1, Set 2, Set 10. A plain text
// comparison would put "Set 10" before "Set 2" and the lower-case name last.
TEST_F (UserChordSets, NaturalOrderGivesTheIndexes)
{
    write ("Set 10.xml", version2 (juce::Uuid().toDashedString()));
    write ("set 1.xml", version2 (juce::Uuid().toDashedString()));
    // Intervals are the MIDI number minus 60: 48 gives -12 and 64 gives 4, while 200 is out of
    // range. The second chord loses its one note and with it the voicing. The note without a
    // number in the third counts as 0 and gives -60. The mixed case shows that tag names match in
    // either case.
    write ("Set 2.xml", version2 (uuidA, "<CHORD><NOTE MIDI=\"48\"/><note MIDI=\"64\"/><NOTE MIDI=\"200\"/></CHORD>"
                                         "<CHORD><NOTE MIDI=\"-1\"/></CHORD><Chord><NOTE/></Chord>"));
    write ("Z/Deep/inner.xml", version2 (juce::Uuid().toDashedString()));
    write ("notes.txt", "not a set");

    loadUserChordSets (tables, sets);
    ASSERT_EQ (tables.userSets.size(), 4u);
    EXPECT_EQ (setAt (10000)->name, "set 1");
    EXPECT_EQ (setAt (10001)->name, "Set 2");
    EXPECT_EQ (setAt (10002)->name, "Set 10");
    EXPECT_EQ (setAt (10003)->name, "inner");
    // The subfolder is relative to the sets folder and uses the separator of the platform. A file
    // directly in the sets folder gets "." instead.
    EXPECT_EQ (setAt (10003)->subfolder, juce::String ("Z") + juce::File::getSeparatorString() + "Deep");

    const auto set = setAt (10001);
    EXPECT_EQ (set->subfolder, ".");
    EXPECT_EQ (set->folder, "User Sets");
    EXPECT_EQ (set->type, "user");
    EXPECT_EQ (set->category, "User");
    EXPECT_EQ (set->source, "User");
    EXPECT_EQ (set->fileName, "Set 2.xml");
    EXPECT_EQ (set->uuid, juce::Uuid (juce::String (uuidA).removeCharacters ("-")));
    EXPECT_EQ (set->index, 10001);
    EXPECT_EQ (set->getTransposition(), 0);
    EXPECT_EQ (tables.userSetsByUuid.at (set->uuid), 10001);

    // The out-of-range note is dropped, a chord without a usable note gives no voicing.
    ASSERT_EQ (set->voicings.size(), 2u);
    EXPECT_EQ (set->voicings[0]->intervals, (std::vector<int>{-12, 4}));
    EXPECT_EQ (set->voicings[0]->kind, "user");
    EXPECT_EQ (set->voicings[1]->intervals, (std::vector<int>{-60}));

    // A second scan hands the indexes out afresh, the same way.
    loadUserChordSets (tables, sets);
    EXPECT_EQ (tables.userSets.size(), 4u);
    EXPECT_EQ (setAt (10000)->name, "set 1");
}

// Files are taken in name order, so a.xml keeps the shared uuid and b.xml gets a new one. Upper
// case alone is no reason for a repair, so c.xml stays as it is. The others have a malformed uuid,
// a wrong version digit or none at all.
TEST_F (UserChordSets, TakenOrMalformedUuidsAreRepairedOnce)
{
    const auto upper = juce::String (uuidB).toUpperCase();
    write ("a.xml", version2 (uuidA));
    write ("b.xml", version2 (uuidA));
    write ("c.xml", version2 (upper));
    write ("d.xml", version2 ("not-a-uuid"));
    write ("e.xml", version2 ("0f8e3b6a-51c2-1d7e-9a10-3c4b5d6e7f80")); // version digit 1
    write ("f.xml", "<CHORDSET version=\"2\"><CHORD><NOTE MIDI=\"62\"/></CHORD></CHORDSET>");
    const auto before = snapshot();

    loadUserChordSets (tables, sets);
    ASSERT_EQ (tables.userSets.size(), 6u);
    EXPECT_EQ (tables.userSetsByUuid.size(), 6u);

    const auto after = snapshot();
    for (const auto* kept : {"a.xml", "c.xml"})
        EXPECT_EQ (after.at (sets.getChildFile (kept).getFullPathName()),
                   before.at (sets.getChildFile (kept).getFullPathName()))
            << kept;

    EXPECT_EQ (setAt (10000)->uuid, juce::Uuid (juce::String (uuidA).removeCharacters ("-")));
    EXPECT_EQ (setAt (10002)->uuid, juce::Uuid (upper.removeCharacters ("-")));

    for (const auto* repaired : {"b.xml", "d.xml", "e.xml", "f.xml"})
    {
        const auto text = sets.getChildFile (repaired).loadFileAsString();
        // f.xml was written without an XML declaration, so for that file this also proves that it
        // was written anew.
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << repaired;
        const auto doc = parseFile (repaired);
        ASSERT_NE (doc, nullptr);
        const auto uuid = doc->getStringAttribute ("uuid");
        // 32 hex digits and 4 dashes make 36 characters.
        EXPECT_EQ (uuid.length(), 36) << repaired;
        EXPECT_EQ (uuid, uuid.toLowerCase());
        EXPECT_NE (uuid, uuidA);
        // The chord has to survive the repair of the uuid.
        EXPECT_EQ (doc->getNumChildElements(), 1);
    }

    // Nothing is written the second time and every uuid stays.
    std::map<int, juce::Uuid> uuids;
    for (const auto& [i, s] : tables.userSets)
        uuids[i] = s->uuid;

    loadUserChordSets (tables, sets);
    EXPECT_EQ (snapshot(), after);
    for (const auto& [i, s] : tables.userSets)
        EXPECT_EQ (s->uuid, uuids[i]);

    // No temporary file is left behind.
    EXPECT_EQ (snapshot().size(), 6u);
}

// Sets up one file for each outcome. Old.xml already has the name it carries inside and is
// converted in place, and x.xml moves to its inner name. y.xml and z.xml ask for names that are
// taken. The nameless file cannot be converted and stays as it was.
TEST_F (UserChordSets, Version1FilesAreConverted)
{
    write ("Old.xml", version1 ("Old"));
    write ("x.xml", version1 ("Renamed"));
    write ("Clash.xml", version2 (uuidA));
    write ("y.xml", version1 ("Clash"));
    write ("Take 1.xml", version2 (uuidB));
    write ("z.xml", version1 ("Take 1"));
    write ("Sub/w.xml", version1 ("Inner"));
    const auto nameless = write ("nameless.xml", "<CHORDSET version=\"1\"><VOICINGS/></CHORDSET>");
    const auto namelessText = nameless.loadFileAsString();

    loadUserChordSets (tables, sets);

    // In place: the file keeps its name and becomes version 2.
    const auto old = parseFile ("Old.xml");
    ASSERT_NE (old, nullptr);
    EXPECT_EQ (old->getStringAttribute ("version"), "2");
    // The file name now carries the name, so the attribute is dropped.
    EXPECT_FALSE (old->hasAttribute ("name"));
    // One chord comes out for each INTERVALS element, and an interval becomes a note by adding 60:
    // 4 turns into 64 and 70 into 130.
    ASSERT_EQ (old->getNumChildElements(), 2);
    EXPECT_EQ (old->getChildElement (0)->getNumChildElements(), 3);
    EXPECT_EQ (old->getChildElement (0)->getChildElement (1)->getIntAttribute ("MIDI"), 64);
    // No clamping in the converted file; the reader drops 130.
    EXPECT_EQ (old->getChildElement (1)->getChildElement (1)->getIntAttribute ("MIDI"), 130);

    // Under its name, the original deleted; a clash takes the next free name.
    EXPECT_FALSE (sets.getChildFile ("x.xml").exists());
    EXPECT_TRUE (sets.getChildFile ("Renamed.xml").existsAsFile());
    EXPECT_FALSE (sets.getChildFile ("y.xml").exists());
    EXPECT_TRUE (sets.getChildFile ("Clash2.xml").existsAsFile());
    EXPECT_FALSE (sets.getChildFile ("z.xml").exists());
    // A name that ends in a digit gets an underscore before the counter; without it "Take 1" would
    // turn into "Take 12".
    EXPECT_TRUE (sets.getChildFile ("Take 1_2.xml").existsAsFile());
    EXPECT_TRUE (sets.getChildFile ("Sub/Inner.xml").existsAsFile());
    EXPECT_EQ (nameless.loadFileAsString(), namelessText);

    // Looks sets up by name, as renaming changes the sort order and with it the indexes.
    std::map<juce::String, ChordSetPtr> byName;
    for (const auto& [i, s] : tables.userSets)
        byName[s->name] = s;

    // Eight files were written, and the nameless one gives no set.
    EXPECT_EQ (byName.size(), 7u);
    ASSERT_EQ (byName.count ("Clash2"), 1u);
    EXPECT_EQ (byName["Clash2"]->fileName, "Clash2.xml");
    ASSERT_EQ (byName.count ("Old"), 1u);
    ASSERT_EQ (byName["Old"]->voicings.size(), 2u);
    EXPECT_EQ (byName["Old"]->voicings[0]->intervals, (std::vector<int>{0, 4, 7}));
    EXPECT_EQ (byName["Old"]->voicings[1]->intervals, (std::vector<int>{-12}));
    EXPECT_EQ (byName["Inner"]->subfolder, "Sub");

    // The converted files read back with the uuids of this scan, and the nameless file used no index.
    const auto first = snapshot();
    std::set<juce::Uuid> uuids;
    for (const auto& [i, s] : tables.userSets)
        uuids.insert (s->uuid);

    loadUserChordSets (tables, sets);
    EXPECT_EQ (snapshot(), first);
    std::set<juce::Uuid> again;
    for (const auto& [i, s] : tables.userSets)
        again.insert (s->uuid);
    EXPECT_EQ (again, uuids);
    // Seven sets from 10000 on end at 10006. A gap left by the nameless file would push the last
    // index to 10007.
    EXPECT_EQ (tables.userSets.rbegin()->first, 10006);
}

// The inner name becomes a file name, so path parts in it must not move the file. From Sets/Inner,
// "../../x" would lead to the base folder. The expected results are the names with separators and
// leading dots gone: x, etcpasswd and e.
TEST_F (UserChordSets, HostileVersion1NamesStayInTheFolder)
{
    write ("Inner/a.xml", version1 ("../../x"));
    write ("Inner/b.xml", version1 ("/etc/passwd"));
    write ("Inner/c.xml", version1 (".."));
    write ("Inner/d.xml", version1 ("..\\..\\e"));

    loadUserChordSets (tables, sets);

    EXPECT_FALSE (base.getChildFile ("x.xml").exists());
    EXPECT_FALSE (sets.getChildFile ("x.xml").exists());
    EXPECT_TRUE (sets.getChildFile ("Inner/x.xml").existsAsFile());
    EXPECT_TRUE (sets.getChildFile ("Inner/etcpasswd.xml").existsAsFile());
    EXPECT_TRUE (sets.getChildFile ("Inner/e.xml").existsAsFile());
    // A name that leaves nothing usable keeps the file's own name.
    const auto c = parseFile ("Inner/c.xml");
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getStringAttribute ("version"), "2");

    // The snapshot covers the whole base folder, so a file written one or two levels up would be
    // found here.
    for (const auto& [path, text] : snapshot())
        EXPECT_TRUE (juce::File (path).isAChildOf (sets.getChildFile ("Inner"))) << path;

    EXPECT_EQ (tables.userSets.size(), 4u);
}

// The damage ranges from a cut attribute and an unclosed chord to an unknown entity, a foreign
// root and binary bytes. The good files come first and last in name order, so f.xml at 10001 shows
// that skipped files use up no index.
TEST_F (UserChordSets, DamagedFilesAreSkippedWithALogLine)
{
    write ("a.xml", version2 (juce::Uuid().toDashedString()));
    write ("b.xml", "<CHORDSET version=\"2\" uuid=\"");
    write ("b2.xml", version2 (juce::Uuid().toDashedString(), "<CHORD><NOTE MIDI=\"60\"/>"));
    write ("b3.xml", version2 ("&bogus;"));
    write ("c.xml", "<OTHER/>");
    write ("d.xml", "\x01\x02 binary");
    write ("e.xml", "<Harvex/>");
    write ("f.xml", version2 (juce::Uuid().toDashedString()));
    const auto before = snapshot();

    loadUserChordSets (tables, sets);
    ASSERT_EQ (tables.userSets.size(), 2u);
    ASSERT_NE (setAt (10000), nullptr);
    ASSERT_NE (setAt (10001), nullptr);
    EXPECT_EQ (setAt (10000)->name, "a");
    EXPECT_EQ (setAt (10001)->name, "f");
    EXPECT_EQ (snapshot(), before);

    EXPECT_TRUE (logger.has ("b.xml :: not a readable XML document"));
    EXPECT_TRUE (logger.has ("b.xml :: not a readable XML document"));
    EXPECT_TRUE (logger.has ("b2.xml :: not a readable XML document"));
    EXPECT_TRUE (logger.has ("b3.xml :: not a readable XML document"));
    EXPECT_TRUE (logger.has ("c.xml :: its root is OTHER"));
    EXPECT_TRUE (logger.has ("d.xml :: not a readable XML document"));
    // A file with a Harvex root is passed over without a line. CountsStateAndChordSetFiles counts
    // that root as a state file.
    EXPECT_FALSE (logger.has ("e.xml"));
}

TEST_F (UserChordSets, HostileFilesBesideAValidOneAreSkipped)
{
    const auto hostile = juce::File (HARVEX_SOURCE_DIR).getChildFile ("tests/fixtures/xml/hostile");
    // Counts the copies that succeeded, so the comparison with the log further down still holds
    // when fixtures are added.
    int copied = 0;
    ASSERT_TRUE (sets.getChildFile ("Hostile").createDirectory());

    for (const auto& file : hostile.findChildFiles (juce::File::findFiles, false, "*.xml"))
        copied += file.copyFileTo (sets.getChildFile ("Hostile").getChildFile (file.getFileName())) ? 1 : 0;

    ASSERT_TRUE (sets.getChildFile ("Hostile").isDirectory());
    ASSERT_GE (copied, 7);
    // The name is meant to sort after the fixtures, so that the scan has to get past them to reach
    // the valid file.
    write ("Hostile/zz-valid.xml", version2 (uuidA));
    const auto before = snapshot();

    loadUserChordSets (tables, sets);
    ASSERT_EQ (tables.userSets.size(), 1u);
    EXPECT_EQ (setAt (10000)->name, "zz-valid");
    EXPECT_EQ (snapshot(), before);

    int skipped = 0;
    for (const auto& line : logger.lines)
        skipped += line.contains (":: not a readable XML document (") ? 1 : 0;
    // One line for each refused file, neither fewer nor more.
    EXPECT_EQ (skipped, copied);

    // The first number counts state files and the second chord sets; the refused files appear in
    // neither.
    EXPECT_EQ (countUserSetFiles (sets), std::make_pair (0, 1));
}

TEST_F (UserChordSets, LinksOutOfTheFolderAreNotFollowed)
{
    const auto outside = base.getChildFile ("Outside");
    // create also makes the parent folders, which is why Outside needs no step of its own.
    outside.getChildFile ("far.xml").create();
    // A version-1 text with a path in its name: following the link and converting the file would
    // rewrite or delete it, or leave an escaped.xml behind. The checks at the end look for these
    // traces.
    outside.getChildFile ("far.xml").replaceWithText (version1 ("../../escaped"));
    outside.getChildFile ("Deep/deeper.xml").create();
    outside.getChildFile ("Deep/deeper.xml").replaceWithText (version2 (uuidB));
    const auto kept = outside.getChildFile ("far.xml").loadFileAsString();

    // The links are placed in this folder, so it has to exist before they are made.
    sets.createDirectory();
    ASSERT_TRUE (outside.getChildFile ("far.xml").createSymbolicLink (sets.getChildFile ("link.xml"), true));
    ASSERT_TRUE (outside.getChildFile ("Deep").createSymbolicLink (sets.getChildFile ("LinkedFolder"), true));
    write ("real.xml", version2 (uuidA));
    // A link to a file inside the folder reads that file once.
    ASSERT_TRUE (sets.getChildFile ("real.xml").createSymbolicLink (sets.getChildFile ("again.xml"), true));

    loadUserChordSets (tables, sets);
    ASSERT_EQ (tables.userSets.size(), 1u);
    // again.xml sorts before real.xml, so the link is met first and gives the set its name. The
    // real file is then recognised as already read.
    EXPECT_EQ (tables.userSets.begin()->second->name, "again");
    EXPECT_EQ (outside.getChildFile ("far.xml").loadFileAsString(), kept);
    EXPECT_FALSE (outside.getChildFile ("escaped.xml").exists());
    EXPECT_TRUE (logger.has ("link.xml :: it links outside the sets folder"));
    EXPECT_EQ (countUserSetFiles (sets), std::make_pair (0, 1));
}

// Covers the three kinds of rewrite: b.xml needs a new uuid, c.xml a conversion under another name
// and d.xml a conversion in place. a.xml needs none and holds the uuid that b.xml repeats.
TEST_F (UserChordSets, FailedRewriteLeavesTheFileAndStillReadsTheSet)
{
    const auto a = write ("a.xml", version2 (uuidA));
    const auto b = write ("b.xml", version2 (uuidA));
    const auto c = write ("c.xml", version1 ("Elsewhere"));
    const auto d = write ("d.xml", version1 ("d"));
    const auto before = snapshot();

    {
        // Every write past a few bytes fails, for root too.
        rlimit old{};
        ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &old), 0);
        // Passing the size limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write returns an error instead, so this has to come before the limit
        // is lowered.
        const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit tiny = old;
        // Lowers the soft limit and leaves the hard one alone, so the old value can be restored
        // without special rights.
        tiny.rlim_cur = 16;
        ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &tiny), 0);
        // The results are checked after the limit is back. A fatal ASSERT in between would return
        // at once and leave the limit in force for the tests that follow.
        loadUserChordSets (tables, sets);
        ::setrlimit (RLIMIT_FSIZE, &old);
        std::signal (SIGXFSZ, oldHandler);
    }

    EXPECT_EQ (snapshot(), before);
    ASSERT_EQ (tables.userSets.size(), 4u);
    // The new uuid holds in memory even though it could not be stored in b.xml.
    EXPECT_NE (setAt (10001)->uuid, setAt (10000)->uuid);
    // The set already goes by its inner name, while the file on disk is still c.xml.
    EXPECT_EQ (setAt (10002)->name, "Elsewhere");
    EXPECT_EQ (setAt (10003)->name, "d");
    EXPECT_TRUE (logger.has ("could not write " + b.getFullPathName()));
    EXPECT_TRUE (logger.has ("kept the version-1 file " + c.getFullPathName()));

    // The next scan repeats the repairs.
    loadUserChordSets (tables, sets);
    EXPECT_NE (snapshot(), before);
    // With writing possible again, the conversion ends under the new name and the old file is
    // removed.
    EXPECT_FALSE (c.exists());
    EXPECT_EQ (parseFile ("d.xml")->getStringAttribute ("version"), "2");
}

TEST_F (UserChordSets, CountsStateAndChordSetFiles)
{
    write ("a.xml", version2 (uuidA));
    write ("b.xml", version1 ("B"));
    write ("Saved/My Song/state.xml", "<Harvex version=\"2.2.0\"/>");
    write ("Saved/My Song/Pattern 1.xml", "<chordset version=\"2\"/>");
    write ("c.xml", "<OTHER/>");
    write ("d.xml", "broken <");
    write ("e.txt", "<CHORDSET/>");
    const auto before = snapshot();

    // One state file and three chord sets: a.xml, b.xml and Pattern 1.xml, whose lower-case root
    // counts too. The foreign root, the broken text and the .txt file are left out.
    EXPECT_EQ (countUserSetFiles (sets), std::make_pair (1, 3));
    // Counting must not convert b.xml, although a scan would.
    EXPECT_EQ (snapshot(), before);
}

TEST_F (UserChordSets, ReaderRejectsIncompleteDocuments)
{
    const auto chord = juce::String ("<CHORD><NOTE MIDI=\"60\"/></CHORD>");
    struct Row
    {
        juce::String xml;
        juce::String name;
    };
    // In order: a foreign root, no version, an unknown version, no uuid, an empty name, and chords
    // without a usable note. 128 and -1 lie just outside the MIDI range of 0 to 127.
    const Row rows[] = {
        {"<OTHER version=\"2\" uuid=\"" + juce::String (uuidA) + "\">" + chord + "</OTHER>", "n"},
        {"<CHORDSET uuid=\"" + juce::String (uuidA) + "\">" + chord + "</CHORDSET>", "n"},
        {"<CHORDSET version=\"3\" uuid=\"" + juce::String (uuidA) + "\">" + chord + "</CHORDSET>", "n"},
        {"<CHORDSET version=\"2\">" + chord + "</CHORDSET>", "n"},
        {"<CHORDSET version=\"2\" uuid=\"" + juce::String (uuidA) + "\">" + chord + "</CHORDSET>", ""},
        {"<CHORDSET version=\"2\" uuid=\"" + juce::String (uuidA) +
             "\"><CHORD><NOTE MIDI=\"128\"/><NOTE MIDI=\"-1\"/></CHORD><CHORD/></CHORDSET>",
         "n"},
    };

    for (const auto& row : rows)
    {
        // Calls the reader directly, without files or a scan. The same tables serve for the whole
        // loop, so an entry left by one row would also fail the rows after it.
        readUserChordSet (tables, juce::parseXML (row.xml), ".", row.name, 10000);
        EXPECT_TRUE (tables.userSets.empty()) << row.xml;
        EXPECT_TRUE (tables.userSetsByUuid.empty());
    }

    // The first row with its root changed is accepted, which shows that the root alone was the
    // reason for the refusal, and that its case does not matter.
    readUserChordSet (tables, juce::parseXML (rows[0].xml.replace ("OTHER", "chordset")), ".", "n", 10000);
    EXPECT_EQ (tables.userSets.size(), 1u);

    // Never replaces a set already filed under the index.
    readUserChordSet (tables, juce::parseXML (version2 (uuidB)), ".", "other", 10000);
    EXPECT_EQ (tables.userSets.at (10000)->name, "n");
    // Index 10001 is free, so it is the null document that keeps the table at one set.
    readUserChordSet (tables, nullptr, ".", "n", 10001);
    EXPECT_EQ (tables.userSets.size(), 1u);
}
