#include "engine/transformer/Transformer.h"

#include "core/state/HarvexKeyState.h"
#include "core/state/MidiEventWalk.h"
#include "core/state/ThreadRole.h"
#include "core/state/MidiKeyboardState.h"
#include "engine/mapping/MappingController.h"
#include "engine/transformer/MidiSequenceOps.h"
#include "progression/ProgressionModel.h"

#include <cmath>
#include <cstring>

namespace harvex
{

namespace
{
    constexpr int noteCount = 128;
    // A tick-timed event is 9 bytes in a MidiBuffer; room for a panic of all channels and more.
    constexpr size_t bytesPerEvent = 12;

    bool isNoteMessage (juce::uint8 status) noexcept
    {
        const auto type = status & 0xf0;
        return type == 0x80 || type == 0x90;
    }

    void fillNoteOffs (juce::MidiBuffer& buffer, int channel)
    {
        // Appended in the buffer's own layout (time, size, bytes): addEvent looks for each event's
        // place from the start, which for the 2,048 of a full panic costs milliseconds.
        jassert (buffer.getLastEventTime() <= 0);
        constexpr juce::int32 time = 0;
        constexpr juce::uint16 size = 3;
        constexpr int eventBytes = (int) (sizeof (time) + sizeof (size)) + size;
        juce::uint8 event[eventBytes] = {};
        std::memcpy (event, &time, sizeof (time));
        std::memcpy (event + sizeof (time), &size, sizeof (size));
        event[sizeof (time) + sizeof (size)] = (juce::uint8) (0x80 | juce::jlimit (0, 15, channel - 1));

        buffer.data.ensureStorageAllocated (buffer.data.size() + noteCount * eventBytes);
        for (int note = 0; note < noteCount; ++note)
        {
            event[sizeof (time) + sizeof (size) + 1] = (juce::uint8) note;
            buffer.data.addArray (static_cast<const juce::uint8*> (event), eventBytes);
        }
    }

    /** Appends a short channel message at time 0 in the buffer's own layout (time, size, bytes). */
    void appendAtZero (juce::MidiBuffer& buffer, juce::uint8 status, juce::uint8 data1, juce::uint8 data2) noexcept
    {
        constexpr juce::int32 time = 0;
        constexpr juce::uint16 size = 3;
        juce::uint8 event[sizeof (time) + sizeof (size) + size] = {};
        std::memcpy (event, &time, sizeof (time));
        std::memcpy (event + sizeof (time), &size, sizeof (size));
        event[sizeof (time) + sizeof (size)] = status;
        event[sizeof (time) + sizeof (size) + 1] = data1;
        event[sizeof (time) + sizeof (size) + 2] = data2;
        buffer.data.addArray (static_cast<const juce::uint8*> (event), (int) sizeof (event));
    }

