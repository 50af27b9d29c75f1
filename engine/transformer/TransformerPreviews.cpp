/*
 * Renders chords and phrases into notes of a definite length, for export and for previews heard in
 * the user interface. Rendering runs the transform chain, settles the length in ticks, then
 * repeats or cuts the pattern to fill it. Live previews take another path: startPreview and
 * stopPreview put chords or bound keys into fixed-size queues under the lock, and
 * drainPreviewQueue plays them at the start of a block. Batches of rendered MIDI cross to the
 * audio side through a FIFO instead, written by scheduleMidi and emptied by takeScheduledEvents
 * into futureEvents, which also receives the playback engine's due events.
 */
#include "engine/playback/PlaybackEngine.h"
#include "engine/transformer/Transformer.h"

#include "engine/mapping/MappingController.h"
#include "progression/ProgressionModel.h"
#include "theory/PlayableItem.h"

#include <cmath>

namespace harvex
{

namespace
{
    // Mapping source numbers of the builder's selection and its seven tabs.
    constexpr int builderSelectionSource = 4;
    // Subtracting this from a tab's source number gives its tab index: source 5 is tab 0, source
    // 11 is tab 6.
    constexpr int firstBuilderTabSource = 5;
    constexpr int lastBuilderTabSource = 11;

    // Tells a patterned item from a held chord, which has no pattern to repeat and is stretched to
    // the wanted length instead.
    bool articulates (const TransformerParameters& p) noexcept
    {
        return p.isArpOn || p.isExpressionOn;
    }
} // namespace

//==============================================================================
float Transformer::getDefaultLengthFactor() const noexcept
{
    // The factor counts beats, since chooseRenderLength multiplies it by the ticks of one beat: 4
    // at 480 ticks per beat makes 1920 ticks.
    return juce::jlimit (0.5f, 16.0f, playbackSpeedFactor.load());
}

void Transformer::applyTransformsToItem (const EngineItem& item, const TransformerParameters& parameters,
                                         EngineItem& result, ChainScratch& scratch) const noexcept
{
    // A lock meant for single notes must leave whole items alone, so the chain runs with the lock
    // off.
    if (parameters.scaleLock && parameters.scaleLockSingleNotesOnly)
    {
        // The change is made on a copy because the caller goes on using its own parameters, lock
        // included.
        auto unlocked = parameters;
        unlocked.scaleLock = false;
        runTransformChain (item, unlocked, result, scratch);
        return;
    }

    runTransformChain (item, parameters, result, scratch);
}

// Used when an item fixes no length of its own. The whole pattern counts only if one of the two
// export switches asks for it and an arpeggio or expression is on; otherwise the default number of
// beats applies.
float Transformer::chooseRenderLength (const EngineItem& item, const TransformerParameters& parameters) const noexcept
{
    const bool fullPattern = exportFullPatternOnDrag.load() || parameters.exportFullPattern;
    if (! fullPattern || ! articulates (parameters))
        return getDefaultLengthFactor() * (float) host.getTicksPerBeat();

    return getPatternLength (item, parameters);
}

void Transformer::renderItem (const EngineItem& item, TransformerParameters& parameters, EngineItem& result,
                              RenderScratch& scratch) const noexcept
{
    // The chain runs before any length is settled, so the steps below work on the transformed
    // notes and not on the item's own.
    applyTransformsToItem (item, parameters, result, scratch.chain);

    // Exactly -1 means that no length is fixed. The choice is written back into the caller's
    // parameters, so a second render with the same object keeps the first one's length.
    if (parameters.lengthInTicks == -1.0f)
        parameters.lengthInTicks = chooseRenderLength (item, parameters);

    const auto length = (double) parameters.lengthInTicks;
    const auto period = (double) getPatternLength (item, parameters);

    // A pattern longer than the wanted length is cut: with a length of 960 and a period of 1440,
    // only the first 960 ticks remain.
    if (length < period)
        result.truncateAt (length);

    if (! articulates (parameters))
    {
        // The notes of a held chord all end together at the full length, whatever end the chain
        // gave them.
        for (int i = 0; i < result.getNoteCount (true); ++i)
            result[i].setEnd (length);
    }
    else if (period > 0.0)
    {
        // A period of 0 or less (an empty item, a phrase the library lacks) plays once: copies
        // shifted by nothing would never reach the end.
        scratch.copy = result;
        // With a period of 480 and a length of 1200 the copies start at 480 and 960; the first
        // pass is already in result.
        for (auto shift = period; shift < length; shift += period)
        {
            // Reads from the saved pass because result grows inside this loop; looping over result
            // itself would add copies of copies.
            for (int i = 0; i < scratch.copy.getNoteCount (true); ++i)
            {
                auto note = scratch.copy[i];
                note.setStart (note.getStart() + shift);
                result.addMidiNote (note);
            }
        }
        // The last copy can run past the end when the length is no multiple of the period: the one
        // from 960 would reach 1440 and is cut at 1200.
        result.truncateAt (length);
    }

    // Repeats whole passes of the settled length, silence at the end included: a length of 1920
    // and a repeat of 3 add copies at 1920 and 3840. A zero length would pile all copies onto the
    // same ticks.
    if (parameters.repeat > 1 && length > 0.0)
    {
        scratch.copy = result;
        for (int r = 1; r < parameters.repeat; ++r)
        {
            for (int i = 0; i < scratch.copy.getNoteCount (true); ++i)
            {
                auto note = scratch.copy[i];
                note.setStart (note.getStart() + length * r);
                result.addMidiNote (note);
            }
        }
    }
}

// Wraps the engine version for callers that hold a PlayableItem. The working items live on the
// heap for this one call, and the chosen length still comes back through parameters.
PlayableItem Transformer::renderItem (const PlayableItem& item, TransformerParameters& parameters) const
{
    auto scratch = std::make_unique<RenderScratch>();
    auto source = std::make_unique<EngineItem>();
    auto result = std::make_unique<EngineItem>();
    source->assignFrom (item);
    renderItem (*source, parameters, *result, *scratch);
    return result->toPlayableItem();
}

// Lays the items end to end on one channel, each starting where the previous one's repeats stop.
// Notes and chord markers exclude each other: markersOnly picks the markers, and those appear only
// while exportMidiChordMarkers is set.
void Transformer::renderToMidiSequence (juce::MidiMessageSequence& sequence, const std::vector<PlayableItem>& items,
                                        const std::vector<TransformerParameters>& parameters, int channel,
                                        bool markersOnly) const
{
    sequence.clear();
    auto scratch = std::make_unique<RenderScratch>();
    auto source = std::make_unique<EngineItem>();
    auto rendered = std::make_unique<EngineItem>();
    const auto markers = exportMidiChordMarkers.load();
    const auto ch = juce::jlimit (1, 16, channel);
    double sequencePosition = 0.0;

    for (size_t i = 0; i < items.size(); ++i)
    {
        // Works on a copy, so the length written by renderItem stays out of the caller's list.
        // Items beyond the end of that list get default parameters.
        auto p = i < parameters.size() ? parameters[i] : TransformerParameters{};
        source->assignFrom (items[i]);
        // Needed for markers too, since the render settles the length that places the next item.
        renderItem (*source, p, *rendered, *scratch);

        if (! markersOnly)
        {
            for (int n = 0; n < rendered->getNoteCount (true); ++n)
            {
                const auto& note = (*rendered)[n];
                // Scales 0..1 to MIDI velocity, so 0.7 becomes 88. The lower limit is 1 because a
                // note-on with velocity 0 is read as a note-off.
                const auto velocity = (juce::uint8) juce::jlimit (1, 127, (int) (note.velocity * 127.0f));
                sequence.addEvent (juce::MidiMessage::noteOn (ch, note.pitch, velocity),
                                   sequencePosition + note.getStart());
                sequence.addEvent (juce::MidiMessage::noteOff (ch, note.pitch), sequencePosition + note.getEnd());
            }
        }
        else if (markers)
        {
            // Meta event type 6 is the marker type of the MIDI file standard.
            sequence.addEvent (juce::MidiMessage::textMetaEvent (6, items[i].getProperty ("chordName")),
                               sequencePosition);
        }

        // renderItem wrote the chosen length into p when the item fixed none.
        sequencePosition += (double) juce::jmax (1, p.repeat) * (double) juce::jmax (0.0f, p.lengthInTicks);
    }

    // Links each note-on to its note-off, which can only be done once all events are in the
    // sequence.
    sequence.updateMatchedPairs();
}

//==============================================================================
bool Transformer::preparePreviewCopy (const PlayableItem& item, int source, int index, int tab, bool starting,
                                      EngineItem& copy, TransformerParameters& parameters)
{
    // Fills copy with the notes to be heard and may replace parameters with those of the builder
    // slot. The order matters: the chord is voiced first, so the scale lock remembers it as
    // voiced.
    auto& s = host.getState();
    copy.assignFrom (item);

    // The voicing is written to a second item and then copied back, which keeps its input intact
    // while it works.
    if (parameters.isVoicingPreviewOn && expressionAllowsVoicing (parameters))
    {
        auto voiced = std::make_unique<EngineItem>();
        voicingTransform.apply (copy, *voiced);
        copy = *voiced;
    }

    if (parameters.scaleLock)
    {
        // The previewed chord is the one the lock's chord modes follow from now on. The stop
        // leaves it alone, so that a chord heard in between stays the last one.
        if (starting)
        {
            const auto played = copy.toPlayableItem();
            s.triggerState.setLastPlayableItem (&played);
        }

        // Muting comes after the chord has been stored above, so in these two modes the lock
        // follows a chord that is itself not heard.
        const auto mode = s.triggerState.scaleLockMode.get();
        if (s.triggerState.scaleLock.get() && (mode == 3 || mode == 4) && s.triggerState.scaleLockChordMuted.get())
            copy.clearNotes();
    }

    auto& model = host.getProgressionModel();
    std::shared_ptr<PSlot> slot;
    // The selection needs a tab from elsewhere: the passed one in multi-tab mode, otherwise the
    // selected one. The tab sources carry it in their number, so source 7 reads tab 2 and ignores
    // the argument.
    if (source == builderSelectionSource)
        slot = model.isMultiTabMode() ? model.getSlot (index, tab) : model.getSlot (index, model.selectedTabNum.load());
    else if (source >= firstBuilderTabSource && source <= lastBuilderTabSource)
        slot = model.getSlot (index, source - firstBuilderTabSource);

    // The slot's settings replace the passed ones whole, but only after the voicing and lock steps
    // have read the latter. A source outside the builder, or an empty slot, keeps what was passed.
    if (slot != nullptr)
        parameters = getParametersForSlot (slot);

    // False tells the caller to queue nothing, because the lock is on and no note is left.
    return ! (parameters.scaleLock && copy.isEmpty());
}

// Gives the MIDI key bound to a builder slot, 0..127, or -1 when the preview has to play as a
// chord. Mapping must be on, the source must be the mapped one and the tab must be among the
// listed tabs.
int Transformer::getMappedPreviewKey (const TransformerParameters& parameters, int source, int index, int tab) const
{
    const auto& s = host.getState();
    if (! parameters.isMapped || source != s.mappingState.source.get())
        return -1;

    const auto listed = host.getProgressionModel().getMultiTabs();
    if (std::find (listed.begin(), listed.end(), tab) == listed.end())
        return -1;

    const auto binding = host.getProgressionModel().getBindingIndexOfSlot (index, tab);
    const auto key = host.getMappingController().getKeyForDegree (binding);
    // Folds anything outside the MIDI range into -1, so callers need to test for one condition
    // only.
    return juce::isPositiveAndBelow (key, 128) ? key : -1;
}

void Transformer::queuePreviewKey (int key, const TransformerParameters& parameters, bool on)
{
    const juce::ScopedLock sl (lock);
    if (numQueuedKeys >= previewQueueCapacity)
    {
        juce::Logger::writeToLog ("Transformer:: preview key queue full, the oldest key event is replaced");
        numQueuedKeys = previewQueueCapacity - 1;
    }
    injectedKeyQueue[(size_t) numQueuedKeys++] = {key, parameters, on};
}

// Takes the lock in short stretches and releases it while the copy is prepared, so the allocation
// and the model lookups do not hold up other users of the lock.
void Transformer::startPreview (const PlayableItem& item, int source, int index, int tab)
{
    TransformerParameters parameters;
    {
        const juce::ScopedLock sl (lock);
        parameters = currentParameters;
    }

    // A bound slot is played as its key and takes no preview slot, so isPreviewPlaying does not
    // report it.
    if (const auto key = getMappedPreviewKey (parameters, source, index, tab); key >= 0)
    {
        queuePreviewKey (key, parameters, true);
        return;
    }

    auto copy = std::make_unique<EngineItem>();
    {
        const juce::ScopedLock sl (lock);
        if (numPreviewSlots >= previewSlotCapacity)
        {
            // Without its slot the preview's stop could not find it: it does not start at all.
            juce::Logger::writeToLog ("Transformer:: too many previews playing, the preview is dropped");
            return;
        }
        // Registered before anything is queued, and kept until stopPreview removes it, even when
        // one of the returns below means that nothing is queued. The same pair started twice takes
        // two slots.
        previewSlots[(size_t) numPreviewSlots++] = {source, index};
    }

    if (! preparePreviewCopy (item, source, index, tab, true, *copy, parameters))
        return;

    const juce::ScopedLock sl (lock);
    if (numQueuedPreviews >= previewQueueCapacity)
    {
        juce::Logger::writeToLog ("Transformer:: preview queue full, the preview is dropped");
        return;
    }

    auto& entry = (*startStopQueue)[(size_t) numQueuedPreviews++];
    entry.item = *copy;
    entry.parameters = parameters;
    entry.start = true;
}

void Transformer::stopPreview (const PlayableItem& item, int source, int index, int tab)
{
    {
        TransformerParameters current;
        {
            const juce::ScopedLock sl (lock);
            current = currentParameters;
        }
        // Tested before the slot search, because a preview played as a key has no slot there to be
        // found.
        if (const auto key = getMappedPreviewKey (current, source, index, tab); key >= 0)
        {
            queuePreviewKey (key, current, false);
            return;
        }
    }

    {
        const juce::ScopedLock sl (lock);
        // Ends one start only: of two entries with the same source and index the earlier is
        // removed. A stop without a registered start does nothing.
        const auto found = findPreviewSlot (source, index);
        if (found < 0)
            return;
        // The slots keep their start order.
        std::copy (previewSlots.begin() + found + 1, previewSlots.begin() + numPreviewSlots,
                   previewSlots.begin() + found);
        // The copy above may overlap itself because it moves entries towards the front: with four
        // slots and found at 1, entries 2 and 3 move to 1 and 2.
        --numPreviewSlots;
    }

    TransformerParameters parameters;
    {
        const juce::ScopedLock sl (lock);
        parameters = currentParameters;
    }

    auto copy = std::make_unique<EngineItem>();
    // Built by the same steps as the start's copy, because the stop is routed with its own item
    // and parameters and not with a reference to the start.
    if (! preparePreviewCopy (item, source, index, tab, false, *copy, parameters))
        return;

    const juce::ScopedLock sl (lock);
    if (numQueuedPreviews >= previewQueueCapacity)
    {
        // A lost stop would leave the chord hanging, so it takes the last place.
        juce::Logger::writeToLog ("Transformer:: preview queue full, the stop replaces the last entry");
        numQueuedPreviews = previewQueueCapacity - 1;
    }

    auto& entry = (*startStopQueue)[(size_t) numQueuedPreviews++];
    entry.item = *copy;
    entry.parameters = parameters;
    entry.start = false;
}

bool Transformer::isPreviewPlaying (int source, int index) const
{
    const juce::ScopedLock sl (lock);
    return findPreviewSlot (source, index) >= 0;
}

// Does not lock by itself; both callers here already hold the lock. Returns the first match, or -1
// if there is none.
int Transformer::findPreviewSlot (int source, int index) const noexcept
{
    for (int i = 0; i < numPreviewSlots; ++i)
        if (previewSlots[(size_t) i] == std::make_pair (source, index))
            return i;
    return -1;
}

int Transformer::getQueuedPreviewCount() const
{
    const juce::ScopedLock sl (lock);
    return numQueuedPreviews;
}

// Plays entries in the order they were queued, so a start and its stop arriving within one block
// keep their sequence. The writers fill both queues under the lock and this method takes none, so
// the caller has to see to that.
void Transformer::drainPreviewQueue() noexcept
{
    // The previews start and stop at the block's start, routed like played chords.
    for (int i = 0; i < numQueuedPreviews; ++i)
    {
        const auto& entry = (*startStopQueue)[(size_t) i];
        if (entry.start)
            routeStart (entry.item, entry.parameters, 0);
        else
            routeStop (entry.item, entry.parameters, 0);
    }
    // Resetting the count is enough to empty the queue, as the entries stay in place and are
    // overwritten by later previews.
    numQueuedPreviews = 0;

    // A bound key's preview plays as the key itself, at velocity 0.7 of the full 1.
    constexpr auto keyVelocity = 0.7f;
    for (int i = 0; i < numQueuedKeys; ++i)
    {
        const auto& entry = injectedKeyQueue[(size_t) i];
        if (entry.on)
            noteOn (entry.key, keyVelocity, 0, entry.parameters);
        else
            noteOff (entry.key, 0, entry.parameters);
    }
    numQueuedKeys = 0;
}

//==============================================================================
std::unique_ptr<EngineItem> Transformer::renderForPreview (const PlayableItem& item,
                                                           TransformerParameters parameters) const
{
    auto scratch = std::make_unique<RenderScratch>();
    auto source = std::make_unique<EngineItem>();
    auto rendered = std::make_unique<EngineItem>();
    source->assignFrom (item);

    // An empty item skips the render and is returned as it is, without any length being settled.
    // Since parameters is passed by value, a length chosen in renderItem does not reach the
    // caller.
    if (source->isEmpty())
        *rendered = *source;
    else
        renderItem (*source, parameters, *rendered, *scratch);

    return rendered;
}

void Transformer::schedulePreviewNotes (const PlayableItem& item, TransformerParameters parameters)
{
    const auto rendered = renderForPreview (item, parameters);
    juce::MidiBuffer buffer;
    rendered->toMidiMessageSequence (buffer, host.getState().triggerState.outputMIDIChannel.get(), 1.0f, 0.0);
    scheduleMidi (buffer);
}

void Transformer::schedulePreviewNoteOffs (const PlayableItem& item, TransformerParameters parameters)
{
    // Renders again to learn which pitches the transforms produce, as these may differ from the
    // item's own; their note-offs then all go out at tick 0.
    const auto rendered = renderForPreview (item, parameters);
    juce::MidiBuffer buffer;
    rendered->addNoteOffsAt (buffer, host.getState().triggerState.outputMIDIChannel.get(), 0.0);
    scheduleMidi (buffer);
}

void Transformer::scheduleMidi (juce::MidiBuffer& buffer)
{
    // One write for the whole batch, so that the audio thread takes all of it in one pass.
    int count = 0;
    // Counts only messages of one to three bytes, and longer ones are left out. The copy loop
    // below must use the same test, or its index would leave the space reserved for count events.
    for (const auto meta : buffer)
        count += meta.numBytes >= 1 && meta.numBytes <= 3 ? 1 : 0;

    // The only writer: the room seen here can only grow before the write.
    if (scheduledFifo.getFreeSpace() < count)
    {
        juce::Logger::writeToLog ("Transformer:: too many scheduled events waiting; a preview is dropped");
    }
    else
    {
        // The scope publishes the events when it is destroyed at the end of this block, so the
        // reader cannot see a half-filled batch.
        const auto scope = scheduledFifo.write (count);
        int i = 0;
        for (const auto meta : buffer)
        {
            if (meta.numBytes < 1 || meta.numBytes > 3)
                continue;
            // The reserved space may wrap around the end of the buffer. With a first block of 4 at
            // index 60 and a second one at 0, event 3 goes to 63 and event 5 to 0 + 5 - 4 = 1.
            const auto index = i < scope.blockSize1 ? scope.startIndex1 + i : scope.startIndex2 + i - scope.blockSize1;
            auto& event = (*scheduled)[(size_t) index];
            // The buffer's sample positions are taken as ticks here, relative to the start of the
            // batch.
            event.tick = meta.samplePosition;
            event.numBytes = meta.numBytes;
            std::copy (meta.data, meta.data + meta.numBytes, event.bytes.begin());
            ++i;
        }
    }
    buffer.clear();
}

void Transformer::takeScheduledEvents() noexcept
{
    // Most passes find nothing waiting, and then leave the hand-over's line unwritten.
    const auto ready = scheduledFifo.getNumReady();
    if (ready <= 0)
        return;

    // The batch starts on the first whole tick of this pass.
    const auto start = (int) std::ceil (blockStartTick);
    // Reads just the number seen above; events written since then wait for the next pass. With
    // blockStartTick at 100.25 the batch starts at 101, and an event at tick 240 lands on 341.
    const auto scope = scheduledFifo.read (ready);
    scope.forEach (
        [this, start] (int index)
        {
            const auto& event = (*scheduled)[(size_t) index];
            futureEvents.addEvent (event.bytes.data(), event.numBytes, start + event.tick);
        });
}

//==============================================================================
void Transformer::takePlaybackEvents() noexcept
{
    if (auto* playback = host.findPlaybackEngine())
    {
        // The engine is moved on first, so that the events taken next include those that this
        // block's ticks have made due.
        playback->advance (ticksThisBlock);
        playback->takeDueEvents (futureEvents);
    }
}

} // namespace harvex
