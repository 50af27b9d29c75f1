#pragma once

#include <juce_core/juce_core.h>

class HarvexAudioProcessor;

namespace harvex
{

class HarvexManager;

enum class FileDropKind
{
    unsupported,
    several,
    midi,
    audio,
    state
};

/** What a drop of these files does, and the question asked before it does it. */
struct FileDropPlan
{
    FileDropKind kind = FileDropKind::unsupported;
    juce::String path;
    juce::String question;
};

/** One file only, chosen by its extension (any letter case) among the accepted types. A path
    that is not UTF-8 (a Latin-1 name) is read as UTF-8 where it is and Latin-1 elsewhere, and the
    plan's path is then a link of that name, in a temporary folder, to the file. */
FileDropPlan planFileDrop (const juce::StringArray& files, const juce::StringArray& acceptedTypes);

juce::String fileDropUnsupportedMessage();

/** Makes the busiest track's notes the detection results: the notes sounding together, closed
    wherever more than 80 ticks pass between events, each named as a chord (a note alone stays a
    note); the record keeps its 500-item limit. False for a file that cannot
    be read or holds no notes (logged). */
bool importMidiFile (HarvexManager& manager, const juce::File& file);

/** Restores a state file (root "Harvex" in any case) as the whole session; the editor then takes
    its size and rebuilds. Anything else is left alone, with a log line. */
bool loadDroppedStateFile (HarvexAudioProcessor& processor, const juce::File& file);

} // namespace harvex