    // The layers whose notes the reset turns off, besides the counted notes.
    constexpr int resetLayers[] = {HarvexKeyState::midiInputLayer,         HarvexKeyState::fretboardLayer,
                                   HarvexKeyState::hoveredChordLayer,      HarvexKeyState::arpeggioLayer,
                                   HarvexKeyState::expressionReleaseLayer, HarvexKeyState::arpeggioLatchLayer,
                                   HarvexKeyState::expressionLatchLayer,   HarvexKeyState::sustainLayer};
} // namespace

//==============================================================================
Transformer::Transformer (TransformerHost& hostToUse)
    : host (hostToUse)
{
    reserveEventStorage();

    for (int key = 0; key < noteCount; ++key)
        keyVoicings.push_back (std::make_unique<VoicingTransform::Scratch>());

    auto& state = host.getState();
    rebuildOutputChannelBuffer (state.triggerState.outputMIDIChannel.get());
    // The panic of every channel: all notes off and all sound off on each, 288 bytes. A note-off for
    // every note of every channel would be 18 KB, which a host's buffer (JUCE's VST3 wrapper reserves
    // 2 KB) grows to hold on the audio thread; the notes known to sound get their own note-offs.
    allNotesOffAllChannels.data.ensureStorageAllocated (16 * 2 * 9);
    for (int channel = 0; channel < 16; ++channel)
    {
        appendAtZero (allNotesOffAllChannels, (juce::uint8) (0xb0 | channel), 123, 0);
        appendAtZero (allNotesOffAllChannels, (juce::uint8) (0xb0 | channel), 120, 0);
    }

    state.addStateListener (this, state.arpState);
    state.addStateListener (this, state.strumState);
    state.addStateListener (this, state.expressionState);
    state.addStateListener (this, state.triggerState);
    state.addStateListener (this, state.voicingState);
    state.addStateListener (this, state.humanizeState);
    selectedScaleCallback =
        state.addPropertyCallback (state.displayState.selectedScale, [this] { refreshParameters(); });
    editingChordCallback =
        state.addPropertyCallback (state.displayState.isEditingChord, [this] { refreshFromState(); });
    // The key switches and mapped keys read these of trees the engine does not listen to as a whole.
    mirrorCallbacks = {
        state.addPropertyCallback (state.mappingState.isMapped, [this] { refreshFromState(); }),
        state.addPropertyCallback (state.mappingState.source, [this] { refreshFromState(); }),
        state.addPropertyCallback (state.progressionState.isPadOpen, [this] { refreshFromState(); }),
        state.addPropertyCallback (state.modulationState.isModulationOpen, [this] { refreshFromState(); }),
        state.addPropertyCallback (state.displayState.instrumentDisplayName, [this] { refreshFromState(); })};
    humanizeTransform.setProfileId (state.humanizeState.humanizeProfileId.get());
    refreshFromState();
    refreshParameters();
}

Transformer::~Transformer()
{
    auto& state = host.getState();
    state.removeStateListener (this, state.arpState);
    state.removeStateListener (this, state.strumState);
    state.removeStateListener (this, state.expressionState);
    state.removeStateListener (this, state.triggerState);
    state.removeStateListener (this, state.voicingState);
    state.removeStateListener (this, state.humanizeState);
    state.removePropertyCallback (state.displayState.selectedScale, selectedScaleCallback);
    state.removePropertyCallback (state.displayState.isEditingChord, editingChordCallback);
    state.removePropertyCallback (state.mappingState.isMapped, mirrorCallbacks[0]);
    state.removePropertyCallback (state.mappingState.source, mirrorCallbacks[1]);
    state.removePropertyCallback (state.progressionState.isPadOpen, mirrorCallbacks[2]);
    state.removePropertyCallback (state.modulationState.isModulationOpen, mirrorCallbacks[3]);
    state.removePropertyCallback (state.displayState.instrumentDisplayName, mirrorCallbacks[4]);
}

//==============================================================================
TransformerParameters Transformer::readParametersFromState() const
{
    auto& s = host.getState();
    TransformerParameters p;
    p.isMapped = s.mappingState.isMapped.get();
    p.scaleLock = s.triggerState.scaleLock.get();
    p.scaleLockSingleNotesOnly = s.triggerState.scaleLockSingleNotesOnly.get();
    p.isVoicingPreviewOn = s.voicingState.isVoicingPreviewOn.get();
    p.voicingBoundNotesOnly = s.voicingState.voicingBoundNotesOnly.get();
    p.isStrumOn = s.strumState.isStrumOn.get();
    p.strumProfileId = s.strumState.strumProfileId.get();
    p.strumDirectionId = s.strumState.strumDirectionId.get();
    p.strumQuantizeOn = s.strumState.strumQuantizeOn.get();
    p.strumBoundNotesOnly = s.strumState.strumBoundNotesOnly.get();
    p.isArpOn = s.arpState.isArpOn.get();
    p.arpPatternId = s.arpState.arpPatternId.get();
    p.arpNoteDurationPercentage = s.arpState.arpNoteDurationPercentage.get();
    p.arpTimingId = s.arpState.arpTimingId.get();
    p.arpLatchOn = s.arpState.arpLatchOn.get();
    p.arpQuantizeOn = s.arpState.arpQuantizeOn.get();
    p.arpBoundNotesOnly = s.arpState.arpBoundNotesOnly.get();
    p.arpOctaveRange = s.arpState.arpOctaveRange.get();
    p.isExpressionOn = s.expressionState.isExpressionOn.get();
    p.expressionSetUuid = s.expressionState.expressionSetUuid.get();
    p.expressionResolutionId = s.expressionState.expressionResolutionId.get();
    p.expressionPhrasePlayStyle = s.expressionState.expressionPhrasePlayStyle.get();
    p.expressionPhrasePlayMode = s.expressionState.expressionPhrasePlayMode.get();
    p.selectedScale = s.displayState.selectedScale.get();
    p.expressionLatchOn = s.expressionState.expressionLatchOn.get();
    p.expressionQuantizeOn = s.expressionState.expressionQuantizeOn.get();
    p.expressionBoundNotesOnly = s.expressionState.expressionBoundNotesOnly.get();
    p.isHumanizeOn = s.humanizeState.isHumanizeOn.get();
    p.groupPlaybackBehaviour = s.triggerState.groupPlaybackBehaviour.get();
    return p;
}

void Transformer::refreshParameters()
{
    juce::Logger::writeToLog ("Transformer:: updating the Transformer Parameters State");
    publishedParameters.publish (readParametersFromState());
    parametersChanged = true;
}

TransformerParameters Transformer::getPreviewParameters() const
{
    auto& s = host.getState();
    TransformerParameters p;
    p.scaleLockSingleNotesOnly = s.triggerState.scaleLockSingleNotesOnly.get();
    p.isVoicingPreviewOn = s.voicingState.isVoicingPreviewOn.get();
    p.voicingBoundNotesOnly = s.voicingState.voicingBoundNotesOnly.get();
    return p;
}

TransformerParameters Transformer::getParametersForSlot (std::shared_ptr<PSlot> slot) const
{
    // The audio thread's snapshot is not for other threads; the message thread reads the state.
    auto p = isMessageThread() ? readParametersFromState() : unmappedParameters;
    p.isMapped = false;

    if (slot == nullptr)
        return p;

    const auto speed = juce::jlimit (0.5f, 16.0f, playbackSpeedFactor.load());
    p.lengthInTicks = slot->getDurationCoefficient() * (float) host.getTicksPerBeat() * speed;
    p.repeat = slot->getRepeat();
    p.groupId = slot->getGroupId();

    auto source = host.getProgressionModel().getFirstSlotOfGroup (p.groupId);
    if (source == nullptr)
        source = slot;

    if (source->getGroupId() == 1)
        return p;

    p.groupPlaybackBehaviour = source->getGroupPlaybackBehaviour();
    p.isExpressionOn = p.isArpOn = p.isStrumOn = false;

    switch (source->getPlaybackPerformanceMode())
    {
        case 1:
            p.isExpressionOn = true;
            p.expressionSetUuid = source->getExpressionSetUuid();
            p.expressionResolutionId = source->getExpressionResolutionId();
            p.expressionPhrasePlayStyle = source->getExpressionPhrasePlayStyle();
            p.expressionPhrasePlayMode = source->getExpressionPhrasePlayMode();
            p.selectedScale = source->getExpressionScaleId();
            break;
        case 2:
            p.isArpOn = true;
            p.arpTimingId = source->getArpTiming();
            p.arpPatternId = source->getArpPatternId();
            p.arpNoteDurationPercentage = source->getArpNoteLength();
            p.arpOctaveRange = source->getArpOctaveRange();
            break;
        case 3:
            p.isStrumOn = true;
            p.strumProfileId = source->getStrummingProfileId();
            p.strumDirectionId = source->getStrummingDirectionId();
            break;
        default:
            break;
    }

    return p;
}

//==============================================================================
void Transformer::refreshFromState()
{
    auto& s = host.getState();
    outputChannel = s.triggerState.outputMIDIChannel.get();
    sustainPedalBehaviour = s.triggerState.sustainPedalBehaviour.get();
    quantizeMode = s.triggerState.quantizeMode.get();
    playbackSpeedFactor = s.triggerState.playbackSpeedFactor.get();
    quantizedLatch = (s.arpState.isArpOn.get() && s.arpState.arpQuantizeOn.get() && s.arpState.arpLatchOn.get()) ||
                     (s.expressionState.isExpressionOn.get() && s.expressionState.expressionQuantizeOn.get() &&
                      s.expressionState.expressionLatchOn.get());
    editingChord = s.displayState.isEditingChord.get();
    exportFullPatternOnDrag = s.triggerState.exportFullPatternOnDrag.get();
    exportMidiChordMarkers = s.triggerState.exportMIDIChordMarkers.get();
    strumQuantize = s.strumState.strumQuantizeOn.get();
    arpQuantize = s.arpState.arpQuantizeOn.get();
    arpLatch = s.arpState.arpLatchOn.get();
    expressionQuantize = s.expressionState.expressionQuantizeOn.get();
    expressionLatch = s.expressionState.expressionLatchOn.get();
    mappedOctave = s.triggerState.mappedOctave.get();
    mappingSource = s.mappingState.source.get();
    stateMapped = s.mappingState.isMapped.get();
    padOpen = s.progressionState.isPadOpen.get();
    modulationOpen = s.modulationState.isModulationOpen.get();
    keyboardView = s.displayState.instrumentDisplayName.get() == "keyboard";
    scaleLockMode = s.triggerState.scaleLockMode.get();
    chordMuted = s.triggerState.scaleLockChordMuted.get();
    shrinkBindings = s.triggerState.multiTabsShrinkBindings.get();
}

void Transformer::reserveEventStorage()
{
    const juce::ScopedLock sl (lock);

    // The buffers that trade storage with the future events hold as much as they do.
    for (auto* buffer : {&dueEvents, &futureEvents, &scratchEvents, &strumEvents, &mergeScratch})
        buffer->ensureSize ((size_t) futureEventCapacity * bytesPerEvent);
    for (auto* buffer : {&inputEvents, &viewEvents, &loopScratch, &batchEvents})
        buffer->ensureSize ((size_t) preparedEventCapacity * bytesPerEvent);
    for (auto* buffer : {&deferredInput, &deferredOutput})
        buffer->ensureSize ((size_t) deferredCapacityBytes * 2);
    for (auto* player : {&arpPlayer, &expressionPlayer})
        for (auto* buffer : {&player->pattern, &player->previous, &player->window, &player->previousWindow})
            buffer->ensureSize ((size_t) preparedEventCapacity * bytesPerEvent);
}

void Transformer::rebuildOutputChannelBuffer (int channel)
{
    // Built outside the lock and swapped in under it, so the audio thread waits for no allocation.
    juce::MidiBuffer rebuilt;
    fillNoteOffs (rebuilt, channel);
    const juce::ScopedLock sl (lock);
    allNotesOffOutputChannel.swapWith (rebuilt);
}

void Transformer::stateChanged (const juce::Identifier& treeType, const juce::Identifier& property)
{
    auto& s = host.getState();
    refreshFromState();
    const auto type = treeType.toString();
    const auto is = [&property] (const auto& value) { return property == value.getPropertyID(); };

    if (type == stateTreeTypes::ArpState)
    {
        refreshParameters();
        const bool latch = s.arpState.arpLatchOn.get();
        if (is (s.arpState.isArpOn))
        {
            if (! s.arpState.isArpOn.get())
            {
                host.getKeyState().setAllKeys (HarvexKeyState::arpeggioLayer, false, true);
                if (latch)
                    releaseLatch (HarvexKeyState::arpeggioLatchLayer, HarvexKeyState::arpeggioLayer);
            }
            resetPlayback = true;
        }
        else if (is (s.arpState.arpLatchOn))
        {
            if (! latch)
            {
                releaseLatch (HarvexKeyState::arpeggioLatchLayer, HarvexKeyState::arpeggioLayer);
                resetPlayback = true;
            }
        }
        else if (is (s.arpState.arpQuantizeOn) || is (s.arpState.arpBoundNotesOnly))
        {
            resetPlayback = true;
            if (latch)
                releaseLatch (HarvexKeyState::arpeggioLatchLayer, HarvexKeyState::arpeggioLayer);
        }
    }
    else if (type == stateTreeTypes::StrumState)
    {
        refreshParameters();
    }
    else if (type == stateTreeTypes::ExpressionState)
    {
        refreshParameters();
        const bool latch = s.expressionState.expressionLatchOn.get();
        const auto releaseExpression = [this]
        { releaseLatch (HarvexKeyState::expressionLatchLayer, HarvexKeyState::expressionReleaseLayer); };

        if (is (s.expressionState.isExpressionOn))
        {
            if (! s.expressionState.isExpressionOn.get() && latch)
                releaseExpression();
            resetPlayback = true;
        }
        else if (is (s.expressionState.expressionLatchOn))
        {
            if (! latch)
            {
                releaseExpression();
                resetPlayback = true;
            }
        }
        else if (is (s.expressionState.expressionQuantizeOn) || is (s.expressionState.expressionBoundNotesOnly))
        {
            resetPlayback = true;
            if (latch)
                releaseExpression();
        }
        resyncKeyLayers = true;
    }
    else if (type == stateTreeTypes::TriggerState)
    {
        auto& t = s.triggerState;
        if (is (t.scaleLock) || is (t.scaleLockSingleNotesOnly) || is (t.scaleLockMode) ||
            is (t.groupPlaybackBehaviour))
        {
            refreshParameters();
            resetPlayback = true;
        }
        else if (is (t.outputMIDIChannel))
        {
            rebuildOutputChannelBuffer (t.outputMIDIChannel.get());
        }
        resyncKeyLayers = true;
    }
    else if (type == stateTreeTypes::VoicingState)
    {
        if (is (s.voicingState.isVoicingPreviewOn) || is (s.voicingState.voicingBoundNotesOnly))
            refreshParameters();
    }
    else if (type == stateTreeTypes::HumanizeState)
    {
        humanizeTransform.setProfileId (s.humanizeState.humanizeProfileId.get());
        if (is (s.humanizeState.isHumanizeOn) || is (s.humanizeState.humanizeProfileId))
            refreshParameters();
    }
}

void Transformer::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The mapping's change messages: a mapping that goes away stops what it played.
    if (host.getState().mappingState.isMapped.get())
    {
        refreshParameters();
    }
    else
    {
        // Read under the lock, acted on outside it: the refresh logs and allocates.
        bool wasMapped = false;
        {
            const juce::ScopedLock sl (lock);
            wasMapped = currentParameters.isMapped;
        }
        if (wasMapped)
        {
            refreshParameters();
            resetPlayback = true;
        }
    }
}

