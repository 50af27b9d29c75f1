#include "ui/shell/FileDrops.h"

#include "core/HarvexAudioProcessor.h"
#include "core/HarvexManager.h"
#include "core/StateFiles.h"
#include "theory/ChordIdentification.h"
#include "theory/RecordedItem.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace harvex
{

namespace
{
    constexpr juce::int64 maxMidiFileBytes = 16 * 1024 * 1024;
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

    plan.path = files[0];
    const auto dot = plan.path.lastIndexOfChar ('.');
    const auto extension = (dot >= 0 ? plan.path.substring (dot + 1) : plan.path).toLowerCase();

    if (! acceptedTypes.contains (extension))
        return plan;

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
