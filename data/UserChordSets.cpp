/*
 * Loads the user's chord sets from a folder of XML files and repairs or converts files on the way.
 * Each listed file is parsed and goes by its version to scanVersion2File or scanVersion1File, and
 * both hand the resulting document to readUserChordSet, which fills the two tables. Duplicate
 * uuids are found by looking at the sets already read, so the files must be taken one after
 * another in their sorted order. A file that cannot be read or written is logged and the scan goes
 * on. countUserSetFiles shares the listing and the parser but changes nothing on disk.
 */
#include "data/UserChordSets.h"

#include "data/FolderPaths.h"
#include "data/SafeXml.h"
#include "data/XmlFileWriter.h"
#include "theory/ChordElementReaders.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace harvex
{

namespace
{
    const char* const chordSetTag = "CHORDSET";
    const char* const stateTag = "Harvex";
    // The scan numbers its sets upwards from here: 10000, 10001 and so on.
    const int firstUserSetIndex = 10000;

    void logProblem (const juce::String& text)
    {
        juce::Logger::writeToLog ("[WARN]ContentLibrary:: " + text);
    }

    /** The path with every link resolved; empty when it cannot be resolved. */
    juce::String resolvedPath (const juce::File& file)
    {
#if JUCE_WINDOWS
        return file.getLinkedTarget().getFullPathName();
#else
        // Given a null buffer, realpath allocates the result with malloc, hence std::free as the
        // deleter. It returns null for a path that does not exist, such as a broken link.
        std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (file.getFullPathName().toRawUTF8(), nullptr),
                                                               &std::free);
        return resolved != nullptr ? juce::String::fromUTF8 (resolved.get()) : juce::String();
#endif
    }

    // The added separator keeps a sibling out: "/a/sets2/x.xml" starts with "/a/sets" but not with
    // "/a/sets/".
    bool liesInside (const juce::String& path, const juce::String& folderPath)
    {
        return path.startsWith (folderPath + juce::File::getSeparatorString());
    }

    /**
        The "*.xml" files below the folder in natural order of their paths. Linked folders are not
        entered and a linked file whose target lies outside the folder is left out, so the scan
        never reads or writes elsewhere; a file reached twice through links inside the folder
        counts once, under its first path.
    */
    std::vector<juce::File> listSetFiles (const juce::File& folder, bool logSkips)
    {
        std::vector<juce::File> files;
        // The folder is resolved too, since it may itself be reached through a link and is
        // compared with resolved targets.
        const auto folderPath = resolvedPath (folder);

        if (folderPath.isEmpty() || ! folder.isDirectory())
            return files;

        std::vector<std::pair<juce::String, juce::String>> found; // listed path, resolved path

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.xml", juce::File::findFiles,
                                                                juce::File::FollowSymlinks::no))
        {
            const auto file = entry.getFile();
            const auto target = resolvedPath (file);

            if (target.isEmpty() || ! liesInside (target, folderPath))
            {
                if (logSkips)
                    logProblem ("skipped " + file.getFullPathName() + " :: it links outside the sets folder");

                continue;
            }

            found.emplace_back (file.getFullPathName(), target);
        }

        // Sorting comes before the duplicate check because the order decides which path of a file
        // is kept, and later which index a set gets. Natural order puts "Set 2" before "Set 10".
        std::sort (found.begin(), found.end(),
                   [] (const auto& a, const auto& b) { return a.first.compareNatural (b.first) < 0; });

        std::set<juce::String> seen;

        for (const auto& [path, target] : found)
            if (seen.insert (target).second)
                files.emplace_back (path);

        return files;
    }

    /** The document element, or nullptr (with the reason) for a file that is not well-formed XML. */
    std::unique_ptr<juce::XmlElement> parseDocument (const juce::File& file, juce::String& error)
    {
        return SafeXml::parseFile (file, error);
    }

    std::unique_ptr<juce::XmlElement> parseDocument (const juce::File& file)
    {
        juce::String error;
        return parseDocument (file, error);
    }

    bool isChordSetRoot (const juce::XmlElement& element)
    {
        return element.getTagName().equalsIgnoreCase (chordSetTag);
    }

    // Anything but the exact text "2", a missing attribute included, sends a chord set down the
    // version-1 path of the scan.
    bool isVersion2 (const juce::XmlElement& element)
    {
        return element.getStringAttribute ("version") == "2";
    }

    /** Five groups of 8, 4, 4, 4 and 12 hexadecimal digits; the third group starts with 4 and the
        fourth with 8, 9, A or B. Either case. */
    bool isWellFormedUuidText (const juce::String& text)
    {
        // Checked first, so that the fixed positions used below all lie within the text.
        if (text.length() != 36)
            return false;

        for (int i = 0; i < 36; ++i)
        {
            const auto c = text[i];

            if (i == 8 || i == 13 || i == 18 || i == 23)
            {
                if (c != '-')
                    return false;
            }
            else if (juce::CharacterFunctions::getHexDigitValue (c) < 0)
            {
                return false;
            }
        }

        return text[14] == '4' && juce::String ("89abAB").containsChar (text[19]);
    }

    // Comparing the parsed value rather than the text makes two uuids that differ only in letter
    // case equal.
    juce::Uuid uuidOfText (const juce::String& text)
    {
        return juce::Uuid (text.removeCharacters ("-"));
    }

    /** The whole document or nothing: the target holds either its old content or the new one. */
    bool writeDocument (const juce::XmlElement& document, const juce::File& target)
    {
        const auto written = XmlFileWriter::write (document, target);

        if (! written)
            logProblem ("could not write " + target.getFullPathName() + "; the file keeps its old content");

        return written;
    }

    /** The set name of a version-1 document made into a file name that stays in its folder. */
    juce::String legalSetName (const juce::String& name)
    {
        // " ..My Set. " becomes "My Set". A name of nothing but dots and spaces comes out empty,
        // and the caller must supply another.
        return juce::File::createLegalFileName (name.trim()).trimCharactersAtStart (". ").trimCharactersAtEnd (". ");
    }

    /** True when the file now holds a version-2 chord set with that uuid. */
    bool readsBackAs (const juce::File& file, const juce::String& uuidText)
    {
        const auto written = parseDocument (file);
        return written != nullptr && isChordSetRoot (*written) && isVersion2 (*written) &&
               written->getStringAttribute ("uuid") == uuidText;
    }

    void scanVersion2File (ChordSetTables& tables, std::unique_ptr<juce::XmlElement> document, const juce::File& file,
                           const juce::String& subfolder, int setIndex)
    {
        const auto uuidText = document->getStringAttribute ("uuid");
        const auto wellFormed = document->hasAttribute ("uuid") && isWellFormedUuidText (uuidText);

        // The uuid is parsed only when well formed. When a set file has been copied, the first in
        // the listing keeps the uuid and the later one gets a new one, written back so that it
        // lasts beyond this scan. If that write fails, the set still loads under the new uuid.
        if (! wellFormed || tables.userSetsByUuid.count (uuidOfText (uuidText)) != 0)
        {
            document->setAttribute ("uuid", juce::Uuid().toDashedString());
            writeDocument (*document, file);
        }

        readUserChordSet (tables, std::move (document), subfolder, file.getFileNameWithoutExtension(), setIndex);
    }

    /** False when the document has no name and is left alone. */
    bool scanVersion1File (ChordSetTables& tables, std::unique_ptr<juce::XmlElement> document, const juce::File& file,
                           const juce::String& subfolder, int setIndex)
    {
        const auto givenName = document->getStringAttribute ("name");

        if (givenName.isEmpty())
            return false;

        const auto folder = file.getParentDirectory();
        // The converted document carries no name attribute, so the file name has to carry the
        // set's name from here on.
        auto name = legalSetName (givenName);

        if (name.isEmpty())
            name = file.getFileNameWithoutExtension();

        auto converted = convertChordSetXml (std::move (document));

        auto target = FolderPaths::childOf (folder, name + ".xml");

        // A different file already holding the name is never overwritten; a free name is chosen
        // instead. When the target is the file itself, it is rewritten in place and nothing is
        // deleted.
        if (target != file && target.exists())
            target = FolderPaths::nonexistentChildOf (folder, name, ".xml");

        if (target == file)
        {
            writeDocument (*converted, file);
        }
        else if (target.getParentDirectory() != folder)
        {
            // A legal file name has no separator, so this does not happen; it guards the delete below.
            logProblem ("kept " + file.getFullPathName() + " :: its set name " + givenName.quoted() +
                        " makes no file name in its folder");
            name = file.getFileNameWithoutExtension();
        }
        else
        {
            // Taken from the target again, since the name may have changed to avoid an existing
            // file.
            name = target.getFileNameWithoutExtension();

            // The old file goes only once the new one reads back whole.
            if (writeDocument (*converted, target) && readsBackAs (target, converted->getStringAttribute ("uuid")))
            {
                if (! file.deleteFile())
                    logProblem ("converted " + file.getFullPathName() + " to " + target.getFileName() +
                                " but could not delete the old file");
            }
            else
            {
                logProblem ("kept the version-1 file " + file.getFullPathName() +
                            " :: its converted form did not write");
            }
        }

        // The set is read from the converted document in memory, so it loads even if writing it
        // failed. True means the index is used up, whether or not any chords were found.
        readUserChordSet (tables, std::move (converted), subfolder, name, setIndex);
        return true;
    }
} // namespace