//==============================================================================
void Transformer::setSampleRate (double newSampleRate)
{
    const juce::ScopedLock sl (lock);
    if (newSampleRate > 0.0 && newSampleRate != sampleRate)
        sampleRate = newSampleRate;
}

void Transformer::resetLoopPositions()
{
    const juce::ScopedLock sl (lock);
    for (auto* player : {&arpPlayer, &expressionPlayer})
    {
        player->loopPosition = player->previousLoopPosition = 0.0;
        player->anchor = player->previousAnchor = blockEndTick;
    }
}

//==============================================================================
void Transformer::processBlock (juce::MidiBuffer& midiMessages, int numSamples)
{
    // The audio thread never waits for the message thread: while that holds the lock, the pass is
    // put off with its input kept, and the next pass first catches up on it.
    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked())
    {
        deferPass (midiMessages, numSamples);
        return;
    }

    if (deferredSamples > 0 || ! hasNoEvents (deferredInput))
    {
        runPass (deferredInput, deferredSamples);
        deferredSamples = 0;

        // What the put-off span sent leaves at this block's first sample, ahead of its own events.
        runPass (midiMessages, numSamples);
        deferredOutput.clear();
        for (const auto meta : deferredInput)
            appendInOrder (deferredOutput, meta.data, meta.numBytes, 0);
        for (const auto meta : midiMessages)
            appendInOrder (deferredOutput, meta.data, meta.numBytes, meta.samplePosition);
        // Copied rather than swapped: the host's buffer keeps its storage, and this one its room.
        midiMessages.clear();
        midiMessages.data.addArray (deferredOutput.data.begin(), deferredOutput.data.size());
        deferredInput.clear();
        deferredOutput.clear();
        return;
    }

    runPass (midiMessages, numSamples);
}

