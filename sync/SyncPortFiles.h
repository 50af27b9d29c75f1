#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace harvex
{

/**
    The port files of the running instances: one file per instance in the ".sync" folder beside
    the global settings file, named harvex2.sync, harvex2(2).sync, ..., holding the instance's
    loopback port as decimal digits without a line end.

    Any local process may write into a folder it can reach, so nothing here trusts the folder:
    it is made private to the user, only names of our own pattern are read or deleted, links are
    never followed, only files of the user's that nobody else can read or write are read, a port
    is read strictly from the bytes, and a file is created under a temporary name and linked into
    place, which fails instead of replacing another instance's file.
*/
class SyncPortFiles
{
public:
    SyncPortFiles() = delete;

    struct Entry
    {
        juce::File file;
        /** 1..65535, or 0 when the text is not a port. */
        int port = 0;
        /** The text holds something other than a signed decimal number (such a file is stale). */
        bool malformed = false;
    };

    //==============================================================================
    /** The ".sync" folder beside the global settings file. */
    static juce::File getFolder();

    /** Creates the folder when missing (mode 0700); false when it is a link, not a folder, or
        not the user's own. */
    static bool prepareFolder (const juce::File& folder);

    /** harvex2.sync or harvex2(n).sync. */
    static bool isPortFileName (const juce::String& name);

    /** Digits only, 1..65535; -1 for anything else. */
    static int parsePort (const juce::String& text);

    /** The port files of the folder (regular files of our pattern, links skipped), sorted by name. */
    static std::vector<Entry> list (const juce::File& folder);

    /** The entry of one file, read without following a link; false when it is not a port file
        or not private to the user. */
    static bool read (const juce::File& file, Entry& entry);

    /** The first free name of the series, as it stands now. */
    static juce::File makeNewPortFile (const juce::File& folder);

    /** Writes the port under the first free name; File() when that failed. */
    static juce::File create (const juce::File& folder, int port);

    /** Deletes a port file of our pattern (never what a link points to); false otherwise. */
    static bool remove (const juce::File& file);

    /** Deletes the file only while it still names the port, so that a name reused in the
        meantime by a new instance is kept. */
    static bool removeIfStillNames (const juce::File& file, int port);
};

} // namespace harvex
