#pragma once

#include "core/state/HarvexState.h"
#include "engine/ArpeggioTransform.h"
#include "engine/ExpressionTransform.h"
#include "engine/ExtraOctavesTransform.h"
#include "engine/HumanizeTransform.h"
#include "engine/MappingTransform.h"
#include "engine/ScaleLockTransform.h"
#include "engine/SnapshotExchange.h"
#include "engine/StrummingTransform.h"
#include "engine/TransformerHost.h"
#include "engine/TransformerParameters.h"
#include "engine/VoicingTransform.h"
#include "progression/PSlot.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>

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
class Transformer : public HarvexState::StateListener, public juce::ChangeListener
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
    TransformerParameters readParametersFromState() const;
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
    const juce::CriticalSection& getLock() const noexcept { return lock; }

    //==============================================================================
    void stateChanged (const juce::Identifier& treeType, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Events a pass can hold at once before its buffers would grow. */
    static constexpr int preparedEventCapacity = 4096;

private:
    /** Collects what starts and stops during one pass and schedules it once: a chord has no
        length of its own and sounds until its stop. Fixed arrays, so that nothing allocates. */
    struct PlainPlayer
    {
        std::array<juce::uint8, 128> onCounts{};
        std::array<juce::uint8, 128> onVelocities{};
        std::array<juce::uint8, 128> offCounts{};
        int onSamplePosition = 0, offSamplePosition = 0;
        bool pending = false;

        bool hasNotesOn() const noexcept;
        void clear() noexcept;
    };

    void refreshFromState();
    void rebuildOutputChannelBuffer (int channel);
    void handleInputEvent (const juce::uint8* data, int numBytes, int samplePosition);
    void noteOn (int key, juce::uint8 velocity, int samplePosition);
    void noteOff (int key, int samplePosition);
    void passOn (const juce::uint8* data, int numBytes, int samplePosition);
    void advanceClock (int numSamples);
    void moveDueEvents (int outputChannel);
    void schedulePlainPlayer (int outputChannel);
    void sendPanic (const juce::MidiBuffer& prepared);
    void releaseSustainForPanic();
    void releaseSustain();
    void releaseLatch (int latchLayer, int feedLayer);
    void writeOutput (juce::MidiBuffer& output, int numSamples);
    void addPendingNoteOff (int note) noexcept;
    double samplesToTicks (double samples) const noexcept;
    int outputChannelStatus (juce::uint8 base) const noexcept;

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
    PlainPlayer plainPlayer;

    juce::CriticalSection lock;
    double arpLoopPosition = 0.0, expressionLoopPosition = 0.0;
    std::atomic<bool> injectSustainOnFlag{false}, injectSustainOffFlag{false};
    bool internalSustainDown = false;
    std::array<bool, 128> pendingNoteOffs{};
    bool hasPendingNoteOffs = false;

    std::atomic<bool> allNotesOffOutputChannelRequest{false}, allNotesOffAllChannelsRequest{false};
    std::atomic<bool> resyncKeyLayers{false}, resetPlayback{false}, parametersChanged{false};
    bool cancelFutureEventsFlag = false;             // audio thread only
    std::array<const juce::MidiBuffer*, 2> panics{}; // the prepared buffers to send in this pass
    int numPanics = 0;

    double nextQuantizeTick = -1.0, ticksToQuantize = 0.0, clockOffset = -1.0, position = -1.0;
    double blockStartTick = 0.0, blockEndTick = 0.0;
    juce::MidiBuffer dueEvents, futureEvents, scratchEvents, inputEvents, viewEvents;
    bool hostPlaying = false;
    juce::MidiBuffer allNotesOffOutputChannel, allNotesOffAllChannels;
    double sampleRate = 44100.0, ticksThisBlock = 0.0;

    // The settings the pass reads, mirrored from the state on the message thread.
    std::atomic<int> outputChannel{1}, sustainPedalBehaviour{1}, quantizeMode{1};
    std::atomic<float> playbackSpeedFactor{2.0f};
    std::atomic<bool> quantizedLatch{false}, editingChord{false};

    TransformerParameters uiParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Transformer)
};

} // namespace harvex