void Transformer::deferPass (juce::MidiBuffer& midiMessages, int numSamples) noexcept
{
    // Positions count on from the span already put off; what does not fit the kept room is lost
    // rather than allocated for.
    for (const auto meta : midiMessages)
        if (deferredInput.data.size() + meta.numBytes + 6 <= deferredCapacityBytes)
            appendInOrder (deferredInput, meta.data, meta.numBytes, deferredSamples + meta.samplePosition);
    deferredSamples += juce::jmax (0, numSamples);
    midiMessages.clear();
}

void Transformer::runPass (juce::MidiBuffer& midiMessages, int numSamples)
{
    if (takeFlag (parametersChanged) && publishedParameters.takeLatest (currentParameters))
    {
        unmappedParameters = currentParameters;
        unmappedParameters.isMapped = false;
    }

    if (takeFlag (resetPlayback))
        resetPlaying();

    if (takeFlag (resyncKeyLayers))
        host.getMappingController().requestRefreshKeyLayers();

    if (auto* keyboard = host.getKeyboardState())
        keyboard->takePendingEvents (viewEvents);
    else
        viewEvents.clear();

    // The views' parameters are copied only for a block that has view events.
    if (! hasNoEvents (viewEvents))
    {
        uiParameters = currentParameters;
        if (editingChord.load())
            uiParameters.isMapped = false;

        for (const auto meta : viewEvents)
            handleInputEvent (meta.data, meta.numBytes, 0, uiParameters);
    }

    // Keys held down while a new mapping bound them: their chords start now. The key went down
    // (and was counted) before, so it is not counted again.
    for (int key = 0; host.getMappingController().takeInjectedKey (key);)
        startNote (key, 0.7f, 0, currentParameters, false);

    // The host's events move in one copy: its buffer is in time order and holds each event's
    // actual length already, so the bytes are what adding the events one by one would give.
    // Events before the block's start are dropped, as addEvents drops them.
    inputEvents.clear();
    if (! hasNoEvents (midiMessages))
    {
        if (midiMessages.getFirstEventTime() >= 0)
            inputEvents.data.addArray (midiMessages.data.begin(), midiMessages.data.size());
        else
            inputEvents.addEvents (midiMessages, 0, -1, 0);
    }
    midiMessages.clear();

    for (const auto meta : inputEvents)
        handleInputEvent (meta.data, meta.numBytes, meta.samplePosition, currentParameters);

    drainPreviewQueue();

    // An empty block has no time to place events in: they wait for the next one.
    if (numSamples <= 0 || sampleRate <= 0.0 || host.getTempo() <= 0.0)
        return;

    advanceClock (numSamples);
    takeScheduledEvents();
    renderPatterns();
    renderStrumAndPlain();

    const auto channel = outputChannel.load();
    moveDueEvents (channel);

    if (takeFlag (allNotesOffOutputChannelRequest))
        sendPanic (allNotesOffOutputChannel);

    if (takeFlag (allNotesOffAllChannelsRequest))
        sendPanic (allNotesOffAllChannels);

    writeOutput (midiMessages, numSamples);
    dueEvents.clear();
}

