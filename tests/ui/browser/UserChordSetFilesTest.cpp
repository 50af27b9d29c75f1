/*
 * Exercises importing, exporting, deleting, locating and opening user chord set files against a
 * scratch folder tree on the real disk. A typical test writes its input with source() or inSets(),
 * calls one free function with the sets folder, and then checks both the reported result and what
 * is on disk. Imports also receive the map of loaded uuids, which the tests fill by hand to decide
 * which uuids count as taken. The tree is deleted after each fixture test, so no files carry over.
 */
#include "ui/browser/UserChordSetFiles.h"
#include "data/FolderPaths.h"

#include "ui/shell/kit/PopupLinks.h"

#include <gtest/gtest.h>

namespace harvex::test
{
namespace
{
    // Well formed for the dashed check: the third group starts with the version digit 4 and the
    // fourth with the variant digit 9.
    const char* const lowerUuid = "0f8e3b6a-51c2-4d7e-9a10-3c4b5d6e7f80";

    // The uuid is pasted in without a check, so a test can plant a malformed one in an otherwise
    // valid set of one chord with two notes.
    juce::String version2 (const juce::String& uuid)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CHORDSET version=\"2\" uuid=\"" + uuid +
               "\"><CHORD><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/></CHORD></CHORDSET>\n";
    }

    /** A scratch folder holding the sets folder and, beside it, the user's files to import. */
    class SetFiles : public testing::Test
    {
    protected:
        // Both working folders are children of base, so this one call removes everything a test
        // wrote.
        void TearDown() override { base.deleteRecursively(); }

        // The name is joined by FolderPaths::childOf, not by getChildFile as in inSets(), because
        // some tests need a leading "~" or backslashes to reach the disk as part of a plain file
        // name.
        juce::File source (const juce::String& name, const juce::String& text) const
        {
            const auto file = FolderPaths::childOf (outside, name);
            // The fixture only forms paths and creates no folder, so the parent has to be made
            // before the text can be written.
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
            return file;
        }

        // The relative path may name sub-folders, as in "Jazz/Bop/Pads.xml"; they are created on
        // the way.
        juce::File inSets (const juce::String& relative, const juce::String& text) const
        {
            const auto file = sets.getChildFile (relative);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
            return file;
        }

        // Gives null when the file holds no parsable XML.
        static std::unique_ptr<juce::XmlElement> read (const juce::File& f) { return juce::parseXML (f); }

        // Declared before the two folders below because members are initialised in this order and
        // both are built from it.
        juce::File base{juce::File::createTempFile ("set-files")};
        juce::File sets{base.getChildFile ("Sets")};
        juce::File outside{base.getChildFile ("Downloads")};
        // Empty until a test enters a uuid, so by default no uuid counts as taken.
        std::map<juce::Uuid, int> loaded;
    };

    TEST (SetUuidCheck, DashedVersion4InEitherCase)
    {
        // The valid rows cover both letter cases and the variant digits 9 and B. After the version
        // and variant rows come the same digits without dashes, a last group of 11 digits, a "g"
        // among the hex digits, and an empty string.
        const std::pair<const char*, bool> cases[] = {
            {"0f8e3b6a-51c2-4d7e-9a10-3c4b5d6e7f80", true},  {"0F8E3B6A-51C2-4D7E-BA10-3C4B5D6E7F80", true},
            {"0f8e3b6a-51c2-3d7e-9a10-3c4b5d6e7f80", false}, // version 3
            {"0f8e3b6a-51c2-4d7e-7a10-3c4b5d6e7f80", false}, // variant 7
            {"0f8e3b6a51c24d7e9a103c4b5d6e7f80", false},     {"0f8e3b6a-51c2-4d7e-9a10-3c4b5d6e7f8", false},
            {"0f8e3b6a-51c2-4d7e-9a10-3c4b5d6e7fg0", false}, {"", false}};

        for (const auto& [text, valid] : cases)
            EXPECT_EQ (isDashedVersion4Uuid (text), valid) << text;
    }

