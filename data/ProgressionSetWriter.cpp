#include "data/ProgressionSetWriter.h"

#include "data/FolderPaths.h"
#include "data/XmlFileWriter.h"

#include <set>
#include <utility>
#include <vector>

namespace harvex
{

namespace
{
    bool isUsableFolderName (const juce::String& name)
    {
        return name.isNotEmpty() && name != "." && name != ".." && ! name.startsWithChar ('.');
    }

    ProgressionSetWriter::Result outcome (ProgressionSetWriter::Outcome kind, const juce::File& folder,
                                          const juce::String& message = {})
    {
        if (message.isNotEmpty())
            juce::Logger::writeToLog ("[WARN]ProgressionSetWriter:: " + message);

        return {kind, folder, message};
    }

    /** Whether a file of the set's folder is one a save of this name writes: the state copy
        ("name-Session-date.xml") or a pattern's set ("name-number-pattern.xml"). */
    bool isFileOfSave (const juce::File& file, const juce::String& name)
    {
        const auto fileName = file.getFileName();
        if (! fileName.startsWith (name + "-") || ! fileName.endsWithIgnoreCase (".xml"))
            return false;

        const auto rest = fileName.substring (name.length() + 1);
        const auto digits = rest.initialSectionContainingOnly ("0123456789");
        return rest.startsWith ("Session-") || (digits.isNotEmpty() && rest[digits.length()] == '-');
    }

    /** After an overwrite: the files an earlier save wrote that this one did not, such as the
        sets of patterns that are gone. Files of other names stay. */
    void removeEarlierSaveFiles (const juce::File& target, const juce::String& name,
                                 const std::set<juce::File>& written)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (target, false, "*", juce::File::findFiles))
        {
            const auto file = entry.getFile();
            if (written.count (file) == 0 && ! file.isSymbolicLink() && isFileOfSave (file, name) &&
                ! file.deleteFile())
                juce::Logger::writeToLog ("[WARN]ProgressionSetWriter:: could not remove " + file.getFullPathName());
        }
    }

    /** Removes the folders this save created, deepest first, where they are still empty. */
    void removeCreatedFolders (const std::vector<juce::File>& created)
    {
        for (auto it = created.rbegin(); it != created.rend(); ++it)
            if (it->isDirectory() && it->getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
                it->deleteFile();
    }

    /** Creates the folder and its missing parents down from the sets folder, noting what it made. */
    bool createFolder (const juce::File& folder, const juce::File& setsFolder, std::vector<juce::File>& created)
    {
        std::vector<juce::File> missing;

        for (auto f = folder; ! f.isDirectory(); f = f.getParentDirectory())
        {
            missing.push_back (f);

            if (f == setsFolder || f.getParentDirectory() == f)
                break;
        }

        for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        {
            if (! it->createDirectory().wasOk() || ! it->isDirectory())
                return false;

            created.push_back (*it);
        }

        return true;
    }
} // namespace

ProgressionSetWriter::Name ProgressionSetWriter::splitName (const juce::String& typedName)
{
    Name result;
    const auto separator = typedName.containsChar ('/') ? "/" : typedName.containsChar ('\\') ? "\\" : nullptr;

    if (separator == nullptr)
    {
        result.subFolder = ".";
        result.name = juce::File::createLegalFileName (typedName);
        return result;
    }

    result.hasSubFolder = true;
    result.subFolder = juce::File::createLegalFileName (typedName.upToLastOccurrenceOf (separator, false, false));
    result.name = juce::File::createLegalFileName (typedName.fromLastOccurrenceOf (separator, false, false));
    return result;
}

juce::String ProgressionSetWriter::sessionFileName (const juce::String& name, const juce::Time& localTime)
{
    return name + "-Session-" + localTime.formatted ("%Y-%m-%d") + ".xml";
}

juce::String ProgressionSetWriter::chordSetFileName (const juce::String& name, const juce::String& key)
{
    return juce::File::createLegalFileName (name + "-" + juce::File::createLegalFileName (key) + ".xml");
}

ProgressionSetWriter::Result ProgressionSetWriter::save (
    const juce::File& setsFolder, const juce::String& typedName, bool overwrite, const juce::XmlElement& stateDocument,
    const std::map<juce::String, std::unique_ptr<juce::XmlElement>>& chordSets, const juce::Time& localTime)
{
    const auto parts = splitName (typedName);

    if (parts.name.isEmpty())
        return outcome (Outcome::emptyName, {});

    if (! isUsableFolderName (parts.name) || (parts.hasSubFolder && ! isUsableFolderName (parts.subFolder)))
        return outcome (Outcome::invalidName, {}, "The name " + typedName.quoted() + " cannot name a chord set.");

    if (setsFolder == juce::File() || ! juce::File::isAbsolutePath (setsFolder.getFullPathName()))
        return outcome (Outcome::failed, {}, "There is no sets folder to save the chord set in.");

    const auto parent = parts.hasSubFolder ? FolderPaths::childOf (setsFolder, parts.subFolder) : setsFolder;
    const auto target = FolderPaths::childOf (parent, parts.name);

    // Checked before anything is made or replaced: the set's folder lies below the sets folder,
    // and no existing part of the way there is a link that could lead elsewhere.
    if (! FolderPaths::isInside (target, setsFolder) || target.getParentDirectory() != parent ||
        ! (parent == setsFolder || parent.getParentDirectory() == setsFolder))
        return outcome (Outcome::invalidName, {}, "The name " + typedName.quoted() + " cannot name a chord set.");

    for (const auto& part : {parent, target})
        if (part != setsFolder && (part.isSymbolicLink() || part.existsAsFile()))
            return outcome (Outcome::failed, target,
                            "Could not save the chord set " + parts.name + ": " + part.getFullPathName() +
                                " is not a folder.");

    if (target.isDirectory() && ! overwrite)
        return outcome (Outcome::nameExists, target);

    if (chordSets.empty())
        return outcome (Outcome::failed, target, "The progression holds no chord to save.");

    std::vector<std::pair<const juce::XmlElement*, juce::File>> files{
        {&stateDocument, FolderPaths::childOf (target, sessionFileName (parts.name, localTime))}};
    std::set<juce::File> names{files.front().second};

    for (const auto& [key, document] : chordSets)
    {
        const auto file = FolderPaths::childOf (target, chordSetFileName (parts.name, key));

        // Names cut to the longest legal length could meet; a file must not take another's place.
        if (document == nullptr || file.getParentDirectory() != target || ! names.insert (file).second)
            return outcome (Outcome::failed, target,
                            "Could not save the chord set " + parts.name + ": the pattern names make no file names.");

        files.emplace_back (document.get(), file);
    }

    std::vector<juce::File> created;

    if (! createFolder (target, setsFolder, created))
    {
        removeCreatedFolders (created);
        return outcome (Outcome::failed, target,
                        "Could not save the chord set " + parts.name + ": the folder " + target.getFullPathName() +
                            " could not be created.");
    }

    if (! XmlFileWriter::writeAll (files))
    {
        removeCreatedFolders (created);
        return outcome (Outcome::failed, target,
                        "Could not save the chord set " + parts.name + " in " + target.getFullPathName() + ".");
    }

    // Only once the new set is whole: a scan would still list the patterns an earlier save had.
    removeEarlierSaveFiles (target, parts.name, names);
    return outcome (Outcome::saved, target);
}

} // namespace harvex