double Transformer::samplesToTicks (double samples) const noexcept
{
    return samples / sampleRate * host.getTicksPerBeat() / (60.0 / host.getTempo());
}

int Transformer::outputChannelStatus (juce::uint8 base) const noexcept
{
    return base | juce::jlimit (0, 15, outputChannel.load() - 1);
}

void Transformer::advanceClock (int numSamples)
{
    // The block's ends are both read off one integer sample clock, so that this block's end and
    // the next one's start are the same tick. A change of tempo or rate starts a new stretch of the
    // clock where the old one ended.
    const auto perSample = host.getTicksPerBeat() * host.getTempo() / (60.0 * sampleRate);
    if (perSample != ticksPerSample)
    {
        originTick = tickAtSample (sampleClock);
        originSample = sampleClock;
        ticksPerSample = perSample;
    }

    blockStartTick = tickAtSample (sampleClock);
    blockSamples = numSamples;
    sampleClock += numSamples;
    blockEndTick = tickAtSample (sampleClock);
    ticksThisBlock = blockEndTick - blockStartTick;

    const bool playing = host.isHostPlaying();
    if (playing != hostPlaying)
    {
        // The running position restarts; the absolute block start does not jump.
        hostPlaying = playing;
        clockOffset = blockStartTick;

        if (! playing)
            resetPlaying();
    }
    position = blockStartTick - clockOffset;

    auto step = (double) host.getTicksPerBeat();
    if (quantizeMode.load() == 2)
        step *= juce::jlimit (0.5f, 16.0f, playbackSpeedFactor.load());

    nextQuantizeTick = (std::trunc (position / step) + 1.0) * step;
    ticksToQuantize = nextQuantizeTick - position;
    if (ticksToQuantize >= step)
        ticksToQuantize -= step;
}

int Transformer::sampleOffsetOf (double tick) const noexcept
{
    // To the nearest sample, the way the tick falls between two of them.
    return (int) juce::jlimit (-1.0e9, 1.0e9, std::floor ((tick - blockStartTick) / ticksPerSample + 0.5));
}

bool Transformer::isDue (double tick) const noexcept
{
    return sampleOffsetOf (tick) < blockSamples;
}

void Transformer::mergeInto (juce::MidiBuffer& destination, juce::MidiBuffer& events) noexcept
{
    if (hasNoEvents (events))
        return;

    // An empty destination takes the batch whole, and a batch that starts where the destination
    // ends goes on behind it: the order the merge gives, without copying event by event. The bytes
    // are copied, not the storage swapped, so that each buffer keeps the room reserved for it.
    if (hasNoEvents (destination) || destination.getLastEventTime() <= events.getFirstEventTime())
    {
        destination.data.addArray (events.data.begin(), events.data.size());
        events.clear();
        return;
    }

    mergeInOrder (destination, events, mergeScratch);
    destination.swapWith (mergeScratch);
    mergeScratch.clear();
}

double Transformer::tickAtSample (juce::int64 sample) const noexcept
{
    return originTick + (double) (sample - originSample) * ticksPerSample;
}