    // The name a collision gets: the first free number, with an underscore after a name that
    // ends in a digit, as the sets-folder scan names its converted files.
    TEST_F (SetFiles, ImportKeepsTheFileNameAndNumbersACollision)
    {
        // One import: the chosen file's name, the files already in the sets folder, and the name
        // the copy should get.
        struct Case
        {
            const char* name;
            std::vector<const char*> present;
            const char* expected;
        };
        // With Pads.xml and Pads2.xml present, 2 is taken and the copy becomes Pads3.xml. For
        // "Verse 1" a bare 2 would read as "Verse 12", hence "Verse 1_2".
        const Case cases[] = {{"Pads.xml", {}, "Pads.xml"},
                              {"Pads.xml", {"Pads.xml"}, "Pads2.xml"},
                              {"Pads.xml", {"Pads.xml", "Pads2.xml"}, "Pads3.xml"},
                              {"Verse 1.xml", {"Verse 1.xml"}, "Verse 1_2.xml"}};

        for (const auto& c : cases)
        {
            // Each case starts without a sets folder. The first case adds no files to it, so its
            // import also has to work when the folder does not exist yet.
            sets.deleteRecursively();
            // The present files get random uuids, which leaves the file name as the intended
            // collision.
            for (auto* p : c.present)
                inSets (p, version2 (juce::Uuid().toDashedString()));

            const auto result = importChordSetFile (source (c.name, version2 (lowerUuid)), sets, loaded);
            ASSERT_EQ (result.status, ChordSetImport::Status::imported) << c.name;
            EXPECT_EQ (result.destination, sets.getChildFile (c.expected)) << c.name;
            EXPECT_TRUE (result.destination.existsAsFile());
        }
    }

    // The expected names show the rules together. Backslashes and characters such as ":" and "*"
    // are dropped, then leading dots go, so "..\\..\\evil" ends as "evil". A name with nothing
    // left before its extension becomes "Chord Set". A leading "~" is kept.
    TEST_F (SetFiles, HostileNamesLandAsLegalFilesDirectlyInTheSetsFolder)
    {
        // Backslashes, colons and leading dots are ordinary name characters on Linux; so is a
        // leading "~", which JUCE alone would read as a home folder.
        const std::pair<const char*, const char*> cases[] = {{"..\\..\\evil.xml", "evil.xml"},
                                                             {"a:b*c?.xml", "abc.xml"},
                                                             {"...xml", "Chord Set.xml"},
                                                             {".hidden.xml", "hidden.xml"},
                                                             {"~.xml", "~.xml"},
                                                             {"~draft of a long name for the sets.xml",
                                                              "~draft of a long name for the sets.xml"}};

        // The sets folder is not emptied between rounds, so the expected names have to differ from
        // one another for each to land without a number.
        for (const auto& [name, expected] : cases)
        {
            const auto result = importChordSetFile (source (name, version2 (lowerUuid)), sets, loaded);
            ASSERT_EQ (result.status, ChordSetImport::Status::imported) << name;
            // The expected path is joined as an absolute string, since getChildFile would not take
            // a leading "~" literally.
            EXPECT_EQ (result.destination, juce::File (sets.getFullPathName() + "/" + expected)) << name;
        }

        // A second file of such a name is numbered beside the first.
        const auto again = importChordSetFile (source ("~.xml", version2 (lowerUuid)), sets, loaded);
        ASSERT_EQ (again.status, ChordSetImport::Status::imported) << again.message;
        EXPECT_EQ (again.destination, juce::File (sets.getFullPathName() + "/~2.xml"));

        EXPECT_FALSE (base.getChildFile ("evil.xml").exists());
        // Six names from the table and the numbered "~2.xml" make seven. The count does not
        // descend into sub-folders, so a file placed deeper would leave it short.
        EXPECT_EQ (sets.getNumberOfChildFiles (juce::File::findFiles, "*.xml"), 7);
    }

