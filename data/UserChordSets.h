#pragma once

#include "data/ChordSetTables.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>

namespace harvex
{

// The user's chord-set files: XML documents with the root "CHORDSET" anywhere below the sets
// folder. Version 2 holds a "uuid" and "CHORD" elements of "NOTE"s with absolute "MIDI" numbers;
// version 1 (no "version" of "2") names the set in "name" and holds "VOICINGS" of "INTERVALS".
// Everything here runs on the message thread.

/**
    Empties the user-set tables and reads every chord-set file below the folder (created when
    missing) in natural path order, as sets 10000, 10001, ...

    The folder is outside input. A file that is not XML, has another root or lies outside the
    folder through a link is skipped with a log line. A version-2 file whose uuid is malformed or
    taken by an earlier file is given a new uuid and rewritten; a named version-1 file is
    converted, written beside itself under its (made legal) name and deleted once the new file
    reads back. Every write goes through a temporary file renamed over the target, so a failed
    write leaves the old file as it was; the set is then read from memory for this scan.
*/
void loadUserChordSets (ChordSetTables& tables, const juce::File& setsFolder);

/** Files a version-2 document as a user set under the index: one voicing (kind "user", MIDI - 60)
    per "CHORD" with a "NOTE" in 0..127. A document with another root or version, no uuid, an
    empty name or no such chord adds nothing. */
void readUserChordSet (ChordSetTables& tables, std::unique_ptr<juce::XmlElement> document,
                       const juce::String& subfolder, const juce::String& name, int setIndex);

/** The version-2 form of a version-1 document, with a new uuid; the old "name" is not carried over. */
std::unique_ptr<juce::XmlElement> convertChordSetXml (std::unique_ptr<juce::XmlElement> document);

/** How many state documents (root "Harvex") and chord-set documents (root "CHORDSET", either
    version) lie below the folder. Writes nothing; (0, 0) for a missing folder. */
std::pair<int, int> countUserSetFiles (const juce::File& setsFolder);

} // namespace harvex