void Transformer::moveDueEvents (int channel)
{
    const int q = quantizedLatch.load() ? (int) ticksToQuantize : 0;

    if (cancelFutureEventsFlag)
    {
        cancelFutureEventsFlag = false;
        if (quantizedLatch.load())
        {
            // The latch plays on until the quantize point; what would start after it never does.
            cutAt (futureEvents, (int) blockStartTick + q, true, 0, scratchEvents);
            futureEvents.swapWith (scratchEvents);
        }
        else
        {
            cancelFutureEvents (channel, blockStartTick);
        }
    }

    const auto status = (juce::uint8) (0x80 | juce::jlimit (0, 15, channel - 1));
    if ((pendingNoteOffs[0] | pendingNoteOffs[1]) != 0)
    {
        batchEvents.clear();
        for (size_t word = 0; word < pendingNoteOffs.size(); ++word)
        {
            for (auto bits = pendingNoteOffs[word]; bits != 0; bits &= bits - 1)
            {
                const auto note = (int) word * 64 + __builtin_ctzll (bits);
                const juce::uint8 bytes[] = {status, (juce::uint8) note, 0};
                appendInOrder (batchEvents, bytes, 3, (int) blockStartTick + q);
            }
        }
        mergeInto (futureEvents, batchEvents);
        pendingNoteOffs = {};
    }

    // The pedal's tick only for a block that injects it.
    const auto sustainTick = [this]
    { return (int) (blockStartTick + host.getTicksPerBeat() * 200.0 / (60000.0 / host.getTempo())); };
    const auto controller = (juce::uint8) (0xb0 | (status & 0x0f));
    if (takeFlag (injectSustainOnFlag))
    {
        const juce::uint8 bytes[] = {controller, 64, 127};
        futureEvents.addEvent (bytes, 3, sustainTick());
    }
    if (takeFlag (injectSustainOffFlag))
    {
        const juce::uint8 bytes[] = {controller, 64, 0};
        futureEvents.addEvent (bytes, 3, sustainTick());
    }

    switchPattern (arpPlayer, arpQuantize.load(), arpLatch.load());
    switchPattern (expressionPlayer, expressionQuantize.load(), expressionLatch.load());

    // Strummed notes wait in their own buffer until their block comes.
    scheduleChordPlayer (strumPlayer, strumEvents, strumQuantize.load(), channel);
    if (! hasNoEvents (strumEvents))
    {
        scratchEvents.clear();
        batchEvents.clear();
        forEachMidiEvent (strumEvents, [this] (const juce::uint8* data, int numBytes, int time)
                          { appendInOrder (isDue (time) ? batchEvents : scratchEvents, data, numBytes, time); });
        strumEvents.swapWith (scratchEvents);
        mergeInto (dueEvents, batchEvents);
    }

    scheduleChordPlayer (plainPlayer, futureEvents, false, channel);
    takePlaybackEvents();

    // The events that fall into this block move; the rest stay in order for later blocks. The
    // due note-offs go ahead of the patterns' windows: a latch's note-off on the quantize point
    // must not end a new pattern's note of the same key that starts on that point.
    const auto moveFutureEvents = [this] (bool noteOffsOnly)
    {
        if (hasNoEvents (futureEvents))
            return;

        const auto moves = [this, noteOffsOnly] (const juce::uint8* data, int numBytes, int time)
        {
            const bool noteOff =
                numBytes >= 3 && ((data[0] & 0xf0) == 0x80 || ((data[0] & 0xf0) == 0x90 && data[2] == 0));
            return (noteOff || ! noteOffsOnly) && isDue (time);
        };

        // The buffer is in time order, so what moves is most often its first events: then the two
        // halves leave in one copy each (or the whole buffer moves), not event by event. The walks
        // read the buffer in place, without the iterator's calls.
        const auto* start = futureEvents.data.begin();
        int movingBytes = 0;
        bool stays = false, split = true;
        forEachMidiEvent (futureEvents,
                          [&] (const juce::uint8* data, int numBytes, int time)
                          {
                              if (! split)
                                  return;
                              if (! moves (data, numBytes, time))
                                  stays = true;
                              else if (stays)
                                  split = false;
                              else
                                  movingBytes = (int) (data + numBytes - start);
                          });

        if (split)
        {
            if (movingBytes == 0)
                return;
            if (movingBytes == futureEvents.data.size())
            {
                mergeInto (dueEvents, futureEvents);
                futureEvents.clear();
                return;
            }
            batchEvents.clear();
            scratchEvents.clear();
            batchEvents.data.addArray (start, movingBytes);
            scratchEvents.data.addArray (start + movingBytes, futureEvents.data.size() - movingBytes);
            futureEvents.swapWith (scratchEvents);
            mergeInto (dueEvents, batchEvents);
            return;
        }

        // Both halves keep the buffer's order, so each is appended and the due half merged once.
        scratchEvents.clear();
        batchEvents.clear();
        forEachMidiEvent (
            futureEvents, [&] (const juce::uint8* data, int numBytes, int time)
            { appendInOrder (moves (data, numBytes, time) ? batchEvents : scratchEvents, data, numBytes, time); });
        futureEvents.swapWith (scratchEvents);
        mergeInto (dueEvents, batchEvents);
    };

    moveFutureEvents (true);
    movePatternWindows (arpPlayer);
    movePatternWindows (expressionPlayer);
    moveFutureEvents (false);
}

