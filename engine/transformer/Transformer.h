#pragma once

#include "core/state/HarvexState.h"
#include "engine/mapping/MappingController.h"
#include "engine/mapping/ScaleLockModel.h"
#include "engine/transformer/EngineItem.h"
#include "engine/transformer/EngineMessageQueue.h"
#include "engine/transformer/SnapshotExchange.h"
#include "engine/transformer/TransformerHost.h"
#include "engine/transformer/TransformerParameters.h"
#include "engine/transforms/ArpeggioTransform.h"
#include "engine/transforms/ExpressionTransform.h"
#include "engine/transforms/ExtraOctavesTransform.h"
#include "engine/transforms/HumanizeTransform.h"
#include "engine/transforms/MappingTransform.h"
#include "engine/transforms/ScaleLockTransform.h"
#include "engine/transforms/StrummingTransform.h"
#include "engine/transforms/VoicingTransform.h"
#include "progression/PSlot.h"
#include "progression/ProgressionModel.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace harvex
{

/**
    The instance's real-time MIDI engine: every audio block it turns the host's MIDI and the notes
    the views inject into the plug-in's MIDI output, on a clock of ticks (960 to a beat), and
    converts the due events into sample offsets with the note-count, retrigger and sustain rules.

    Threads: processBlock runs on the audio thread and holds the lock for its whole pass; message
    thread code takes the same (re-entrant) lock when it touches the engine's queues. The audio
    thread never reads the state tree: the state listeners, on the message thread, publish the
    parameters as a snapshot and mirror the few settings the pass needs into atomics. Other threads
    ask for work only through the request flags.
*/
class Transformer : public HarvexState::StateListener,
                    public juce::ChangeListener,
                    public HeldChordPlayer,
                    public LockedKeyHolder
{
public:
    explicit Transformer (TransformerHost& host);
    ~Transformer() override;

    //==============================================================================
    /** The audio pass: reads the host's MIDI and replaces it in place with the output. */
    void processBlock (juce::MidiBuffer& midiMessages, int numSamples);

    /** Stops everything that plays; the note-offs leave in the next pass. Holds the lock. */
    void resetPlaying();

    /** Drops the future events and schedules a note-off at the tick for every sounding note. */
    void cancelFutureEvents (int channel, double tick);

    void setSampleRate (double newSampleRate);
    void resetLoopPositions();

    //==============================================================================
    TransformerParameters readParametersFromState() const override;
    /** Rebuilds the parameters from the state and hands them to the audio thread. Message thread. */
    void refreshParameters();
    TransformerParameters getPreviewParameters() const;
    TransformerParameters getParametersForSlot (std::shared_ptr<PSlot> slot) const;

    //==============================================================================
    /** The storage one thread's chain runs in; the audio thread's is getChainScratch. */
    struct ChainScratch
    {
        EngineItem first, second;
        VoicingTransform::Scratch voicing;
    };

    /** The chain of transforms on a copy of the item: scale lock, voicing, one timing transform
        (strum, else arpeggio over the extra octaves, else expression) and humanize, as the
        parameters ask. Writes into result, which must not be item. */
    void runTransformChain (const EngineItem& item, const TransformerParameters& parameters, EngineItem& result,
                            ChainScratch& scratch) const noexcept;

    /** The natural length of the item's rendering in ticks: the arpeggio pattern (over the extra
        octaves), else the phrase, else the strum's common note end, else one beat. */
    float getPatternLength (const EngineItem& item, const TransformerParameters& parameters) const noexcept;

    /** Whether the chain voices under these parameters' expression set: not for "Bass" or "Melody". */
    static bool expressionAllowsVoicing (const TransformerParameters& parameters);

    /** The audio thread's chain storage. */
    ChainScratch& getChainScratch() noexcept { return *chainScratch; }

    const MappingTransform& getMappingTransform() const noexcept { return mappingTransform; }
    const ScaleLockTransform& getScaleLockTransform() const noexcept { return scaleLockTransform; }
    const VoicingTransform& getVoicingTransform() const noexcept { return voicingTransform; }
    const StrummingTransform& getStrummingTransform() const noexcept { return strummingTransform; }
    const ExtraOctavesTransform& getExtraOctavesTransform() const noexcept { return extraOctavesTransform; }
    const ArpeggioTransform& getArpeggioTransform() const noexcept { return arpeggioTransform; }
    const ExpressionTransform& getExpressionTransform() const noexcept { return expressionTransform; }
    HumanizeTransform& getHumanizeTransform() noexcept { return humanizeTransform; }

    //==============================================================================
    // Previews and renders for the views.

    /** The storage one thread's render runs in. */
    struct RenderScratch
    {
        ChainScratch chain;
        EngineItem copy;
        TransformerParameters parameters;
    };

    /** Queue a chord preview of a view's item (source and index as the mapping numbers them, the
        slot's pattern as tab) for the next pass; a stop for a preview that is not playing does
        nothing. Message thread. */
    void startPreview (const PlayableItem& item, int source, int index, int tab);
    void stopPreview (const PlayableItem& item, int source, int index, int tab);
    bool isPreviewPlaying (int source, int index) const;
    /** Start and stop entries waiting for the next pass. */
    int getQueuedPreviewCount() const;

    /** Renders the item and schedules all its notes (or only their note-offs, at once) from the
        next block on. Message thread. */
    void schedulePreviewNotes (const PlayableItem& item, TransformerParameters parameters);
    void schedulePreviewNoteOffs (const PlayableItem& item, TransformerParameters parameters);
    /** Adds the tick-timed events from the next block on, and empties the buffer. Only channel
        messages are scheduled; a batch that does not fit the hand-over is dropped whole. */
    void scheduleMidi (juce::MidiBuffer& buffer);

    /** A note-off of the on-screen views at an absolute tick, straight into the output schedule;
        events before dropBefore are pruned at the same time. Message thread; takes the lock. */
    void scheduleViewNoteOff (int channel, int note, int tick, int dropBefore);
    /** Takes back the one note-off scheduleViewNoteOff put at that tick and channel; another
        source's note-off of the same pitch stays, so its note cannot hang. Takes the lock. */
    bool removeViewNoteOff (int channel, int note, int tick);
    /** The note-offs (either form) of the pitch on the channel (1..16) waiting in the schedule. Takes the lock. */
    std::vector<int> getFutureNoteOffTicks (int channel, int note) const;

    /** The chain on a copy, without scale lock when it is to lock single notes only. */
    void applyTransformsToItem (const EngineItem& item, const TransformerParameters& parameters, EngineItem& result,
                                ChainScratch& scratch) const noexcept;
    /** The item through the chain, fitted to its length and repeated; a length of -1 is chosen
        and written back into the parameters. Touches no member state: any thread, each with its
        own scratch. result must not be item. */
    void renderItem (const EngineItem& item, TransformerParameters& parameters, EngineItem& result,
                     RenderScratch& scratch) const noexcept;
    PlayableItem renderItem (const PlayableItem& item, TransformerParameters& parameters) const;
    /** The length renderItem gives an item whose parameters fix none. */
    float chooseRenderLength (const EngineItem& item, const TransformerParameters& parameters) const noexcept;
    /** clamp ("playbackSpeedFactor", 0.5, 16). */
    float getDefaultLengthFactor() const noexcept;

    /** The items one after the other, each rendered with its own parameters, as one sequence in
        ticks on the channel; with markersOnly, a marker with each item's chord name instead of
        the notes (while chord markers are on). */
    void renderToMidiSequence (juce::MidiMessageSequence& sequence, const std::vector<PlayableItem>& items,
                               const std::vector<TransformerParameters>& parameters, int channel,
                               bool markersOnly) const;

    /** The audio thread's parameters without the mapping. */
    const TransformerParameters& getUnmappedParameters() const noexcept { return unmappedParameters; }

    //==============================================================================
    /** Request flags: any thread raises them, the next pass consumes each once. */
    void requestAllNotesOffOutputChannel() noexcept { allNotesOffOutputChannelRequest = true; }
    void requestAllNotesOffAllChannels() noexcept { allNotesOffAllChannelsRequest = true; }
    void requestResyncKeyLayers() noexcept { resyncKeyLayers = true; }
    void requestResetPlayback() noexcept { resetPlayback = true; }
    void requestParametersChanged() noexcept { parametersChanged = true; }

    /** The editor's sustain-on and sustain-off commands: a controller 64 200 ms after the next block. */
    void injectSustainOn() noexcept { injectSustainOnFlag = true; }
    void injectSustainOff() noexcept { injectSustainOffFlag = true; }

    //==============================================================================
    /** The audio thread's current parameters; read them only from the audio thread or with the lock. */
    const TransformerParameters& getCurrentParameters() const noexcept { return currentParameters; }
    const juce::MidiBuffer& getAllNotesOffOutputChannel() const noexcept { return allNotesOffOutputChannel; }
    const juce::MidiBuffer& getAllNotesOffAllChannels() const noexcept { return allNotesOffAllChannels; }
    bool isInternalSustainDown() const noexcept { return internalSustainDown; }
    double getBlockStartTick() const noexcept { return blockStartTick; }
    double getTicksThisBlock() const noexcept { return ticksThisBlock; }
    double getTicksToQuantize() const noexcept { return ticksToQuantize; }
    const juce::CriticalSection& getLock() const noexcept override { return lock; }

    /** Held keys whose release stops (or starts) the item kept for them instead of the note the
        key maps to now. With the lock held. */
    bool hasHeldItem (int key) const noexcept override;
    void setHeldItem (int key, const EngineItem& item, const TransformerParameters& parameters,
                      bool start) noexcept override;

    //==============================================================================
    void stateChanged (const juce::Identifier& treeType, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Events a pass can hold at once before its buffers would grow. */
    static constexpr int preparedEventCapacity = 4096;
    /** Events the future events and the buffers that trade storage with them hold: a full hand-over
        of scheduled events beside as many already waiting, and a pass's own. */
    static constexpr int futureEventCapacity = 3 * preparedEventCapacity;

    /** Reserves the event buffers' storage again (the host calls prepareToPlay before its blocks), so
        that no pass grows one. Message thread. */
    void reserveEventStorage();

    //==============================================================================
    /** The routers: an item that starts or stops goes to the arpeggio, expression, strum or plain
        player by its parameters. Everything that starts in one pass merges into one chord per
        player. Audio thread, or with the lock. */
    void routeStart (const EngineItem& item, const TransformerParameters& parameters, int samplePosition) noexcept;
    void routeStop (const EngineItem& item, const TransformerParameters& parameters, int samplePosition) noexcept;

    /** A chord for the latched arpeggio or expression: the latched chord again stops it, another
        chord replaces it. */
    void startArpLatch (const EngineItem& item) noexcept;
    void startExpressionLatch (const EngineItem& item) noexcept;
    /** Released keys of a latched player: their notes keep sounding. */
    void holdArpLatchNotes (const EngineItem& item) noexcept;
    void holdExpressionLatchNotes (const EngineItem& item) noexcept;
    void releaseArpLatch();
    void releaseExpressionLatch();
    /** The internal sustain lets go: the notes it held end. */
    void releaseSustain();

    //==============================================================================
    /** The input handler: one incoming message at its sample position in the block. */
    void handleInputEvent (const juce::MidiMessage& message, int samplePosition,
                           const TransformerParameters& parameters);
    /** A key goes down (velocity 0..1) or up. Audio thread, or with the lock. */
    void noteOn (int key, float velocity, int samplePosition, const TransformerParameters& parameters);
    void noteOff (int key, int samplePosition, const TransformerParameters& parameters);
    /** A key of the key-switch layer goes down or up. */
    void keySwitchOn (int key);
    void keySwitchOff (int key);

    /** Stops what a held mapped key started (the mapping's releaseHeldKeys). */
    void stopHeldChord (const HeldChord& chord) noexcept override;

    /** What the audio pass handed to the message thread; a timer delivers it, tests may call
        deliverPending themselves. */
    EngineMessageQueue& getMessageQueue() noexcept { return messageQueue; }

    /** The tab or row switches and the melody-variant switches held now, in press order. */
    int getHeldTabSwitches (std::array<int, 12>& out) const noexcept;
    int getHeldMelodySwitches (std::array<int, 12>& out) const noexcept;

    /** The pass's render steps: the looping players' patterns, then the strum and plain chords. */
    void renderPatterns() noexcept;
    void renderStrumAndPlain() noexcept;

private:
    /** The plain and strum players: what starts and stops during one pass, scheduled once. A
        chord has no length of its own and sounds until its stop. */
    struct ChordPlayer
    {
        // Every pass reads the flag and the first item's count: they share a line.
        bool pending = false;
        EngineItem noteOnItem, noteOffItem, rendered;
        TransformerParameters parameters;

        void clear() noexcept;
    };

    /** The arpeggio and expression players: a rendered pattern looped while its keys are held or
        latched; the pattern it replaced plays out (or is cut) beside it. Positions in ticks. */
    struct PatternPlayer
    {
        // What every pass reads comes first, in few lines: the flags, the positions, the buffers'
        // headers, the parameters, and the count of the item the loop length is taken from.
        bool pending = false, waiting = false, started = false, stopped = false, newPattern = false;
        double loopPosition = 0.0, loopLength = 0.0, anchor = 0.0;
        double previousLoopPosition = 0.0, previousLoopLength = 0.0, previousAnchor = 0.0;
        juce::MidiBuffer pattern, previous, window, previousWindow;
        TransformerParameters parameters;
        EngineItem expanded, rendered, input, scratch;
        EngineItem chord; // the chord a phrase plays beside it through the plain player

        bool isLatchedAndQuantized (bool arpeggio) const noexcept;
        void clear() noexcept;
    };

    void refreshFromState();
    void runPass (juce::MidiBuffer& midiMessages, int numSamples);
    void deferPass (juce::MidiBuffer& midiMessages, int numSamples) noexcept;
    void drainPreviewQueue() noexcept;
    /** The mapped key that plays the slot's preview, or -1 when the preview is not mapped. */
    int getMappedPreviewKey (const TransformerParameters& parameters, int source, int index, int tab) const;
    void queuePreviewKey (int key, const TransformerParameters& parameters, bool on);
    void takePlaybackEvents() noexcept;
    /** The copy of a previewed item and its parameters; a starting preview under the scale lock
        becomes the last played item. False when nothing is left to play. */
    bool preparePreviewCopy (const PlayableItem& item, int source, int index, int tab, bool starting, EngineItem& copy,
                             TransformerParameters& parameters);
    void rebuildOutputChannelBuffer (int channel);
    void handleInputEvent (const juce::uint8* data, int numBytes, int samplePosition,
                           const TransformerParameters& parameters);
    void startNote (int key, float velocity, int samplePosition, const TransformerParameters& parameters,
                    bool countTrigger);
    void startMappedKey (int key, float velocity, int samplePosition, const TransformerParameters& parameters);
    void lockSingleNote (EngineItem& item, const TransformerParameters& parameters) noexcept;
    void deliverMessage (const EngineMessageQueue::Message& message, const EngineItem* item);
    struct HeldItem;
    /** The entry leaves the table for the start and stop queue (routed at once when it is full). */
    void queueHeldItem (HeldItem& entry) noexcept;
    void applyMelodyVariant (int degree);
    void log (const char* literal) noexcept { messageQueue.postLog (literal); }
    bool isInKeySwitchOctave (int key) const noexcept;
    void passOn (const juce::uint8* data, int numBytes, int samplePosition);
    void advanceClock (int numSamples);
    void moveDueEvents (int outputChannel);
    void scheduleChordPlayer (ChordPlayer& player, juce::MidiBuffer& destination, bool quantized, int outputChannel);
    void dropUnsoundedStrumNotes (EngineItem& noteOffs, double offTick) noexcept;
    std::unique_ptr<EngineItem> renderForPreview (const PlayableItem& item, TransformerParameters parameters) const;
    void startLatch (PatternPlayer& player, const EngineItem& item, int latchLayer, bool arpeggio) noexcept;
    void holdLatchNotes (const EngineItem& item, int latchLayer) noexcept;
    void holdLatchNote (int pitch, int latchLayer) noexcept;
    void renderPattern (PatternPlayer& player, bool arpeggio) noexcept;
    void renderArpeggio (PatternPlayer& player) noexcept;
    double arpeggioLength (const PatternPlayer& player) const noexcept;
    void strumItem (ChordPlayer& player) noexcept;
    /** Replaces the item by its humanized notes, keeping its properties. */
    void humanizeItem (EngineItem& item, EngineItem& scratch, double limit) noexcept;
    void renderExpression (PatternPlayer& player) noexcept;
    void playPhraseChord (PatternPlayer& player, bool released) noexcept;
    void keepAsPrevious (PatternPlayer& player, bool arpeggio) noexcept;
    double getLoopLength (const PatternPlayer& player, bool arpeggio) const noexcept;
    void switchPattern (PatternPlayer& player, bool quantizeOn, bool latchOn) noexcept;
    void movePatternWindows (PatternPlayer& player) noexcept;
    void clearPlayers() noexcept;
    void sendPanic (const juce::MidiBuffer& prepared);
    void releaseSustainForPanic();
    void releaseLatch (int latchLayer, int feedLayer);
    void writeOutput (juce::MidiBuffer& output, int numSamples);
    void addPendingNoteOff (int note) noexcept;
    double samplesToTicks (double samples) const noexcept;
    int outputChannelStatus (juce::uint8 base) const noexcept;
    /** Whether a key word (all layers of one note, in one read) has the layer's bit: the walks
        over all 128 notes read the words, not each layer through its cache. */
    static bool isOnIn (juce::uint32 keyWord, int layer) noexcept { return (keyWord >> layer & 1u) != 0; }
    /** A request flag's exchange, made only when the flag is up: a pass that finds it down
        leaves its line unwritten. */
    static bool takeFlag (std::atomic<bool>& flag) noexcept
    {
        return flag.load (std::memory_order_acquire) && flag.exchange (false);
    }

    TransformerHost& host;
    // The transforms, in the order of the chain.
    MappingTransform mappingTransform{host};
    ScaleLockTransform scaleLockTransform{host};
    VoicingTransform voicingTransform{host};
    StrummingTransform strummingTransform{host};
    ExtraOctavesTransform extraOctavesTransform{host};
    ArpeggioTransform arpeggioTransform{host};
    ExpressionTransform expressionTransform{host};
    HumanizeTransform humanizeTransform{host};
    std::unique_ptr<ChainScratch> chainScratch{std::make_unique<ChainScratch>()};
    juce::Uuid selectedScaleCallback, editingChordCallback;
    TransformerParameters currentParameters, unmappedParameters;
    SnapshotExchange<TransformerParameters> publishedParameters;
    ChordPlayer plainPlayer, strumPlayer;
    PatternPlayer arpPlayer, expressionPlayer;
    EngineItem keyItem; // the one-note item of a key event
    EngineItem mappedItem, voicedItem;
    // One per key: a mapped key always plays the same chord, so its voicing is resolved (and
    // allocates) only the first time the key plays it.
    std::vector<std::unique_ptr<VoicingTransform::Scratch>> keyVoicings;
    ProgressionModel::MultiTabSlotList multiTabSlots;
    std::array<int, 12> heldTabSwitches{}, heldMelodySwitches{};
    int numHeldTabSwitches = 0, numHeldMelodySwitches = 0;
    juce::MidiBuffer strumEvents, loopScratch;

    juce::CriticalSection lock;
    // A pass put off while the message thread held the lock: its input, and its length.
    static constexpr int deferredCapacityBytes = 32768;
    juce::MidiBuffer deferredInput, deferredOutput;
    int deferredSamples = 0;
    std::atomic<bool> injectSustainOnFlag{false}, injectSustainOffFlag{false};
    bool internalSustainDown = false;
    std::array<std::uint64_t, 2> pendingNoteOffs{}; // a bit per note

    std::atomic<bool> allNotesOffOutputChannelRequest{false}, allNotesOffAllChannelsRequest{false};
    std::atomic<bool> resyncKeyLayers{false}, resetPlayback{false}, parametersChanged{false};
    bool cancelFutureEventsFlag = false;             // audio thread only
    std::array<const juce::MidiBuffer*, 2> panics{}; // the prepared buffers to send in this pass
    int numPanics = 0;
    std::array<std::uint64_t, 2> panicNoteOffs{}; // the notes the all-channels panic turns off, a bit each
    // Read by every pass, so kept here beside the rest of what it reads rather than by their queues.
    int numQueuedPreviews = 0, numQueuedKeys = 0;
    juce::AbstractFifo scheduledFifo{scheduledCapacity};

    double nextQuantizeTick = -1.0, ticksToQuantize = 0.0, clockOffset = -1.0, position = -1.0;
    double blockStartTick = 0.0, blockEndTick = 0.0;
    // The sample clock: samples since prepare, and the tick the current stretch of it started at.
    juce::int64 sampleClock = 0, originSample = 0;
    double originTick = -2.0, ticksPerSample = 0.0;
    int blockSamples = 0;
    double tickAtSample (juce::int64 sample) const noexcept;
    /** The tick's sample in this block, rounded; due means it falls before the block's end. */
    int sampleOffsetOf (double tick) const noexcept;
    bool isDue (double tick) const noexcept;
    juce::MidiBuffer dueEvents, futureEvents, scratchEvents, inputEvents, viewEvents;
    juce::MidiBuffer batchEvents, mergeScratch; // sorted batches and the merges that take them in
    /** Takes a sorted batch into a sorted buffer in one linear merge; the batch is left empty or as it was. */
    void mergeInto (juce::MidiBuffer& destination, juce::MidiBuffer& events) noexcept;
    bool hostPlaying = false;
    juce::MidiBuffer allNotesOffOutputChannel, allNotesOffAllChannels;
    double sampleRate = 44100.0, ticksThisBlock = 0.0;

    // The settings the pass reads, mirrored from the state on the message thread.
    std::atomic<int> outputChannel{1}, sustainPedalBehaviour{1}, quantizeMode{1};
    std::atomic<float> playbackSpeedFactor{2.0f};
    std::atomic<bool> quantizedLatch{false}, editingChord{false};
    std::atomic<bool> strumQuantize{false}, arpQuantize{false}, arpLatch{false};
    std::atomic<bool> expressionQuantize{false}, expressionLatch{false};

    // What the key switches and mapped keys read of the state, mirrored likewise.
    std::atomic<int> mappedOctave{2}, mappingSource{0}, scaleLockMode{1};
    std::atomic<bool> stateMapped{false}, padOpen{false}, modulationOpen{false}, keyboardView{true};
    std::atomic<bool> chordMuted{false}, shrinkBindings{false};
    std::array<juce::Uuid, 5> mirrorCallbacks;

    // Events the message thread scheduled, handed over whole: a batch's ticks count from the
    // start of the pass that takes it.
    struct ScheduledEvent
    {
        int tick = 0;
        int numBytes = 0;
        std::array<juce::uint8, 3> bytes{};
    };
    static constexpr int scheduledCapacity = 4096;
    std::unique_ptr<std::array<ScheduledEvent, (size_t) scheduledCapacity>> scheduled{
        std::make_unique<std::array<ScheduledEvent, (size_t) scheduledCapacity>>()};
    void takeScheduledEvents() noexcept;

    TransformerParameters uiParameters;
    EngineMessageQueue messageQueue{[this] (const EngineMessageQueue::Message& message, const EngineItem* item)
                                    { deliverMessage (message, item); }};

    // Previews the message thread queued for the next pass.
    struct PreviewEntry
    {
        EngineItem item;
        TransformerParameters parameters;
        bool start = true;
    };
    static constexpr int previewQueueCapacity = 16;
    // Default-initialised (no "()"): value-initialising would zero every item's note slots first.
    std::unique_ptr<std::array<PreviewEntry, (size_t) previewQueueCapacity>> startStopQueue{
        new std::array<PreviewEntry, (size_t) previewQueueCapacity>};
    // Previews of mapped multi-tab slots play the key the slot is bound to.
    struct PreviewKey
    {
        int key = -1;
        TransformerParameters parameters;
        bool on = true;
    };
    std::array<PreviewKey, (size_t) previewQueueCapacity> injectedKeyQueue{};
    // The (source, index) of every preview that started and has not stopped yet.
    static constexpr int previewSlotCapacity = 64;
    std::array<std::pair<int, int>, (size_t) previewSlotCapacity> previewSlots{};
    int numPreviewSlots = 0;
    int findPreviewSlot (int source, int index) const noexcept;

    // What the release of a held key plays instead of its note; fixed storage, one per key.
    struct HeldItem
    {
        EngineItem item;
        TransformerParameters parameters;
        bool start = false;
        bool held = false;
    };
    // Default-initialised like the preview queue: two megabytes of note slots stay untouched until used.
    std::unique_ptr<std::array<HeldItem, 128>> heldItems{new std::array<HeldItem, 128>};
    std::atomic<bool> exportFullPatternOnDrag{false}, exportMidiChordMarkers{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Transformer)
};

} // namespace harvex
