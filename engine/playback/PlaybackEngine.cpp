/*
 * Plays either a list of chords or the progression's slots as MIDI events timed in ticks. play and
 * stop set the source, the position and some flags under the transformer's lock; advance then
 * moves the clock block by block, renders the next item when its start is reached and adds its
 * events to pending. takeDueEvents hands over those the clock has passed, so it belongs after
 * advance. syncWithHost starts and stops the builder with the host's transport. Cues for the views
 * go through a queue that post fills and deliverMessages empties.
 */
#include "engine/playback/PlaybackEngine.h"

#include "data/ExpressionLibrary.h"
#include "engine/transformer/MidiSequenceOps.h"
#include "engine/transforms/VoicingModel.h"
#include "progression/ProgressionModel.h"

#include <cmath>

namespace harvex
{

namespace
{
    // A tick-timed event is 9 bytes in a MidiBuffer.
    constexpr size_t bytesPerEvent = 12;
    // At 12 bytes an event, each working buffer reserves 4096 * 12 = 49152 bytes, so adding events
    // allocates only when a render outgrows that.
    constexpr int runBufferEvents = 4096;

    struct SourceName
    {
        PlaybackSource source;
        const char* name;
    };

    // Both lookups below read this table, so a source missing here can neither be found by name
    // nor give its name. PlaybackSource::none has no entry on purpose of the lookups: it is what a
    // failed search returns.
    constexpr SourceName sourceNames[] = {{PlaybackSource::browser, "browser"},
                                          {PlaybackSource::scaleExplorer, "scaleExplorer"},
                                          {PlaybackSource::builder, "builder"},
                                          {PlaybackSource::multi, "multi"},
                                          {PlaybackSource::scale, "scale"}};
} // namespace

// The comparison is exact, case included. An unknown name gives none, which is neither a list
// source nor the builder.
PlaybackSource playbackSourceFromName (const juce::String& name) noexcept
{
    for (const auto& entry : sourceNames)
        if (name == entry.name)
            return entry.source;

    return PlaybackSource::none;
}

juce::String getPlaybackSourceName (PlaybackSource source)
{
    for (const auto& entry : sourceNames)
        if (entry.source == source)
            return entry.name;

    return {};
}

//==============================================================================
/** The audio thread's storage: large items and buffers, reserved once. */
struct PlaybackEngine::Work
{
    // Runs in the engine's constructor, so the reserving is over before the first block is
    // rendered.
    Work()
    {
        for (auto* buffer : {&itemEvents, &runResult, &runFirst, &runSecond, &joinFirst, &joinSecond, &window,
                             &pendingScratch, &dueScratch, &mergeScratch})
            buffer->ensureSize ((size_t) runBufferEvents * bytesPerEvent);
        for (auto& buffer : runBuffers)
            buffer.ensureSize ((size_t) runBufferEvents * bytesPerEvent);
    }

    // source takes a copy of the item to play and prepared the rendered result. Every render
    // shares the two, so a prepared item has to be turned into events before the next one is
    // rendered.
    EngineItem source, prepared;
    Transformer::RenderScratch render;
    TransformerParameters renderParameters;
    ProgressionModel::GroupRun run;
    std::array<TransformerParameters, (size_t) ProgressionModel::slotsPerTab> runParameters;
    // One entry more than there are slots: starts[i] is where slot i of a run begins and starts[n]
    // is the end of the run, so each slot's part lies between two neighbours.
    std::array<double, (size_t) ProgressionModel::slotsPerTab + 1> starts{};
    std::array<juce::MidiBuffer, (size_t) ProgressionModel::slotsPerTab> runBuffers;
    juce::MidiBuffer itemEvents, runResult, runFirst, runSecond, joinFirst, joinSecond, window, pendingScratch;
    juce::MidiBuffer dueScratch, mergeScratch;
};

/** Hears the progression's changes, so that its slots' chords are resolved before they play. */
struct PlaybackEngine::ProgressionFollower : juce::ActionListener
{
    explicit ProgressionFollower (PlaybackEngine& engineToUse)
        : engine (engineToUse)
    {
        engine.host.getProgressionModel().addActionListener (this);
    }

    ~ProgressionFollower() override { engine.host.getProgressionModel().removeActionListener (this); }

    void actionListenerCallback (const juce::String& message) override
    {
        // Only these messages lead to new chords being published; a new kind of message that
        // changes a slot's chord has to be added here, or the chord is not resolved in advance.
        if (message == "General" || message == "RebuildTabs" || message == "InitFromXML")
            engine.publishProgressionChords();
    }