void Transformer::cancelFutureEvents (int channel, double tick)
{
    const juce::ScopedLock sl (lock);
    futureEvents.clear();

    auto& keys = host.getKeyState();
    const auto status = (juce::uint8) (0x80 | juce::jlimit (0, 15, channel - 1));
    for (int note = 0; note < noteCount; ++note)
    {
        if (keys.getSoundingCount (note) > 0)
        {
            const juce::uint8 bytes[] = {status, (juce::uint8) note, 0};
            appendInOrder (futureEvents, bytes, 3, (int) tick);
        }
    }
    keys.clearSoundingCounts();
}

namespace
{
    bool isNoteOffFor (const juce::MidiMessageMetadata& meta, int channel, int note) noexcept
    {
        if (meta.numBytes < 3 || meta.data[1] != note || (meta.data[0] & 0x0f) != channel - 1)
            return false;
        const auto kind = meta.data[0] & 0xf0;
        return kind == 0x80 || (kind == 0x90 && meta.data[2] == 0);
    }
} // namespace

void Transformer::scheduleViewNoteOff (int channel, int note, int tick, int dropBefore)
{
    channel = juce::jlimit (1, 16, channel);
    const juce::uint8 bytes[] = {(juce::uint8) (0x80 | (channel - 1)), (juce::uint8) juce::jlimit (0, 127, note), 0};
    const juce::ScopedLock sl (lock);
    futureEvents.addEvent (bytes, 3, tick);

    // Filtered in place: the buffer keeps the storage reserved for the audio thread.
    const juce::MidiBuffer all (futureEvents);
    futureEvents.clear();
    for (const auto meta : all)
        if (meta.samplePosition >= dropBefore)
            appendInOrder (futureEvents, meta.data, meta.numBytes, meta.samplePosition);
}

bool Transformer::removeViewNoteOff (int channel, int note, int tick)
{
    channel = juce::jlimit (1, 16, channel);
    const juce::ScopedLock sl (lock);
    const juce::MidiBuffer all (futureEvents);
    futureEvents.clear();
    bool removed = false;
    for (const auto meta : all)
    {
        if (! removed && meta.samplePosition == tick && isNoteOffFor (meta, channel, note))
        {
            removed = true;
            continue;
        }
        appendInOrder (futureEvents, meta.data, meta.numBytes, meta.samplePosition);
    }
    return removed;
}

std::vector<int> Transformer::getFutureNoteOffTicks (int channel, int note) const
{
    std::vector<int> ticks;
    const juce::ScopedLock sl (lock);
    for (const auto meta : futureEvents)
        if (isNoteOffFor (meta, channel, note))
            ticks.push_back (meta.samplePosition);
    return ticks;
}

void Transformer::releaseSustainForPanic()
{
    // A panic under a held pedal must still silence everything: the pedal lets go first.
    internalSustainDown = false;
    auto& keys = host.getKeyState();
    for (int note = 0; note < noteCount; ++note)
        if (isOnIn (keys.getKeyWord (note), HarvexKeyState::sustainLayer))
            keys.setKeyFromAudioThread (note, HarvexKeyState::sustainLayer, false);
}

void Transformer::sendPanic (const juce::MidiBuffer& prepared)
{
    releaseSustainForPanic();
    auto& keys = host.getKeyState();

    // The notes that sound on the output channel get a note-off of their own before the controllers,
    // for receivers that ignore those.
    if (&prepared == &allNotesOffAllChannels)
        for (int note = 0; note < noteCount; ++note)
            if (keys.getSoundingCount (note) > 0)
                panicNoteOffs[(size_t) (note / 64)] |= std::uint64_t (1) << (note % 64);

    // Every note-off of the panic leaves, however many note-ons a key had.
    keys.clearSoundingCounts();
    futureEvents.clear();
    panics[(size_t) numPanics++] = &prepared;
}

void Transformer::releaseSustain()
{
    log ("Transformer:: Dealing with Sustain Pedal OFF");
    auto& keys = host.getKeyState();
    const int feedLayer = currentParameters.isArpOn          ? HarvexKeyState::arpeggioLayer
                          : currentParameters.isExpressionOn ? HarvexKeyState::expressionReleaseLayer
                                                             : -1;
    for (int note = 0; note < noteCount; ++note)
    {
        if (isOnIn (keys.getKeyWord (note), HarvexKeyState::sustainLayer))
        {
            if (feedLayer >= 0)
                keys.setKeyFromAudioThread (note, feedLayer, false);
            addPendingNoteOff (note);
            keys.setKeyFromAudioThread (note, HarvexKeyState::sustainLayer, false);
        }
    }
}

void Transformer::releaseLatch (int latchLayer, int feedLayer)
{
    const juce::ScopedLock sl (lock);
    auto& keys = host.getKeyState();
    const bool messageThread = isMessageThread();
    bool latched = false;
    for (int note = 0; note < noteCount; ++note)
    {
        if (isOnIn (keys.getKeyWord (note), latchLayer))
        {
            keys.setKeyFromAudioThread (note, feedLayer, false);
            addPendingNoteOff (note);
            if (! messageThread)
                keys.setKeyFromAudioThread (note, latchLayer, false);
            latched = true;
        }
    }
    // An empty latch has nothing to clear. The audio thread has cleared the latched notes' bits
    // one by one, not all 128 of the layer; the message thread clears it and tells the listeners.
    if (latched && messageThread)
        keys.setAllKeys (latchLayer, false, true);
}

