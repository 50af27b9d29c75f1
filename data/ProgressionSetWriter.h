#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

namespace harvex
{

/**
    Writes the progression saved as chord sets: below the sets folder, in the folder named by the
    user (optionally "sub-folder/name"), a copy of the whole state and one chord-set file per
    exported pattern. Message thread.

    The name is outside input: it may not lead out of the sets folder, and neither part may be
    empty, "." or ".." or start with a dot (a hidden folder). The save is all or nothing: every
    file goes to a temporary file first, and only when all of them are whole do they replace
    their targets. Overwriting an existing set replaces the files of the earlier save (its state
    copy and its patterns' sets); files of other names in the folder stay.
*/
class ProgressionSetWriter
{
public:
    enum class Outcome
    {
        saved,
        /** The name is empty, or nothing is left of it once made a legal file name. */
        emptyName,
        /** The name makes no folder of the sets folder (".", "..", a leading dot). */
        invalidName,
        /** The set's folder exists and overwriting was not asked for. */
        nameExists,
        /** Nothing was saved; the message says why. */
        failed
    };

    struct Result
    {
        Outcome outcome = Outcome::failed;
        /** The set's folder. */
        juce::File folder;
        /** For the user, unless the save succeeded. */
        juce::String message;
    };

    struct Name
    {
        /** "." when the text names no sub-folder; empty when it names an empty one. */
        juce::String subFolder;
        juce::String name;
        bool hasSubFolder = false;
    };

    /** Splits the typed text at its last "/" (else its last "\") and makes both parts legal file names. */
    static Name splitName (const juce::String& typedName);

    /** The state copy's file name: name, "-Session-", the local date, ".xml". */
    static juce::String sessionFileName (const juce::String& name, const juce::Time& localTime);

    /** A chord-set file's name: name, "-", the export key, ".xml", made a legal file name. */
    static juce::String chordSetFileName (const juce::String& name, const juce::String& key);

    /** Writes the state document and the chord sets (by export key) into the set's folder. */
    static Result save (const juce::File& setsFolder, const juce::String& typedName, bool overwrite,
                        const juce::XmlElement& stateDocument,
                        const std::map<juce::String, std::unique_ptr<juce::XmlElement>>& chordSets,
                        const juce::Time& localTime);
};

} // namespace harvex