    PlaybackEngine& engine;
};

//==============================================================================
PlaybackEngine::PlaybackEngine (TransformerHost& hostToUse, Transformer& transformerToUse)
    : host (hostToUse)
    , transformer (transformerToUse)
    , work (std::make_unique<Work>())
    , progressionFollower (std::make_unique<ProgressionFollower> (*this))
{
    pending.ensureSize ((size_t) pendingEventCapacity * bytesPerEvent);
    // The audio thread asks every slot whether it is a rest; the rest's type is built once here.
    [[maybe_unused]] const auto& rest = getRestChord();
    // Listeners hear only of later changes, so the present state and the chords already in the
    // progression are read once by hand.
    auto& state = host.getState();
    state.addStateListener (this, state.triggerState);
    refreshFromState();
    publishProgressionChords();
}

PlaybackEngine::~PlaybackEngine()
{
    // The follower holds a reference to the engine, so it is unregistered first, before the rest
    // is taken down.
    progressionFollower.reset();
    stopTimer();
    auto& state = host.getState();
    state.removeStateListener (this, state.triggerState);
}

// Copies the settings into members that the playing code reads with load(), so the audio thread
// does not have to go to the state itself.
void PlaybackEngine::refreshFromState()
{
    const auto& t = host.getState().triggerState;
    externalPlayback = t.externalPlayback.get();
    scaleLockOn = t.scaleLock.get();
    scaleLockChordMuted = t.scaleLockChordMuted.get();
    scaleLockMode = t.scaleLockMode.get();
    outputChannel = t.outputMIDIChannel.get();
    playbackSpeedFactor = t.playbackSpeedFactor.get();
}

// Which property changed does not matter: all six are read again.
void PlaybackEngine::stateChanged (const juce::Identifier&, const juce::Identifier&)
{
    refreshFromState();
}

// List sources walk items with playbackItemIdx. The builder is left out because it walks the
// progression's slots with playingSlotIdx.
bool PlaybackEngine::isListSource (PlaybackSource s) noexcept
{
    return s == PlaybackSource::browser || s == PlaybackSource::scaleExplorer || s == PlaybackSource::multi ||
           s == PlaybackSource::scale;
}

//==============================================================================
void PlaybackEngine::post (Message message) noexcept
{
    // A full queue drops the message: the views only miss a repaint cue.
    const auto scope = messageFifo.write (1);
    // One message needs one place, which lies in the first block or, after wrapping round, in the
    // second; with both empty the queue is full.
    if (scope.blockSize1 > 0)
        messages[(size_t) scope.startIndex1] = message;
    else if (scope.blockSize2 > 0)
        messages[(size_t) scope.startIndex2] = message;
}

// The reading end of the queue. It acts on the messages in the order they were posted.
void PlaybackEngine::deliverMessages()
{
    const auto ready = messageFifo.getNumReady();
    if (ready == 0)
        return;

    // Has to hold at least as many messages as the queue can have ready, since all of them are
    // taken in one go.
    std::array<Message, 64> taken{};
    {
        // The inner scope gives the places back to the queue before any listener is called, so
        // that what a listener posts in turn finds room.
        const auto scope = messageFifo.read (ready);
        int n = 0;
        scope.forEach ([&] (int index) { taken[(size_t) n++] = messages[(size_t) index]; });
    }

    for (int i = 0; i < ready; ++i)
    {
        switch (taken[(size_t) i])
        {
            case Message::playbackStarted:
                sendActionMessage ("PlaybackStarted");
                break;
            case Message::playbackStopped:
                sendActionMessage ("PlaybackStopped");
                break;
            case Message::dawStateChanged:
                sendActionMessage ("DawStateChanged");
                break;
            case Message::internalPlaybackChanged:
                sendActionMessage ("InternalPlaybackChanged");
                break;
            case Message::selectedTabNum:
            {
                // selectTab has already stored the number; this passes it through the model's
                // setter. The newest value is read, so after two quick changes both messages set
                // the later tab.
                auto& model = host.getProgressionModel();
                model.setSelectedTabNum (model.selectedTabNum.load());
                break;
            }
            case Message::startKeepAlive:
                // The flag is checked again because the message may be out of date. When a rest is
                // followed by a chord before delivery, start and stop are both queued, the flag is
                // false, and the timer is not started.
                if (keepAliveWanted.load() && ! isTimerRunning())
                    startTimer (restKeepAliveMs);
                break;
            case Message::stopKeepAlive:
                // Likewise a stop is passed over when another rest has asked for the timer since.
                if (! keepAliveWanted.load())
                    stopTimer();
                break;
        }
    }
}

void PlaybackEngine::sendInternalPlaybackChanged()
{
    // The queue takes one writer at a time. The lock makes this thread take turns with the audio
    // thread, which posts while holding it.
    const juce::ScopedLock sl (transformer.getLock());
    post (Message::internalPlaybackChanged);
}

void PlaybackEngine::prepareForPreview()
{
    if (previewPreparation)
        previewPreparation();
}

// The number is stored at once, so that the next slot is already read from the new tab, while the
// views hear of it through the queue. Callers hold the transformer's lock, as post requires.
void PlaybackEngine::selectTab (int tab) noexcept
{
    host.getProgressionModel().selectedTabNum.exchange (tab);
    post (Message::selectedTabNum);
}

//==============================================================================
void PlaybackEngine::play (const juce::String& sourceName, ItemList newItems)
{
    play (playbackSourceFromName (sourceName), std::move (newItems));
}

// Null items are left out. The lock is handed on instead of taken here, so the keys are collected
// without making the audio thread wait; play and setItems therefore call this before they lock.
void PlaybackEngine::publishListChords (const ItemList& list)
{
    std::vector<VoicingChordTable::Key> keys;
    keys.reserve (list.size());
    for (const auto& item : list)
        if (item != nullptr)
            keys.push_back (VoicingChordTable::keyOf (*item));
    host.getVoicingModel().publishChords (VoicingChordSource::playList, keys, transformer.getLock());
}

void PlaybackEngine::publishProgressionChords()
{
    auto& model = host.getProgressionModel();
    std::vector<VoicingChordTable::Key> keys;

    // Every tab is gathered, not just the selected one, because playback can move to another tab
    // on the audio thread.
    for (int tab = 0; tab < ProgressionModel::maxTabs; ++tab)
        for (int index = 0; index < ProgressionModel::slotsPerTab; ++index)
            if (const auto slot = model.getSlot (index, tab))
                if (const auto chord = slot->getChord())
                    keys.push_back (VoicingChordTable::keyOf (*chord));

    host.getVoicingModel().publishChords (VoicingChordSource::progression, keys, transformer.getLock());
}

void PlaybackEngine::play (PlaybackSource newSource, ItemList newItems)
{
    // The empty origin list replaces the previous one, so no item is matched with a slot of an
    // earlier list.
    play (newSource, std::move (newItems), {});
}

void PlaybackEngine::play (PlaybackSource newSource, ItemList newItems, OriginList newOrigins)
{
    // The chords first: the audio thread that starts the list finds them resolved. The
    // progression's are published as it changes, since the transport starts it on the audio thread.
    if (isListSource (newSource))
        publishListChords (newItems);

    {
        // Source, list and index change under one lock, so advance never meets a new index with an
        // old list. The clock is not touched: while it runs, the new list waits for nextStartTick
        // unless restartPending is set.
        const juce::ScopedLock sl (transformer.getLock());
        playing = true;
        source.exchange ((int) newSource);

        if (isListSource (newSource))
        {
            // The old list leaves with newItems, outside the lock.
            items.swap (newItems);
            origins.swap (newOrigins);
            playbackItemIdx = 0;
            playbackSource.exchange ((int) newSource);
        }
        else if (newSource == PlaybackSource::builder)
        {
            auto& model = host.getProgressionModel();
            model.playingSlotIdx.exchange (0);
            // A negative number means that there is no such tab, and the selected one stays.
            if (const auto first = model.getFirstMultiTab(); first >= 0)
                selectTab (first);
        }

        post (Message::playbackStarted);
    }
}

// noCut lets the events already pending play out for their last block; otherwise advance cuts them
// at the present tick. The lock is taken again when advance or syncWithHost calls this, which
// works because juce::CriticalSection is re-entrant.
void PlaybackEngine::stop (PlaybackStopRequest request, bool noCut)
{
    const juce::ScopedLock sl (transformer.getLock());
    const auto current = getSource();

    // A request stops only the sources it names, except that multi gives way to any request, and
    // browserAndScaleExplorer covers whatever is not the builder.
    const bool applies =
        request == PlaybackStopRequest::all ||
        (request == PlaybackStopRequest::browserAndScaleExplorer && current != PlaybackSource::builder) ||
        (request == PlaybackStopRequest::scaleExplorer && current == PlaybackSource::scaleExplorer) ||
        (request == PlaybackStopRequest::browser && current == PlaybackSource::browser) ||
        (request == PlaybackStopRequest::builder && current == PlaybackSource::builder) ||
        current == PlaybackSource::multi;

    if (applies)
    {
        playing = false;
        // Grants the clock one more block in advance before pending is cleared, so that events at
        // the cut itself still become due.
        windDown = true;

        if (isListSource (current))
        {
            if (playbackItemIdx.load() >= 0)
            {
                // A cut already asked for stays, even if a later stop comes with noCut. Setting
                // the index to -1 keeps a repeated stop from asking for a second one.
                cutPending = cutPending || ! noCut;
                playbackItemIdx = -1;
            }

            playbackChordItem.store (nullptr);
        }
        else if (current == PlaybackSource::builder)
        {
            auto& model = host.getProgressionModel();
            if (model.playingSlotIdx.load() >= 0)
            {
                cutPending = cutPending || ! noCut;
                model.playingSlotIdx.exchange (-1);
            }
        }
    }

    // Posted whether or not the request applied, so a listener should look at the playing state
    // rather than rely on the message alone.
    post (Message::playbackStopped);
}

//==============================================================================
juce::AudioPlayHead::PositionInfo
PlaybackEngine::checkHostPosition (const juce::AudioPlayHead::PositionInfo& raw) noexcept
{
    // Beyond this many quarter notes (years of music at any tempo) a position is no position.
    constexpr double furthestPpq = 1.0e9;
    constexpr int largestSignaturePart = 256;
    const auto within = [] (double v, double low, double high) { return std::isfinite (v) && v >= low && v <= high; };

    // Starts empty and receives only the values that pass. A rejected value is simply absent, as
    // if the host had not reported it, and fields not copied here, such as the loop points, do not
    // get through.
    juce::AudioPlayHead::PositionInfo checked;
    checked.setIsPlaying (raw.getIsPlaying());
    checked.setIsRecording (raw.getIsRecording());

    // Both ends are excluded: 319.9 passes, 320 does not, and syncWithHost then leaves the tempo
    // as it was.
    if (const auto bpm = raw.getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0 && *bpm < 320.0)
        checked.setBpm (*bpm);

    if (const auto signature = raw.getTimeSignature();
        signature.hasValue() && signature->numerator > 0 && signature->numerator <= largestSignaturePart &&
        signature->denominator > 0 && signature->denominator <= largestSignaturePart)
        checked.setTimeSignature (*signature);

    // The limit also keeps the conversion to int in syncWithHost in range, since 1.0e9 is below
    // 2147483647. Negative positions, as in a count-in, are kept.
    if (const auto ppq = raw.getPpqPosition(); ppq.hasValue() && within (*ppq, -furthestPpq, furthestPpq))
        checked.setPpqPosition (*ppq);

    if (const auto bar = raw.getPpqPositionOfLastBarStart(); bar.hasValue() && within (*bar, -furthestPpq, furthestPpq))
        checked.setPpqPositionOfLastBarStart (*bar);

    if (const auto samples = raw.getTimeInSamples(); samples.hasValue())
        checked.setTimeInSamples (*samples);

    if (const auto seconds = raw.getTimeInSeconds(); seconds.hasValue() && std::isfinite (*seconds))
        checked.setTimeInSeconds (*seconds);

    return checked;
}

void PlaybackEngine::syncWithHost (juce::AudioPlayHead* playHead) noexcept
{
    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    // Whatever the host reports is checked before it is converted or stored: a NaN or a huge
    // position would make the beat arithmetic below undefined.
    const auto checked = checkHostPosition (*position);

    if (const auto bpm = checked.getBpm(); bpm.hasValue())
        host.setTempo (*bpm);

    if (const auto signature = checked.getTimeSignature(); signature.hasValue())
        host.setTimeSignature (signature->numerator, signature->denominator);

    const bool hostIsPlaying = checked.getIsPlaying();
    host.setHostPlaying (hostIsPlaying);

    // Its messages join the queue that play and stop fill from the message thread, so it holds
    // the same lock as they do; while they hold it, following the transport waits a block rather
    // than the audio thread for them.
    const juce::ScopedTryLock sl (transformer.getLock());
    // The position is not stored either when the lock is missed; the next block tries again with a
    // fresh one.
    if (! sl.isLocked())
        return;
    hostPosition = checked;
    // A host that reports no position at all counts as being at 0, so the wait for a beat below
    // ends at once.
    const auto ppq = checked.getPpqPosition().orFallback (0.0);

    // A position that cannot be used leaves the transport where it was until a usable one comes.
    if (hostIsPlaying && position->getPpqPosition().hasValue() && ! checked.getPpqPosition().hasValue())
        return;

    // Playback starts on a whole beat: at 3.25 startBeat is 4 and the start waits, while at
    // exactly 4.0 it comes in this same call. A negative position waits for 0.
    if (hostIsPlaying && ! waitingForBeat && ! dawPlaying)
    {
        waitingForBeat = true;
        startPpq = ppq;
        startBeat = ppq > 0.0 ? (int) std::ceil (ppq) : 0;
    }

    if (! hostIsPlaying)
    {
        // Only a transport that had reached its beat is stopped here, so playback started by hand
        // while the host stands still goes on.
        if (dawPlaying)
        {
            dawPlaying = false;
            waitingForBeat = false;
            post (Message::dawStateChanged);
            stop (PlaybackStopRequest::all, false);
        }
        return;
    }

    const auto& model = host.getProgressionModel();

    // A position below startPpq means that the host jumped back while waiting; the start then
    // comes at once instead of waiting for a beat that may be far off.
    if (waitingForBeat && (ppq >= startBeat || ppq < startPpq))
    {
        waitingForBeat = false;
        dawPlaying = true;
        post (Message::dawStateChanged);

        if (externalPlayback.load())
        {
            // A list still playing is cut, and the clock is asked to restart; otherwise the
            // progression's first slot would wait until the list item's time was over.
            if (playbackItemIdx.load() >= 0)
            {
                stop (PlaybackStopRequest::browserAndScaleExplorer, false);
                restartPending = true;
            }
            play (PlaybackSource::builder, {});
            // Set here so that the test for a jump back below does not compare with a position
            // from an earlier run.
            lastPpq = ppq;
        }
    }

    if (externalPlayback.load() && dawPlaying)
    {
        // With a loop of four bars of 4/4, lastPpq may be 15.9 and ppq 0.0, which restarts the
        // progression. A jump forward is only noted in lastPpq, and the slots go on in their
        // order.
        if (ppq < lastPpq)
        {
            // The host jumped back, as at the end of its loop: the progression starts over.
            stop (PlaybackStopRequest::all, false);
            restartPending = true;
            play (PlaybackSource::builder, {});
            if (const auto first = model.getFirstMultiTab(); first >= 0)
                selectTab (first);
        }
        lastPpq = ppq;
    }
}

//==============================================================================
float PlaybackEngine::getSpeedTicks() const noexcept
{
    // The factor is held between 0.5 and 16: with 960 ticks to a beat, 4 gives 3840 ticks, and 0.1
    // counts as 0.5 and gives 480.
    return (float) host.getTicksPerBeat() * juce::jlimit (0.5f, 16.0f, playbackSpeedFactor.load());
}

// Moves the clock by one block and schedules at most one item. elapsedTicks and nextStartTick
// count from originTick, the transformer's tick at which playback began; carryTicks is the part of
// a block that ran past nextStartTick. Cut and restart come first, since both need the clock as
// the last block left it.
void PlaybackEngine::advance (double ticks) noexcept
{
    const juce::ScopedLock sl (transformer.getLock());

    if (cutPending)
    {
        cutPending = false;
        if (hasOrigin && elapsedTicks >= 0.0)
        {
            cutAtShifted (pending, (int) (elapsedTicks + originTick), 0, work->pendingScratch);
            pending.swapWith (work->pendingScratch);
        }
    }

    // Apart from the cut, so that a restart asked for without anything to cut is not left over.
    if (restartPending && hasOrigin)
    {
        // The carried ticks are still to be counted, so the origin moves back by them. With a
        // block starting at 5000, a carry of 40 and 100 ticks to go, the origin is 4960 and the
        // clock then reaches 140, which is tick 5100, the block's end.
        restartPending = false;
        originTick = transformer.getBlockStartTick() - carryTicks;
        elapsedTicks = 0.0;
        nextStartTick = 0.0;
    }

    if (! playing.load())
    {
        // The first call after a stop only moves the clock, so that the last events become due.
        // The next one clears pending and forgets the origin, so a later play begins from a new
        // one.
        if (windDown)
        {
            windDown = false;
            if (elapsedTicks >= 0.0)
                elapsedTicks += ticks;
        }
        else
        {
            pending.clear();
            elapsedTicks = originTick = -1.0;
            hasOrigin = false;
            restartPending = false;
            if (keepAliveWanted.exchange (false))
                post (Message::stopKeepAlive);
        }
        return;
    }

    if (! hasOrigin)
    {
        hasOrigin = true;
        originTick = transformer.getBlockStartTick();
        nextStartTick = carryTicks = elapsedTicks = 0.0;
        restartPending = false;
    }

    // The clock is held at nextStartTick until the next item is scheduled, so that no event at or
    // after that tick is taken too early. With nextStartTick 960, elapsedTicks 900 and 100 ticks,
    // it stops at 960 and carries 40.
    if (carryTicks + elapsedTicks <= nextStartTick)
    {
        const auto e = elapsedTicks + ticks;
        if (e <= nextStartTick)
        {
            elapsedTicks = e;
            carryTicks = 0.0;
        }
        else
        {
            carryTicks = e - nextStartTick;
            elapsedTicks = nextStartTick;
        }
        return;
    }

    // The call after the hold makes up for it: 40 + 100 + 960 = 1100. The item is still placed at
    // 960, since its events are timed from nextStartTick.
    elapsedTicks = carryTicks + ticks + elapsedTicks;
    carryTicks = 0.0;

    const auto channel = outputChannel.load();
    const auto current = getSource();

    if (isListSource (current))
    {
        // The end is noticed only when a further item would start, so the last one gets its full
        // length. The cast to int matters for an empty list: the size less one becomes -1, and
        // index 0 is already past it. A null item ends the list too.
        if (playbackItemIdx.load() > (int) items.size() - 1 || ! playNextListItem (channel))
        {
            stop (PlaybackStopRequest::all, true);
            return;
        }
        ++playbackItemIdx;
    }
    else if (current == PlaybackSource::builder)
    {
        auto& model = host.getProgressionModel();
        const auto last = model.getLastFilledSlotIdx();

        // The index has passed the last filled slot. A single tab starts over only when looping is
        // on; with several tabs the model names the next one, and -1 ends the playback.
        if (last < model.playingSlotIdx.load())
        {
            if (! model.isMultiTabMode())
            {
                if (! model.isLooping.load())
                {
                    stop (PlaybackStopRequest::all, true);
                    return;
                }
                model.playingSlotIdx.exchange (0);
            }
            else
            {
                const auto next = model.getNextMultiTab();
                if (next == -1)
                {
                    stop (PlaybackStopRequest::all, true);
                    return;
                }
                model.playingSlotIdx.exchange (0);
                selectTab (next);
            }
        }

        scheduleBuilderSlot (channel);
    }

    // Comes after the scheduling, which still needs the old value as the item's start. An item of
    // 480 ticks repeated twice moves it by 960.
    nextStartTick += (double) currentParams.repeat * (double) currentParams.lengthInTicks;
    // Adds a gap of 50 ms after each scale step. At 120 bpm and 960 ticks to a beat, a beat is 500
    // ms, so the step's 350 ms are 672 ticks and the gap 96.
    if (current == PlaybackSource::scale)
        nextStartTick += host.getTicksPerBeat() * 50.0 / (60000.0 / host.getTempo());
}

bool PlaybackEngine::playNextListItem (int channel) noexcept
{
    const auto idx = playbackItemIdx.load();
    if (idx < 0 || idx > (int) items.size() - 1)
        return false;

    const auto& item = items[(size_t) idx];
    if (item == nullptr)
        return false;

    // Three sources of parameters: fixed ones for a scale step, the slot's own for an item that
    // came from the progression, and otherwise the unmapped ones with the playback speed as
    // length.
    if (getSource() == PlaybackSource::scale)
    {
        currentParams = TransformerParameters{};
        currentParams.lengthInTicks = (float) (host.getTicksPerBeat() * 350.0 / (60000.0 / host.getTempo()));
        currentParams.repeat = 1;
    }
    else if (auto slot = getOriginSlot (idx))
    {
        currentParams = slotParameters (slot);
    }
    else
    {
        currentParams = transformer.getUnmappedParameters();
        currentParams.lengthInTicks = getSpeedTicks();
        currentParams.repeat = 1;
    }

    work->source.assignFrom (*item);
    // Rendering gets a copy because it takes the parameters by a changeable reference, while
    // advance still needs currentParams for the length and repeat.
    work->renderParameters = currentParams;
    prepareItem (work->source, work->renderParameters, work->prepared);
    addItemToPending (work->prepared, channel);
    return true;
}

std::shared_ptr<PSlot> PlaybackEngine::getOriginSlot (int idx) const noexcept
{
    if (getSource() != PlaybackSource::multi || idx < 0 || idx >= (int) origins.size())
        return nullptr;

    const auto& origin = origins[(size_t) idx];
    auto& model = host.getProgressionModel();

    // Location 4 means the selected tab, and 5 to 11 mean tabs 0 to 6, so 7 is tab 2. Anything
    // else has no slot, and the item plays with the unmapped parameters.
    if (origin.location == 4)
        return model.getSlot (origin.index, model.selectedTabNum.load());

    if (origin.location >= 5 && origin.location <= 11)
        return model.getSlot (origin.index, origin.location - 5);

    return nullptr;
}

// The length test is written as a negation so that a NaN is replaced as well as zero and negative
// lengths.
TransformerParameters PlaybackEngine::slotParameters (const std::shared_ptr<PSlot>& slot) const noexcept
{
    auto p = transformer.getParametersForSlot (slot);

    // A slot read from an old document may carry no timing; it plays with a new slot's, so that
    // the playback always moves on.
    if (! (p.lengthInTicks > 0.0f))
        p.lengthInTicks = getSpeedTicks();
    if (p.repeat < 1)
        p.repeat = 1;

    return p;
}

// Skips empty slots, moving playingSlotIdx along so that it always matches the slot handed back.
// Running out of slots stops the playback with a cut and returns false.
bool PlaybackEngine::findPlayableSlot (std::shared_ptr<PSlot>& slot) noexcept
{
    auto& model = host.getProgressionModel();

    for (;;)
    {
        if (slot == nullptr)
        {
            stop (PlaybackStopRequest::all, false);
            return false;
        }

        if (! slot->isEmpty())
        {
            if (playing.load())
            {
                if (slot->isRest())
                {
                    // exchange returns the earlier value, so a row of rests posts a single start,
                    // and the first chord after it a single stop.
                    if (! keepAliveWanted.exchange (true))
                        post (Message::startKeepAlive);
                }
                else if (keepAliveWanted.exchange (false))
                {
                    post (Message::stopKeepAlive);
                }
            }
            return true;
        }

        // fetch_add returns the value before the addition, hence the + 1 to get the slot now
        // pointed at.
        const auto next = model.playingSlotIdx.fetch_add (1) + 1;
        slot = model.getSlot (next, model.selectedTabNum.load());
    }
}

void PlaybackEngine::scheduleBuilderSlot (int channel) noexcept
{
    auto& model = host.getProgressionModel();
    auto slot = model.getSlot (model.playingSlotIdx.load(), model.selectedTabNum.load());

    if (! findPlayableSlot (slot))
        return;

    currentParams = slotParameters (slot);
    const auto chord = slot->getChord();

    // Without a pattern, or with behaviour 3, each slot is rendered by itself. Otherwise the
    // pattern runs over the whole group.
    if ((! currentParams.isExpressionOn && ! currentParams.isArpOn) || currentParams.groupPlaybackBehaviour == 3)
    {
        if (chord != nullptr)
        {
            work->source.assignFrom (*chord);
            work->renderParameters = currentParams;
            prepareItem (work->source, work->renderParameters, work->prepared);
            addItemToPending (work->prepared, channel);
        }
    }
    else
    {
        // The group is rendered once, at its first slot, and all its events go into pending
        // together. The later slots only take up their time, as advance still moves on by each
        // slot's own length.
        if (model.isGroupRunStart (slot))
        {
            renderGroupRun (slot, channel, currentParams.groupPlaybackBehaviour, work->runResult);
            // The run's events count from its own start at 0; this moves them to the transformer's
            // ticks.
            const auto offset = (int) (nextStartTick + originTick);
            for (const auto meta : work->runResult)
                if (meta.samplePosition >= 0)
                    pending.addEvent (meta.data, meta.numBytes, meta.samplePosition + offset);
        }

        // A phrase or melody over the group still lets each slot's chord sound under it.
        if (currentParams.isExpressionOn &&
            (currentParams.expressionPhrasePlayStyle == 1 || currentParams.expressionPhrasePlayStyle == 2) &&
            chord != nullptr)
        {
            const auto set = getExpressionSetByUuid (currentParams.expressionSetUuid);
            if (set != nullptr && (set->folder == "Phrases" || set->folder == "Melody"))
            {
                work->source.assignFrom (*chord);
                work->renderParameters = currentParams;
                // Switched off in the copy only, so the chord sounds without the phrase that the
                // run has already added.
                work->renderParameters.isExpressionOn = false;
                prepareItem (work->source, work->renderParameters, work->prepared);
                addItemToPending (work->prepared, channel);
            }
        }
    }

    // Moved on only after scheduling, so that advance compares the following slot with the last
    // filled one.
    model.playingSlotIdx.fetch_add (1);
}

// An empty item is passed on unrendered. The result may come back without notes when the scale
// lock mutes chords.
void PlaybackEngine::prepareItem (const EngineItem& item, TransformerParameters& parameters,
                                  EngineItem& result) noexcept
{
    if (! item.isEmpty())
        transformer.renderItem (item, parameters, result, work->render);
    else
        result = item;

    if (! parameters.scaleLock)
        return;

    // Has to come before the notes are cleared: the host receives the full chord even when it is
    // muted here.
    host.postLastPlayableItem (result);
    if (scaleLockOn.load() && (scaleLockMode.load() == 3 || scaleLockMode.load() == 4) && scaleLockChordMuted.load())
        result.clearNotes();
}

void PlaybackEngine::addItemToPending (const EngineItem& item, int channel) noexcept
{
    auto& events = work->itemEvents;
    events.clear();
    item.toMidiMessageSequence (events, channel, 1.0f, nextStartTick + originTick);

    // Nothing before the sequence's time 0. The clock starts a little below tick 0, so the
    // origin itself may be negative.
    const auto first = (int) std::floor (originTick);
    // floor and not a cast: for an origin of -0.4 it gives -1, whereas a cast would give 0 and
    // drop an event at -1.
    for (const auto meta : events)
        if (meta.samplePosition >= first)
            pending.addEvent (meta.data, meta.numBytes, meta.samplePosition);
}

// Leaves the run's events in result, timed from 0 at the run's start. Behaviour 2 cuts the slots'
// renders side by side and behaviour 1 ties them together; with another value, or an empty run,
// result stays empty.
void PlaybackEngine::renderGroupRun (const std::shared_ptr<PSlot>& slot, int channel, int behaviour,
                                     juce::MidiBuffer& result) noexcept
{
    result.clear();
    auto& w = *work;
    host.getProgressionModel().getGroupRun (slot, w.run);
    const auto n = (int) w.run.size();
    if (n == 0)
        return;

    // Slots of 2 * 480 and 1 * 960 ticks give the starts 0, 960 and 1920. The whole length must be
    // known before any slot is rendered, hence two loops.
    w.starts[0] = 0.0;
    for (int i = 0; i < n; ++i)
    {
        auto& p = w.runParameters[(size_t) i];
        p = slotParameters (w.run[(size_t) i]);
        w.starts[(size_t) i + 1] = w.starts[(size_t) i] + (double) p.repeat * (double) p.lengthInTicks;
    }
    const auto total = w.starts[(size_t) n];

    // Every slot is rendered as if it lasted the whole run, so that the pattern runs on across the
    // chords instead of starting again at each of them; each keeps only its own part.
    for (int i = 0; i < n; ++i)
    {
        auto& p = w.runParameters[(size_t) i];
        // Changes only the run's copy; the slots keep their own lengths, and starts was filled
        // from them beforehand.
        p.lengthInTicks = (float) total;
        p.repeat = 1;
        if (p.isExpressionOn)
        {
            if (p.expressionPhrasePlayStyle == 1)
                p.expressionPhrasePlayStyle = 4;
            else if (p.expressionPhrasePlayStyle == 2)
                p.expressionPhrasePlayStyle = 3;
        }

        auto& buffer = w.runBuffers[(size_t) i];
        buffer.clear();
        if (const auto chord = w.run[(size_t) i]->getChord())
        {
            w.source.assignFrom (*chord);
            prepareItem (w.source, p, w.prepared);
            w.prepared.toMidiMessageSequence (buffer, channel, 1.0f, 0.0);
        }
    }

    if (behaviour == 2)
    {
        for (int i = 0; i < n; ++i)
        {
            sliceWindow (w.runBuffers[(size_t) i], w.starts[(size_t) i], w.starts[(size_t) i + 1], true, true,
                         w.window);
            for (const auto meta : w.window)
                if (meta.samplePosition >= 0)
                    result.addEvent (meta.data, meta.numBytes, meta.samplePosition);
        }
    }
    else if (behaviour == 1)
    {
        // Two buffers take turns: joinTied reads the run so far from one and writes the longer run
        // to the other, then the pointers swap. With a single slot the loop does not run, and its
        // render is the result.
        auto* joined = &w.runFirst;
        auto* next = &w.runSecond;
        joined->clear();
        joined->addEvents (w.runBuffers[0], 0, -1, 0);

        for (int i = 1; i < n; ++i)
        {
            joinTied (*joined, w.runBuffers[(size_t) i], (float) w.starts[(size_t) i], *next, w.joinFirst,
                      w.joinSecond);
            std::swap (joined, next);
        }

        result.addEvents (*joined, 0, -1, 0);
    }
}

//==============================================================================
void PlaybackEngine::setItems (ItemList newItems)
{
    // Published before the lock is taken, as in play. The index stays where it is, so playback
    // goes on at the same place in the new list, or ends if that list is shorter. The old list is
    // released with newItems, after the lock.
    publishListChords (newItems);
    const juce::ScopedLock sl (transformer.getLock());
    items.swap (newItems);
}

void PlaybackEngine::removePendingBefore (int tick) noexcept
{
    // The event at tick itself stays. A negative tick gives an empty range and removes nothing.
    pending.clear (0, juce::jmax (0, tick));
}

// Adds the due events to out, still timed in the transformer's ticks. It takes no lock itself, and
// timerCallback writes to pending under the transformer's, so the caller has to hold that one.
void PlaybackEngine::takeDueEvents (juce::MidiBuffer& out) noexcept
{
    if (! hasOrigin || elapsedTicks < 0.0 || pending.isEmpty())
        return;

    // The limit is exclusive: with an origin of 5000 and 140 ticks elapsed, an event at 5139 is
    // due and one at 5140 waits for the next block.
    const auto limit = (int) (elapsedTicks + originTick);
    auto& rest = work->pendingScratch;
    rest.clear();

    // The pending events are in order: the due ones are appended as one batch and merged once,
    // the rest appended as they stand.
    auto& due = work->dueScratch;
    due.clear();
    for (const auto meta : pending)
        appendInOrder (meta.samplePosition < limit ? due : rest, meta.data, meta.numBytes, meta.samplePosition);

    // Swaps the storage instead of copying; what is left in the scratch buffer is cleared before
    // its next use.
    pending.swapWith (rest);
    if (! due.isEmpty())
    {
        // Merged here and copied back, so that the caller's buffer keeps its own storage.
        auto& merged = work->mergeScratch;
        mergeInOrder (out, due, merged);
        out.clear();
        out.data.addArray (merged.data.begin(), merged.data.size());
        merged.clear();
    }
}

void PlaybackEngine::timerCallback()
{
    const juce::ScopedLock sl (transformer.getLock());

    // An empty text event keeps the track alive through a rest.
    if (hasOrigin && elapsedTicks >= 0.0)
    {
        // Placed at the present tick, which is the exclusive limit of takeDueEvents, so it goes
        // out once the clock has moved on.
        const juce::uint8 bytes[] = {0xff, 0x01, 0x00};
        pending.addEvent (bytes, 3, (int) (originTick + elapsedTicks));
    }

    // The timer also ends itself, so that it does not run on when the stop message was lost in a
    // full queue.
    if (! playing.load())
    {
        keepAliveWanted = false;
        stopTimer();
    }
}

} // namespace harvex