    // The order of the three imports matters: Good.xml first goes in while no uuid is taken, and
    // goes in again once its uuid has been entered in the loaded map.
    TEST_F (SetFiles, ImportChecksTheUuidAndLeavesTheChosenFileAlone)
    {
        // A valid lower-case uuid is kept.
        const auto good = source ("Good.xml", version2 (lowerUuid));
        auto result = importChordSetFile (good, sets, loaded);
        ASSERT_EQ (result.status, ChordSetImport::Status::imported);
        EXPECT_EQ (result.uuid, juce::Uuid (juce::String (lowerUuid).removeCharacters ("-")));

        // A malformed uuid is replaced in the copy only.
        const auto badText = version2 ("0f8e3b6a-51c2-1d7e-9a10-3c4b5d6e7f80");
        const auto bad = source ("Bad.xml", badText);
        // The reference is read back from disk because replaceWithText may write other line ends
        // than badText holds.
        const auto chosenBytes = bad.loadFileAsString();
        result = importChordSetFile (bad, sets, loaded);
        ASSERT_EQ (result.status, ChordSetImport::Status::imported);
        const auto copied = read (result.destination);
        ASSERT_NE (copied, nullptr);
        EXPECT_TRUE (isDashedVersion4Uuid (copied->getStringAttribute ("uuid")));
        EXPECT_EQ (copied->getStringAttribute ("version"), "2");
        // The one CHORD element has to survive the replacement of the uuid.
        EXPECT_EQ (copied->getNumChildElements(), 1);
        EXPECT_EQ (bad.loadFileAsString(), chosenBytes);

        // A uuid one of the loaded sets holds already is replaced too.
        loaded[juce::Uuid (juce::String (lowerUuid).removeCharacters ("-"))] = 10000;
        result = importChordSetFile (good, sets, loaded);
        ASSERT_EQ (result.status, ChordSetImport::Status::imported);
        EXPECT_NE (result.uuid, juce::Uuid (juce::String (lowerUuid).removeCharacters ("-")));
        // The uuid in the result and the one in the written file must agree, or a caller would
        // know the set by an identity its file does not carry.
        EXPECT_EQ (read (result.destination)->getStringAttribute ("uuid"), result.uuid.toDashedString());
    }

    TEST_F (SetFiles, AnOlderSetIsConvertedAndOtherDocumentsAreSkipped)
    {
        // The old document has neither a version nor a uuid, so the conversion has to supply both.
        // Its single INTERVALS element with the offsets 0, 4 and 7 becomes one CHORD with three
        // children.
        const auto old = source ("Old.xml", "<CHORDSET name=\"Old\"><VOICINGS><INTERVALS note0=\"0\" note1=\"4\" "
                                            "note2=\"7\"/></VOICINGS></CHORDSET>");
        auto result = importChordSetFile (old, sets, loaded);
        ASSERT_EQ (result.status, ChordSetImport::Status::imported);
        const auto converted = read (result.destination);
        ASSERT_NE (converted, nullptr);
        EXPECT_EQ (converted->getStringAttribute ("version"), "2");
        EXPECT_TRUE (isDashedVersion4Uuid (converted->getStringAttribute ("uuid")));
        ASSERT_NE (converted->getChildByName ("CHORD"), nullptr);
        EXPECT_EQ (converted->getChildByName ("CHORD")->getNumChildElements(), 3);

        // A saved state, another document and no XML at all: nothing is written, and each says why.
        const std::pair<const char*, ChordSetImport::Status> skipped[] = {
            {"<Harvex version=\"2.2.0\"/>", ChordSetImport::Status::notAChordSet},
            {"<svg/>", ChordSetImport::Status::notAChordSet},
            {"not xml at all <", ChordSetImport::Status::unreadable}};

        // Well-formed XML with a different root is notAChordSet, while text that does not parse is
        // unreadable. Either way the message names the file, so the user can tell which one was
        // skipped.
        for (const auto& [text, status] : skipped)
        {
            result = importChordSetFile (source ("Other.xml", text), sets, loaded);
            EXPECT_EQ (result.status, status) << text;
            EXPECT_TRUE (result.message.contains ("Other.xml")) << text;
        }

        // The three rounds share one file name, so this single check covers all of them.
        EXPECT_FALSE (sets.getChildFile ("Other.xml").exists());
    }

