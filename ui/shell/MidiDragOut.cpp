/*
 * Turns a drag that leaves the editor into a MIDI file in two steps. gatherDragOutMaterial uses
 * the drag's description to find the chords or the captured take and fills the sequences;
 * writeDragOutFile filters them into tracks and writes the file. Chords and their parameters
 * travel in two parallel vectors, so whatever is skipped must be skipped in both.
 */
#include "ui/shell/MidiDragOut.h"

#include "core/HarvexManager.h"
#include "data/FolderPaths.h"
#include "engine/playback/MidiFileWriter.h"
#include "ui/browser/ChordTiles.h"

#include <unistd.h>

namespace harvex
{

// User id 1000, for example, gives "Harvex2-1000". The folder is only named here; writeDragOutFile
// has it prepared.
juce::File getDragOutFolder()
{
    // One folder per user: the temporary folder is shared, and a folder another user made first
    // would refuse everyone else's drags.
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile ("Harvex2-" + juce::String ((juce::int64)::getuid()));
}

namespace
{
    /** A builder or pad tile plays with its slot's performance, any other tile with the current
        one, unmapped. */
    TransformerParameters parametersOfTile (HarvexManager& manager, const ChordItem& tile)
    {
        auto& transformer = manager.getTransformer();
        const auto location = tile.getLocationType();

        if (! ChordItemLocation::isSlot (location))
            return transformer.getParametersForSlot (nullptr);

        auto& progression = manager.getProgressionModel();
        // A builder tile belongs to the selected tab. A pad tile carries its tab in its location:
        // firstPad + 2 means tab 2.
        auto tab = location == ChordItemLocation::slot ? progression.selectedTabNum.load()
                                                       : location - ChordItemLocation::firstPad;
        auto slot = tile.getIndex();
        tile.getSelectionSlot (tab, slot);
        return transformer.getParametersForSlot (progression.getSlot (slot, tab));
    }

    void renderTiles (HarvexManager& manager, const std::vector<ChordItem*>& tiles, bool single,
                      DragOutMaterial& material)
    {
        std::vector<PlayableItem> items;
        std::vector<TransformerParameters> parameters;

        for (auto* tile : tiles)
        {
            tile->stopPreview();
            const auto chord = tile->getChord();

            // Skipped before either vector grows, so items[i] and parameters[i] keep describing
            // the same tile. Its preview has been stopped all the same.
            if (chord == nullptr)
                continue;

            auto p = parametersOfTile (manager, *tile);

            // One tile dragged alone is one chord at the default length, with its whole phrase.
            if (single)
            {
                // Tiles outside the slots keep the length the transformer gave them.
                if (ChordItemLocation::isSlot (tile->getLocationType()))
                    p.lengthInTicks = -1.0f;
                p.exportFullPattern = true;
            }

            items.push_back (*chord);
            parameters.push_back (p);
        }

        auto& transformer = manager.getTransformer();
        // MIDI channels run from 1 to 16: a stored 0 becomes 1, and 17 becomes 16.
        const auto channel = juce::jlimit (1, 16, manager.getState().triggerState.outputMIDIChannel.get());
        // The same chords are rendered twice; the last argument is false for the notes and true
        // for the markers.
        transformer.renderToMidiSequence (material.notes, items, parameters, channel, false);
        transformer.renderToMidiSequence (material.markers, items, parameters, channel, true);
    }
} // namespace

DragOutMaterial gatherDragOutMaterial (HarvexManager& manager, const juce::String& description, juce::Component* source)
{
    DragOutMaterial material;
    auto& state = manager.getState();

    if (description == "ChordItem")
    {
        material.baseName = "Harvex-Chord";
        // A null source, or one that is no ChordItem, fails the cast: the base name is set but
        // both sequences stay empty.
        if (auto* tile = dynamic_cast<ChordItem*> (source))
            renderTiles (manager, {tile}, true, material);
        return material;
    }

    if (description == "ChordItemMulti")
    {
        material.baseName = "Harvex-Chords";
        renderTiles (manager, LassoableSelection::of (manager).getSelectedChordItems(), false, material);
        return material;
    }

    if (description == "MIDICapture")
    {
        material.baseName = "Harvex-MidiCapture";
        // The transformer's lock is held until the take is in material.notes. No markers are
        // filled, so writing this material with markers gives an empty marker track.
        const juce::ScopedLock sl (manager.getTransformer().getLock());
        material.notes = manager.getMidiCapture().getTake();
        return material;
    }

    // An unknown description returns with an empty base name as well as empty sequences.
    if (description != "Progression")
        return material;

    material.baseName = "Harvex-Chords";
    auto& progression = manager.getProgressionModel();
    const auto slots = state.progressionState.multiTabs.get().values.empty() ? progression.getSelectedTabSlots()
                                                                             : progression.getMultiTabSlots (false);
    std::vector<PlayableItem> items;
    std::vector<TransformerParameters> parameters;
    auto& transformer = manager.getTransformer();

    for (const auto& slot : slots)
    {
        // The list may hold null entries. These and empty slots add to neither vector, which keeps
        // the two in step.
        if (slot == nullptr || slot->isEmpty())
            continue;

        if (auto chord = slot->getChord())
        {
            items.push_back (*chord);
            parameters.push_back (transformer.getParametersForSlot (slot));
        }
    }

    const auto channel = juce::jlimit (1, 16, state.triggerState.outputMIDIChannel.get());
    transformer.renderToMidiSequence (material.notes, items, parameters, channel, false);
    transformer.renderToMidiSequence (material.markers, items, parameters, channel, true);
    return material;
}

juce::Result writeDragOutFile (const DragOutMaterial& material, bool withMarkers, const juce::File& folder,
                               juce::File& written)
{
    folder.getParentDirectory().createDirectory();
    const auto prepared = MidiFileWriter::prepareDragOutFolder (folder);

    if (prepared.failed())
        return prepared;

    // "Harvex-Chords" becomes "Harvex-Chords.mid" or "Harvex-Chords-With-Markers.mid". The same
    // string names the note track below.
    const auto name = material.baseName + (withMarkers ? "-With-Markers.mid" : ".mid");
    juce::MidiFile file;
    // JUCE writes event times as ticks without converting them, so the sequences must already be
    // in this resolution.
    file.setTicksPerQuarterNote (MidiFileWriter::ticksPerQuarterNote);

    if (withMarkers)
    {
        juce::MidiMessageSequence markers;

        for (const auto* holder : material.markers)
            if (holder->message.isTextMetaEvent() && holder->message.getMetaEventType() == 6)
                markers.addEvent (holder->message);

        file.addTrack (markers);
    }

    juce::MidiMessageSequence notes;
    // Type 3 is the track name. Added first at time 0, it stays ahead of notes that also start at
    // 0.
    notes.addEvent (juce::MidiMessage::textMetaEvent (3, name), 0.0);

    for (const auto* holder : material.notes)
        if (! holder->message.isMetaEvent())
            notes.addEvent (holder->message);

    // Events added one by one have no links from note-on to note-off. This makes them, and JUCE
    // also inserts a note-off where a note starts again before it has ended.
    notes.updateMatchedPairs();
    file.addTrack (notes);

    const auto target = FolderPaths::childOf (folder, name);
    const auto result = MidiFileWriter::writeFileToTarget (file, target);
    if (result.failed())
        return result;

    // Set only after the write succeeded, so a failure leaves the caller's value as it was.
    written = target;
    return juce::Result::ok();
}

} // namespace harvex