//==============================================================================
void loadUserChordSets (ChordSetTables& tables, const juce::File& setsFolder)
{
    // Both tables are emptied together, as one holds indexes into the other, and before any early
    // return, so no sets of an earlier folder remain.
    tables.userSets.clear();
    tables.userSetsByUuid.clear();

    if (setsFolder == juce::File())
    {
        logProblem ("no sets folder given; no user sets");
        return;
    }

    if (! setsFolder.isDirectory() && ! setsFolder.createDirectory().wasOk())
        logProblem ("could not create the sets folder " + setsFolder.getFullPathName());

    auto nextIndex = firstUserSetIndex;

    // The list is complete before the first file is handled, so files created by a conversion are
    // not visited in the same scan.
    for (const auto& file : listSetFiles (setsFolder, true))
    {
        juce::String error;
        auto document = parseDocument (file, error);

        if (document == nullptr)
        {
            logProblem ("skipped " + file.getFullPathName() + " :: not a readable XML document (" + error + ")");
            continue;
        }

        if (! isChordSetRoot (*document))
        {
            // A state document is a known kind of file here and is passed over without a message.
            if (! document->getTagName().equalsIgnoreCase (stateTag))
                logProblem ("skipped " + file.getFullPathName() + " :: its root is " + document->getTagName() +
                            ", not " + chordSetTag);

            continue;
        }

        const auto subfolder = file.getParentDirectory().getRelativePathFrom (setsFolder);

        if (isVersion2 (*document))
        {
            // A version-2 file uses an index even when it yields no set, so the indexes in the
            // table can have gaps. A version-1 file without a name uses none.
            scanVersion2File (tables, std::move (document), file, subfolder, nextIndex++);
        }
        else if (scanVersion1File (tables, std::move (document), file, subfolder, nextIndex))
        {
            ++nextIndex;
        }
    }
}

