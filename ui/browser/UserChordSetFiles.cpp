/*
 * Brings chord-set files into the sets folder, copies them out, deletes them, and maps between a
 * set's file and its relative folder text. An import runs in a fixed order: parse, check the root
 * tag, find a free name, settle the uuid, write. Nothing is written to the destination until the
 * earlier checks have passed. Failures are reported through return values, for import and the two
 * file operations with a text for the user.
 */
#include "ui/browser/UserChordSetFiles.h"

#include "data/FolderPaths.h"
#include "data/SafeXml.h"
#include "data/UserChordSets.h"
#include "data/XmlFileWriter.h"
#include "ui/shell/kit/PopupLinks.h"

namespace harvex
{

namespace
{
    bool isHex (juce::juce_wchar c)
    {
        return juce::CharacterFunctions::getHexDigitValue (c) >= 0;
    }

    /** A file name the sets folder can hold: no separators or characters the desktop trips on,
        no leading dots (a hidden file), never empty. */
    juce::String legalBaseName (const juce::String& base)
    {
        auto legal = juce::File::createLegalFileName (base).trim();

        // The trim inside the loop uncovers a dot behind a space: ". .set" becomes ".set" and then
        // "set". A name made of dots alone ends up empty and gets the fallback below.
        while (legal.startsWithChar ('.'))
            legal = legal.substring (1).trimStart();

        return legal.isNotEmpty() ? legal : juce::String ("Chord Set");
    }
} // namespace

bool isDashedVersion4Uuid (const juce::String& text)
{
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
        else if (! isHex (c))
        {
            return false;
        }
    }

    // Index 14 is the first digit of the third group (8 + 1 + 4 + 1) and index 19 the first of the
    // fourth. The length check above keeps both in range.
    return text[14] == '4' && juce::String ("89abAB").containsChar (text[19]);
}

ChordSetImport importChordSetFile (const juce::File& source, const juce::File& setsFolder,
                                   const std::map<juce::Uuid, int>& knownUuids)
{
    ChordSetImport result;
    juce::String error;
    auto document = SafeXml::parseFile (source, error);

    if (document == nullptr)
    {
        result.status = ChordSetImport::Status::unreadable;
        result.message = source.getFileName() + " could not be read as a chord set";
        juce::Logger::writeToLog ("[WARN]ChordBrowser:: import of " + source.getFullPathName() + " skipped: " + error);
        return result;
    }

    if (! document->getTagName().equalsIgnoreCase ("CHORDSET"))
    {
        result.status = ChordSetImport::Status::notAChordSet;
        result.message = source.getFileName() + " is not a chord set and was skipped";
        return result;
    }

    // The folder is created after the document has proved to be a chord set, so a rejected file
    // does not leave a new empty folder behind.
    if (! setsFolder.isDirectory() && ! setsFolder.createDirectory())
    {
        result.status = ChordSetImport::Status::writeFailed;
        result.message = "The sets folder could not be created";
        return result;
    }

    const auto base = legalBaseName (source.getFileNameWithoutExtension());
    auto destination = FolderPaths::childOf (setsFolder, base + ".xml");

    if (destination.exists())
        destination = FolderPaths::nonexistentChildOf (setsFolder, base, ".xml");

    // Compares the direct parent, so a destination in a sub-folder is refused as well as one
    // outside.
    if (destination.getParentDirectory() != setsFolder)
    {
        result.status = ChordSetImport::Status::refused;
        result.message = source.getFileName() + " was not imported: its name leads outside the sets folder";
        return result;
    }

    // The version is compared as text: a missing attribute or "2.0" takes the conversion branch.
    if (document->getStringAttribute ("version") == "2")
    {
        if (! isDashedVersion4Uuid (document->getStringAttribute ("uuid")))
            document->setAttribute ("uuid", juce::Uuid().toDashedString());
    }
    else
    {
        document = convertChordSetXml (std::move (document));
    }

    // Runs after both branches, so a converted set is checked against the loaded ones too. The
    // dashes are removed so that juce::Uuid gets the plain 32 digits.
    if (knownUuids.count (juce::Uuid (document->getStringAttribute ("uuid").removeCharacters ("-"))) > 0)
        document->setAttribute ("uuid", juce::Uuid().toDashedString());

    if (! XmlFileWriter::write (*document, destination))
    {
        result.status = ChordSetImport::Status::writeFailed;
        result.message = destination.getFileName() + " could not be written to the sets folder";
        return result;
    }

    result.status = ChordSetImport::Status::imported;
    result.destination = destination;
    // Read back from the document, so a uuid replaced above is the one reported.
    result.uuid = juce::Uuid (document->getStringAttribute ("uuid").removeCharacters ("-"));
    return result;
}

bool exportChordSetFile (const juce::File& source, const juce::File& target, juce::String& problem)
{
    // All bytes are in memory before the target is touched, so source and target may even be the
    // same file.
    juce::MemoryBlock bytes;

    if (! source.existsAsFile() || ! source.loadFileAsData (bytes))
    {
        problem = "The chord set's file could not be read, nothing was exported";
        return false;
    }

    // The new bytes go to a hidden temporary file next to the target, which then takes the
    // target's place. A failed write therefore leaves an earlier target as it was.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    if (! temporary.getFile().replaceWithData (bytes.getData(), bytes.getSize()) ||
        ! temporary.overwriteTargetFileWithTemporary())
    {
        problem = target.getFileName() + " could not be written";
        return false;
    }

    return true;
}

bool deleteChordSetFile (const juce::File& file, const juce::File& setsFolder, juce::String& problem)
{
    if (! FolderPaths::isInside (file, setsFolder))
    {
        problem = "The chord set's file does not lie in the sets folder";
        return false;
    }

    if (! file.existsAsFile())
    {
        problem = "The chord set's file " + file.getFileName() + " does not exist";
        return false;
    }

    if (! file.deleteFile())
    {
        problem = "The chord set's file " + file.getFileName() + " could not be deleted";
        return false;
    }

    const auto folder = file.getParentDirectory();

    // Tidying up is a side step: the set file is already gone, so the method returns true whether
    // or not the empty folder can be removed.
    if (FolderPaths::isInside (folder, setsFolder) && folder.getNumberOfChildFiles (juce::File::findFiles, "*") == 0 &&
        folder.getNumberOfChildFiles (juce::File::findDirectories, "*") == 0)
        folder.deleteFile();

    return true;
}

juce::File userSetFile (const juce::File& setsFolder, const juce::String& subfolder, const juce::String& fileName)
{
    const auto relative = subfolder.replaceCharacter ('\\', '/');
    const auto folder = relative.isEmpty() || relative == "." ? setsFolder : FolderPaths::childOf (setsFolder, relative);
    const auto file = FolderPaths::childOf (folder, fileName);
    // The check is made on the finished path, so it covers what the sub-folder and the file name
    // each contribute.
    return FolderPaths::isInside (file, setsFolder) && fileName.isNotEmpty() ? file : juce::File();
}

juce::String relativeSetFolder (const juce::File& file, const juce::File& setsFolder)
{
    // The reverse of the sub-folder step in userSetFile: a file at Jazz/a.xml under the sets
    // folder gives "Jazz", and one directly in it gives ".".
    const auto folder = file.getParentDirectory();
    if (folder == setsFolder)
        return ".";
    return folder.getRelativePathFrom (setsFolder).replaceCharacter ('\\', '/');
}

bool openSetsFolder (const juce::File& folder, LinkLauncher& launcher)
{
    if (! folder.isDirectory())
        return false;
    return launcher.runProgram ({"xdg-open", folder.getFullPathName()});
}

} // namespace harvex