    // The second import collides twice: Pads.xml is already on disk, and its uuid is in the loaded
    // map. The name is answered with a number and the uuid with a fresh one; otherwise two sets
    // would share one identity.
    TEST_F (SetFiles, TheSameFileTwiceGivesTwoFilesWithTheirOwnUuids)
    {
        const auto file = source ("Pads.xml", version2 (lowerUuid));
        const auto first = importChordSetFile (file, sets, loaded);
        loaded[first.uuid] = 10000; // the reload after the first import knows it
        const auto second = importChordSetFile (file, sets, loaded);

        ASSERT_EQ (second.status, ChordSetImport::Status::imported);
        EXPECT_EQ (second.destination.getFileName(), "Pads2.xml");
        EXPECT_NE (first.uuid, second.uuid);
    }

    TEST_F (SetFiles, ExportCopiesTheBytesAndAFailureKeepsTheTarget)
    {
        // The second line end after the document is a detail that parsing and rewriting the XML
        // would lose, so the comparison below tells a plain copy from a rewrite.
        const auto text = version2 (lowerUuid) + "\r\n";
        const auto set = inSets ("Jazz/Pads.xml", text);
        const auto target = outside.getChildFile ("Exported.xml");
        // No source() call has made this folder, and an export needs its target folder to exist,
        // as the last case here shows.
        outside.createDirectory();
        juce::String problem;

        ASSERT_TRUE (exportChordSetFile (set, target, problem)) << problem;
        // Compared as memory blocks because loading text could hide a zero byte at the end.
        juce::MemoryBlock written, stored;
        ASSERT_TRUE (target.loadFileAsData (written));
        ASSERT_TRUE (set.loadFileAsData (stored));
        EXPECT_EQ (written, stored) << "the same bytes, no trailing zero byte";
        EXPECT_NE (static_cast<const char*> (written.getData())[written.getSize() - 1], 0);

        // A missing source leaves the chosen file as it was.
        target.replaceWithText ("keep me");
        // Gone.xml was never written. The target holds known text by now, so an export that
        // emptied it before finding the source missing would be caught below.
        EXPECT_FALSE (exportChordSetFile (sets.getChildFile ("Gone.xml"), target, problem));
        EXPECT_TRUE (problem.isNotEmpty());
        EXPECT_EQ (target.loadFileAsString(), "keep me");

        // A target that cannot be written (its folder is gone) fails and says so.
        problem.clear();
        // The message was cleared first, so the name found in it has to come from this call and
        // not from the failure before.
        const auto unwritable = outside.getChildFile ("Gone/Out.xml");
        EXPECT_FALSE (exportChordSetFile (set, unwritable, problem));
        EXPECT_TRUE (problem.contains ("Out.xml"));
        EXPECT_FALSE (unwritable.exists());
    }

    TEST_F (SetFiles, DeleteRemovesOnlyAnEmptiedSubFolderAndNeverTheSetsFolder)
    {
        // Bop holds only this file while its parent Jazz also holds Keys.xml, so the removal of
        // emptied folders has to stop at Jazz.
        const auto nested = inSets ("Jazz/Bop/Pads.xml", version2 (lowerUuid));
        const auto keep = inSets ("Jazz/Keys.xml", version2 (lowerUuid));
        const auto top = inSets ("Top.xml", version2 (lowerUuid));
        juce::String problem;

        ASSERT_TRUE (deleteChordSetFile (nested, sets, problem)) << problem;
        EXPECT_FALSE (nested.getParentDirectory().exists()) << "the emptied Bop goes";
        EXPECT_TRUE (keep.existsAsFile());

        // Jazz goes with its last set.
        ASSERT_TRUE (deleteChordSetFile (keep, sets, problem));
        EXPECT_FALSE (sets.getChildFile ("Jazz").exists());

        // A folder that still holds a sub-folder stays.
        const auto inA = inSets ("A/One.xml", version2 (lowerUuid));
        inSets ("A/B/Two.xml", version2 (lowerUuid));
        // A loses its only direct file but still contains B with Two.xml; removing A here would
        // take that set along.
        ASSERT_TRUE (deleteChordSetFile (inA, sets, problem));
        EXPECT_TRUE (sets.getChildFile ("A").isDirectory());

        // The last set directly in the sets folder leaves the folder.
        sets.getChildFile ("A").deleteRecursively();
        // A was removed beforehand so that Top.xml is the last entry. Otherwise the sets folder
        // would survive just because it was not empty.
        ASSERT_TRUE (deleteChordSetFile (top, sets, problem));
        EXPECT_TRUE (sets.isDirectory());
    }

