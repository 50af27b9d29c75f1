#include "ui/shell/FileDrops.h"

#include "core/HarvexAudioProcessor.h"
#include "core/HarvexManager.h"
#include "core/StateFiles.h"
#include "theory/ChordIdentification.h"
#include "theory/RecordedItem.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace harvex
{

namespace
{
    constexpr juce::int64 maxMidiFileBytes = 16 * 1024 * 1024;

    /** The length of the well-formed UTF-8 sequence at i (no overlong form, surrogate or code
        point past U+10FFFF), or 0. */
    size_t utf8SequenceAt (const std::string& s, size_t i)
    {
        const auto byte = [&] (size_t k) { return i + k < s.size() ? (unsigned char) s[i + k] : 0u; };
        const auto follows = [&] (size_t k, unsigned low = 0x80, unsigned high = 0xbf)
        { return byte (k) >= low && byte (k) <= high; };
        const auto lead = byte (0);

        if (lead < 0x80)
            return 1;
        if (lead >= 0xc2 && lead <= 0xdf)
            return follows (1) ? 2 : 0;
        if (lead >= 0xe0 && lead <= 0xef)
            return follows (1, lead == 0xe0 ? 0xa0 : 0x80, lead == 0xed ? 0x9f : 0xbf) && follows (2) ? 3 : 0;
        if (lead >= 0xf0 && lead <= 0xf4)
            return follows (1, lead == 0xf0 ? 0x90 : 0x80, lead == 0xf4 ? 0x8f : 0xbf) && follows (2) && follows (3)
                       ? 4
                       : 0;
        return 0;
    }

    bool isUtf8 (const std::string& s)
    {
        for (size_t i = 0; i < s.size();)
        {
            const auto length = utf8SequenceAt (s, i);
            if (length == 0)
                return false;
            i += length;
        }
        return true;
    }

    /** The name a user would read: UTF-8 where it is, any other byte taken as Latin-1, as the
        older names of Linux file systems mostly are. */
    juce::String readableName (const std::string& s)
    {
        juce::String text;

        for (size_t i = 0; i < s.size();)
        {
            if (const auto length = utf8SequenceAt (s, i); length > 0)
            {
                text += juce::String::fromUTF8 (s.data() + i, (int) length);
                i += length;
            }
            else
            {
                text += juce::String::charToString ((juce::juce_wchar) (unsigned char) s[i]);
                ++i;
            }
        }

        return text;
    }

    /**
        A UTF-8 path to the file these bytes name: a link in a new folder of the user's alone
        (mkdtemp), named as the user reads the name. Folders of earlier drops go after a day; the
        loads they served opened their files long before. Empty when no link can be made.
    */
    juce::String linkTo (const std::string& target, const juce::String& name)
    {
        // A relative target would be read from the link's own folder.
        if (target.empty() || target.front() != '/')
            return {};

        const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
        const auto dayAgo = juce::Time::getCurrentTime() - juce::RelativeTime::days (1);

        for (const auto& old : temp.findChildFiles (juce::File::findDirectories, false, "harvex2-drop-*"))
        {
            struct stat info
            {
            };
            if (! old.isSymbolicLink() && ::lstat (old.getFullPathName().toRawUTF8(), &info) == 0 &&
                info.st_uid == ::getuid() && old.getLastModificationTime() < dayAgo)
                old.deleteRecursively();
        }

        std::string folder = (temp.getFullPathName() + "/harvex2-drop-XXXXXX").toStdString();

        if (::mkdtemp (folder.data()) == nullptr)
            return {};

        // The link's path is put together here, not by juce::File, which reads a name starting
        // with "~" as a home folder. A name that grew past the file system's limit as it was
        // read gets a plain one.
        const auto here = juce::String::fromUTF8 (folder.c_str());
        for (const auto& linkName : {name, "dropped" + name.fromLastOccurrenceOf (".", true, false)})
        {
            const auto link = here + "/" + linkName;
            if (::symlink (target.c_str(), link.toRawUTF8()) == 0)
                return link;
        }

        ::rmdir (folder.c_str());
        return {};
    }
} // namespace

juce::String fileDropUnsupportedMessage()
{
    return "Only .Mid, .Wav, .Aif, .Flac formats are supported";
}

FileDropPlan planFileDrop (const juce::StringArray& files, const juce::StringArray& acceptedTypes)
{
    FileDropPlan plan;

    if (files.size() >= 2)
    {
        plan.kind = FileDropKind::several;
        plan.question = "Harvex only supports drag and drop of single file. Continue?";
        return plan;
    }

    if (files.isEmpty())
        return plan;

    // JUCE's X11 drop makes the path from the bytes it decoded without checking them, and a
    // Linux file name is any bytes: none of JUCE's string functions may touch it before it is
    // known to be UTF-8.
    const std::string bytes (files[0].toRawUTF8());
    const auto utf8 = isUtf8 (bytes);
    plan.path = utf8 ? files[0] : readableName (bytes);
    const auto name = plan.path.fromLastOccurrenceOf ("/", false, false);
    const auto dot = name.lastIndexOfChar ('.');
    const auto extension = (dot >= 0 ? name.substring (dot + 1) : juce::String()).toLowerCase();

    if (! acceptedTypes.contains (extension))
        return plan;

    if (! utf8)
    {
        const auto link = linkTo (bytes, name);

        if (link.isEmpty())
        {
            juce::Logger::writeToLog ("FileDrops: cannot reach \"" + plan.path + "\", whose name is not UTF-8");
            return plan;
        }

        plan.path = link;
    }

    if (extension == "mid")
        plan.kind = FileDropKind::midi;
    else if (extension == "xml")
        plan.kind = FileDropKind::state;
    else
        plan.kind = FileDropKind::audio;

    plan.question = plan.kind == FileDropKind::state ? "This will replace your current session. Continue?"
                                                     : "This will replace your current detection. Continue?";
    return plan;
}

bool importMidiFile (HarvexManager& manager, const juce::File& file)
{
    if (file.getSize() > maxMidiFileBytes)
    {
        juce::Logger::writeToLog ("FileManager::MIDI FILE: !!! File too large");
        return false;
    }

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    juce::MidiFile midi;

    if (! midi.readFrom (in, false))
    {
        juce::Logger::writeToLog ("FileManager::MIDI FILE: !!! Not a MIDI file");
        return false;
    }

    if (midi.getNumTracks() == 0)
    {
        juce::Logger::writeToLog ("FileManager::MIDI FILE: !!! No tracks in file");
        return false;
    }

    const juce::MidiMessageSequence* busiest = nullptr;

    for (int i = 0; i < midi.getNumTracks(); ++i)
        if (auto* track = midi.getTrack (i); busiest == nullptr || track->getNumEvents() > busiest->getNumEvents())
            busiest = track;

    if (busiest == nullptr || busiest->getNumEvents() == 0)
    {
        juce::Logger::writeToLog ("FileManager::MIDI FILE: !!! No events in track");
        return false;
    }

    // The notes that sound together make one item: a named chord, or a note played alone.
    auto items = recordedItemsFromMidiEvents (*busiest);

    auto& analyse = manager.getAnalyse();
    const juce::ScopedLock sl (analyse.getLock());
    analyse.setItems (std::move (items), true, true);
    return true;
}

bool loadDroppedStateFile (HarvexAudioProcessor& processor, const juce::File& file)
{
    auto document = StateFiles::readDocument (file);

    if (document == nullptr || ! document->getTagName().equalsIgnoreCase ("Harvex"))
    {
        juce::Logger::writeToLog ("FileManager:: [WARN] not a state file: " + file.getFullPathName());
        return false;
    }

    if (document->getTagName() == StateFiles::legacyRootTag)
        processor.restoreLegacyStateFromXml (std::move (document));
    else
        processor.restoreStateFromXml (std::move (document));

    if (auto* host = processor.getManager().findEditorHost())
        host->rebuildFromState();

    return true;
}

} // namespace harvex