void readUserChordSet (ChordSetTables& tables, std::unique_ptr<juce::XmlElement> document,
                       const juce::String& subfolder, const juce::String& name, int setIndex)
{
    // Only the presence of the uuid is checked here; its form is up to the caller.
    if (document == nullptr || ! isChordSetRoot (*document) || ! document->hasAttribute ("version") ||
        ! document->hasAttribute ("uuid") || ! isVersion2 (*document) || name.isEmpty())
        return;

    std::vector<VoicingPtr> voicings;

    for (auto* chord : document->getChildIterator())
    {
        if (! chord->getTagName().equalsIgnoreCase ("CHORD"))
            continue;

        std::vector<int> pitches;

        for (auto* note : chord->getChildIterator())
        {
            if (! note->getTagName().equalsIgnoreCase ("NOTE"))
                continue;

            const auto midi = readChordDocumentInt (*note, "MIDI");

            // Pitches are stored relative to MIDI note 60: 64 becomes 4 and 48 becomes -12. A note
            // outside 0..127 is dropped while the rest of its chord stays.
            if (midi >= 0 && midi <= 127)
                pitches.push_back (midi - 60);
        }

        if (! pitches.empty())
            voicings.push_back (std::make_shared<const Voicing> (std::move (pitches), voicingKinds::user(), 0, 0));
    }

    // A set without a usable chord enters neither table, so its uuid does not count as taken for
    // later files.
    if (voicings.empty())
        return;

    const auto uuid = uuidOfText (document->getStringAttribute ("uuid"));
    auto set = std::make_shared<ChordSet> (name, std::move (voicings), "User Sets", subfolder, uuid, setIndex, "user",
                                           "User", "User", name + ".xml");
    // emplace does not replace an entry, so the caller must pass an index that is not in use yet.
    tables.userSets.emplace (setIndex, std::move (set));
    tables.userSetsByUuid.emplace (uuid, setIndex);
}

// Gives back a document in every case; a null input yields a version-2 set without chords. Each
// call creates a new uuid, so converting the same input twice gives two different sets.
std::unique_ptr<juce::XmlElement> convertChordSetXml (std::unique_ptr<juce::XmlElement> document)
{
    auto converted = std::make_unique<juce::XmlElement> (chordSetTag);
    converted->setAttribute ("version", "2");
    converted->setAttribute ("uuid", juce::Uuid().toDashedString());

    if (document == nullptr)
        return converted;

    for (auto* voicings : document->getChildIterator())
    {
        if (! voicings->getTagName().equalsIgnoreCase ("VOICINGS"))
            continue;

        for (auto* intervals : voicings->getChildIterator())
        {
            if (! intervals->getTagName().equalsIgnoreCase ("INTERVALS"))
                continue;

            // Created even if no intervals follow; readUserChordSet leaves out such an empty
            // chord.
            auto* chord = converted->createNewChildElement ("CHORD");

            // The reverse of the subtraction in readUserChordSet: intervals 0, 4, 7 are written as
            // 60, 64, 67 and read back as 0, 4, 7. An interval of 70 is written as 130, which the
            // reader then drops.
            for (const auto v : intervalsFromXml (*intervals))
                chord->createNewChildElement ("NOTE")->setAttribute ("MIDI", v + 60);
        }
    }

    return converted;
}

// The first number counts state documents and the second chord sets of either version. Unreadable
// files and other roots count in neither, and sets without chords are included, so the second can
// exceed the number of sets loaded.
std::pair<int, int> countUserSetFiles (const juce::File& setsFolder)
{
    std::pair<int, int> counts{0, 0};

    for (const auto& file : listSetFiles (setsFolder, false))
    {
        if (const auto document = parseDocument (file))
        {
            if (document->getTagName().equalsIgnoreCase (stateTag))
                ++counts.first;
            else if (isChordSetRoot (*document))
                ++counts.second;
        }
    }

    return counts;
}

} // namespace harvex
