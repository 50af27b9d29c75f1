#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace harvex
{

class LinkLauncher;

/** True for a dashed version-4 uuid in either case: 8-4-4-4-12 hexadecimal digits, the third group
    starting with 4 and the fourth with 8, 9, A or B. */
bool isDashedVersion4Uuid (const juce::String& text);

/** What an import of one chosen file did. */
struct ChordSetImport
{
    enum class Status
    {
        imported,
        unreadable,
        notAChordSet,
        refused,
        writeFailed
    };

    Status status = Status::unreadable;
    /** The file written into the sets folder (imported only). */
    juce::File destination;
    /** The uuid the imported copy carries (imported only). */
    juce::Uuid uuid;
    /** A text for the user when nothing was imported. */
    juce::String message;
};

/**
    Copies one chord-set file into the top of the sets folder under its own file name, made legal;
    a name already taken gets the first free number. Only "CHORDSET" documents come in: version 2
    keeps its uuid unless it is malformed or already one of the loaded sets (knownUuids), an older
    version is converted. The chosen file itself is never changed, and a destination that would
    lie outside the sets folder is refused.
*/
ChordSetImport importChordSetFile (const juce::File& source, const juce::File& setsFolder,
                                   const std::map<juce::Uuid, int>& knownUuids);

/** Copies the set file's bytes to the target. A source that is missing or cannot be read leaves
    the target untouched; false then, or when the target cannot be written. */
bool exportChordSetFile (const juce::File& source, const juce::File& target, juce::String& problem);

/**
    Deletes a set file that lies inside the sets folder, then its folder when that is a sub-folder
    strictly inside the sets folder and holds no files any more (a folder with sub-folders stays).
    False, with the reason, when the file is missing, lies outside or could not be deleted.
*/
bool deleteChordSetFile (const juce::File& file, const juce::File& setsFolder, juce::String& problem);

/** The set file of a user set: the sets folder, its relative sub-folder ("." for the folder
    itself; either slash separates), its file name. Empty when the result would lie outside. */
juce::File userSetFile (const juce::File& setsFolder, const juce::String& subfolder, const juce::String& fileName);

/** The folder of a set file relative to the sets folder with forward slashes, "." for the folder. */
juce::String relativeSetFolder (const juce::File& file, const juce::File& setsFolder);

/** Opens an existing folder with the desktop's file manager (xdg-open, the path as one argument). */
bool openSetsFolder (const juce::File& folder, LinkLauncher& launcher);

} // namespace harvex