    TEST_F (SetFiles, DeleteRefusesAMissingFileAndOneOutsideTheFolder)
    {
        // The folder exists, so the first refusal below is about the missing file and not about a
        // missing folder.
        sets.createDirectory();
        const auto stranger = source ("Stranger.xml", version2 (lowerUuid));
        juce::String problem;

        EXPECT_FALSE (deleteChordSetFile (sets.getChildFile ("Gone.xml"), sets, problem));
        EXPECT_TRUE (problem.contains ("Gone.xml"));
        EXPECT_FALSE (deleteChordSetFile (stranger, sets, problem));
        EXPECT_TRUE (stranger.existsAsFile());
        // The boundary case: the sets folder itself is not a file inside the sets folder, and
        // accepting it would put every set at risk.
        EXPECT_FALSE (deleteChordSetFile (sets, sets, problem));
        EXPECT_TRUE (sets.isDirectory());
    }

    // The two functions are opposite directions of one mapping: "Jazz/Bop" with "Pads.xml" gives
    // the file, and that file gives "Jazz/Bop" back. A "." stands for the sets folder itself.
    TEST_F (SetFiles, SetFilePathsUseForwardSlashesAndStayInside)
    {
        EXPECT_EQ (userSetFile (sets, ".", "Pads.xml"), sets.getChildFile ("Pads.xml"));
        EXPECT_EQ (userSetFile (sets, "Jazz/Bop", "Pads.xml"),
                   sets.getChildFile ("Jazz").getChildFile ("Bop/Pads.xml"));
        EXPECT_EQ (userSetFile (sets, "Jazz\\Bop", "Pads.xml"), sets.getChildFile ("Jazz/Bop/Pads.xml"));
        // A path that climbs out of the sets folder, like an empty file name, gives a default
        // juce::File, so the caller has to check for that before using the result.
        EXPECT_EQ (userSetFile (sets, "../..", "Pads.xml"), juce::File());
        EXPECT_EQ (userSetFile (sets, ".", ""), juce::File());
        // Both the folder and the file name keep their "~" as an ordinary character, so again the
        // expected path is built as an absolute string.
        EXPECT_EQ (userSetFile (sets, "~", "~Pads.xml"), juce::File (sets.getFullPathName() + "/~/~Pads.xml"));
        EXPECT_EQ (relativeSetFolder (sets.getChildFile ("Pads.xml"), sets), ".");
        EXPECT_EQ (relativeSetFolder (sets.getChildFile ("Jazz/Bop/Pads.xml"), sets), "Jazz/Bop");
    }

    // Stands in for the real launcher: it notes each command line and reports success without
    // starting a program.
    struct RecordingLauncher : LinkLauncher
    {
        bool runProgram (const juce::StringArray& commandLine) override
        {
            // The separator keeps the argument boundaries visible in the recorded text.
            runs.add (commandLine.joinIntoString ("|"));
            return true;
        }
        bool openInBrowser (const juce::URL&) override { return false; }
        juce::StringArray runs;
    };

    TEST_F (SetFiles, OpenFolderHandsAnExistingFolderToXdgOpenAsOneArgument)
    {
        RecordingLauncher launcher;
        // The space, semicolon and dollar sign would be split or expanded by a shell. The folder
        // is not created yet, so the first call has to fail without running anything.
        const auto odd = base.getChildFile ("Sets; rm -rf $HOME");
        EXPECT_FALSE (openSetsFolder (odd, launcher));
        EXPECT_TRUE (launcher.runs.isEmpty());

        odd.createDirectory();
        EXPECT_TRUE (openSetsFolder (odd, launcher));
        // Exactly one run with one separator before the path proves that the whole path travelled
        // as a single argument.
        EXPECT_EQ (launcher.runs, juce::StringArray ("xdg-open|" + odd.getFullPathName()));
    }
} // namespace
} // namespace harvex::test