void Transformer::addPendingNoteOff (int note) noexcept
{
    if (juce::isPositiveAndBelow (note, noteCount))
        pendingNoteOffs[(size_t) note / 64] |= std::uint64_t{1} << (note % 64);
}

void Transformer::resetPlaying()
{
    const juce::ScopedLock sl (lock);
    cancelFutureEventsFlag = true;

    // The pedal lets go first, so that the reset's note-offs are not held back.
    internalSustainDown = false;

    // The held keys' kept items stop (or start) in this same pass.
    for (auto& entry : *heldItems)
        if (entry.held)
            queueHeldItem (entry);

    const auto addNotesOf = [this] (const EngineItem& item)
    {
        for (int i = 0; i < item.getNoteCount (true); ++i)
            addPendingNoteOff (item[i].pitch);
    };
    for (auto* player : {&plainPlayer, &strumPlayer})
        for (auto* item : {&player->noteOnItem, &player->noteOffItem})
            addNotesOf (*item);
    for (auto* player : {&arpPlayer, &expressionPlayer})
        for (auto* item : {&player->input, &player->expanded, &player->rendered, &player->chord})
            addNotesOf (*item);

    auto& keys = host.getKeyState();
    juce::uint32 resetMask = 0;
    for (auto layer : resetLayers)
        resetMask |= juce::uint32 (1) << layer;
    for (int note = 0; note < noteCount; ++note)
    {
        if (keys.getSoundingCount (note) > 0 || keys.getTriggerCount (note) > 0 ||
            (keys.getKeyWord (note) & resetMask) != 0)
            addPendingNoteOff (note);
    }

    clearPlayers();
    numPreviewSlots = 0;
    host.getMappingController().releaseHeldKeys (MappingController::lockHeld);
    numHeldTabSwitches = numHeldMelodySwitches = 0;
    keys.resetTransientLayersFromAudioThread();
    keys.clearSoundingCounts();
    keys.clearTriggerCounts();
    // The reset cleared the current and melody-variant switch layers as well.
    host.getMappingController().requestRefreshKeyLayers();
}

void Transformer::writeOutput (juce::MidiBuffer& output, int numSamples)
{
    // Most blocks have nothing to send.
    if (numPanics == 0 && hasNoEvents (dueEvents))
        return;

    auto& keys = host.getKeyState();
    auto& capture = host.getMidiCapture();
    const auto behaviour = sustainPedalBehaviour.load();

    // A panic leaves at the block's first sample, ahead of everything else. The prepared buffers
    // all sit at time 0, so their bytes are appended whole, in one copy: adding 128 events one by
    // one would search the buffer for each of them, and adding the array would copy byte by byte.
    for (int i = 0; i < numPanics; ++i)
    {
        if (panics[(size_t) i] == &allNotesOffAllChannels)
        {
            const auto status = (juce::uint8) outputChannelStatus (0x80);
            for (int note = 0; note < noteCount; ++note)
                if ((panicNoteOffs[(size_t) (note / 64)] >> (note % 64)) & 1)
                    appendAtZero (output, status, (juce::uint8) note, 0);
            panicNoteOffs = {};
        }

        const auto& bytes = panics[(size_t) i]->data;
        output.data.addArray (bytes.begin(), bytes.size());
    }
    numPanics = 0;

    forEachMidiEvent (
        dueEvents,
        [&] (const juce::uint8* data, int numBytes, int time)
        {
            const auto offset = juce::jlimit (0, numSamples - 1, sampleOffsetOf (time));
            const auto status = data[0];
            const auto type = status & 0xf0;

            if (isNoteMessage (status))
            {
                if (numBytes < 3 || data[1] >= noteCount)
                    return;

                // Every note that gets this far joins the take, whether the sustain holds it back or not.
                capture.add (time, data, numBytes);

                const int key = data[1];
                if (type == 0x90 && data[2] > 0)
                {
                    if (keys.getSoundingCount (key) > 0)
                    {
                        const juce::uint8 retrigger[] = {(juce::uint8) outputChannelStatus (0x80), data[1], 0};
                        appendInOrder (output, retrigger, 3, offset);
                    }
                    appendInOrder (output, data, numBytes, offset);
                    keys.incrementSoundingCount (key);
                }
                else if (internalSustainDown)
                {
                    if (! keys.isKeyOn (key, HarvexKeyState::sustainLayer))
                        keys.setKeyFromAudioThread (key, HarvexKeyState::sustainLayer, true);
                    else
                        keys.decrementSoundingCount (key);
                }
                else
                {
                    if (keys.getSoundingCount (key) <= 1)
                        appendInOrder (output, data, numBytes, offset);
                    keys.decrementSoundingCount (key);
                }
                return;
            }

            if (type == 0xb0 && numBytes >= 3 && data[1] == 123)
            {
                appendInOrder (output, data, numBytes, offset);
                keys.clearSoundingCounts();
                return;
            }

            if (type == 0xb0 && numBytes >= 3 && data[1] == 64)
            {
                if (data[2] >= 64)
                {
                    if (behaviour == 1)
                        internalSustainDown = true;
                    else if (behaviour == 2)
                        appendInOrder (output, data, numBytes, offset);
                }
                else if (behaviour == 1)
                {
                    internalSustainDown = false;
                    releaseSustain();
                }
                else if (behaviour == 2)
                {
                    appendInOrder (output, data, numBytes, offset);
                }
                return;
            }

            appendInOrder (output, data, numBytes, offset);
        });
}

} // namespace harvex
