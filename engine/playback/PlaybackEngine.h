#pragma once

#include "core/state/HarvexState.h"
#include "engine/transformer/EngineItem.h"
#include "engine/transformer/Transformer.h"
#include "engine/transformer/TransformerHost.h"
#include "engine/transformer/TransformerParameters.h"
#include "progression/FixedSlotList.h"
#include "progression/PSlot.h"
#include "theory/PlayableItem.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace harvex
{

/** What plays: a list handed over by a view, or the builder's progression. */
enum class PlaybackSource : int
{
    browser = 0,
    scaleExplorer,
    builder,
    multi,
    scale,
    none
};

/** Which sequences a stop asks to end. */
enum class PlaybackStopRequest : int
{
    all = 0,
    browserAndScaleExplorer,
    scaleExplorer,
    browser,
    builder,
    none
};

/** The names the views use: "browser", "scaleExplorer", "builder", "multi", "scale"; none for others. */
PlaybackSource playbackSourceFromName (const juce::String& name) noexcept;
juce::String getPlaybackSourceName (PlaybackSource source);

/**
    Plays sequences of chords in tempo (a view's list, the scale's notes, the builder's progression
    slot after slot and pattern after pattern) and follows the host's transport: its tempo, time
    signature, start and stop, and with DAW sync the progression from the first whole beat after
    the host starts, again from the start when the host jumps back.

    It owns no sound: every block the Transformer's pass calls advance, which renders the items
    that fall due into the pending buffer (positions in absolute Transformer ticks), and the pass
    takes the events before the read head.

    Threads: syncWithHost runs first in the audio callback, advance inside the Transformer's locked
    pass; play, stop and the keep-alive timer may run on the message thread and take the
    Transformer's (re-entrant) lock. The chords the voicing reads are resolved there too: a
    list's when it is handed over, the progression's slots' whenever the progression changes. Nothing on the audio
   thread allocates or writes the state: the messages for the views, the selected tab's announcement and the keep-alive
   timer go through a fixed queue that the hub's timer hands on with deliverMessages on the message thread.
*/
class PlaybackEngine : public juce::ActionBroadcaster, public juce::Timer, public HarvexState::StateListener
{
public:
    using ItemList = std::vector<std::shared_ptr<PlayableItem>>;

    PlaybackEngine (TransformerHost& host, Transformer& transformer);
    ~PlaybackEngine() override;

    //==============================================================================
    void play (PlaybackSource source, ItemList items);
    void play (const juce::String& sourceName, ItemList items);

    /** Where an item of a "multi" list was picked: a builder slot tile (location 4, the slot of
        the selected tab) or a pad tile (5 to 11, pad row location - 5) plays with its slot's
        performance; every other item with the unmapped one. */
    struct ListItemOrigin
    {
        int location = -1, index = -1;
    };
    using OriginList = std::vector<ListItemOrigin>;
    /** A "multi" list with the origin of each item, in the same order. */
    void play (PlaybackSource source, ItemList items, OriginList origins);

    /** The tile whose own chord ends the running "multi" list; never dereferenced here, and
        null again once a list stops. */
    void setPlaybackChordItem (const void* tile) noexcept { playbackChordItem.store (tile); }
    const void* getPlaybackChordItem() const noexcept { return playbackChordItem.load(); }
    /** Ends the sequence when the request fits the source; noCut lets the pending events play out. */
    void stop (PlaybackStopRequest request, bool noCut);

    /** Audio thread, first step of the callback; a null play head changes nothing. */
    void syncWithHost (juce::AudioPlayHead* playHead) noexcept;

    /** The parts of a host's position that are usable: a tempo within 0 to 320 bpm, a time
        signature of positive parts, finite positions within a billion quarter notes; the rest is
        left out. */
    static juce::AudioPlayHead::PositionInfo checkHostPosition (const juce::AudioPlayHead::PositionInfo& raw) noexcept;

    /** Audio thread, inside the Transformer's pass: ticks is the length of the current block. */
    void advance (double ticks) noexcept;

    /** Message thread: runs the preparation the hub set (ends a detection recording, releases
        held mapped keys) before a chord preview. */
    void prepareForPreview();
    void setPreviewPreparation (std::function<void()> preparation) { previewPreparation = std::move (preparation); }

    void sendInternalPlaybackChanged();

    /** Message thread: sends what the audio thread queued, in order. */
    void deliverMessages();

    //==============================================================================
    /** The Transformer's pass, under its lock. */
    juce::MidiBuffer& getPendingBuffer() noexcept { return pending; }
    void clearPending() noexcept { pending.clear(); }
    /** Removes the events at positions 0 .. tick - 1. */
    void removePendingBefore (int tick) noexcept;
    /** Moves the events before the read head into `out` at their positions; nothing when idle. */
    void takeDueEvents (juce::MidiBuffer& out) noexcept;

    void setSource (PlaybackSource newSource) noexcept { source.exchange ((int) newSource); }
    PlaybackSource getSource() const noexcept { return (PlaybackSource) source.load(); }
    void setItems (ItemList newItems);

    /** The list source last started and the next list item to schedule (-1 when no list plays). */
    PlaybackSource getPlaybackSource() const noexcept { return (PlaybackSource) playbackSource.load(); }
    int getPlaybackItemIdx() const noexcept { return playbackItemIdx.load(); }

    bool isPlaying() const noexcept { return playing.load(); }
    bool isDawPlaying() const noexcept { return dawPlaying; }
    bool isWaitingForBeat() const noexcept { return waitingForBeat; }
    double getElapsedTicks() const noexcept { return elapsedTicks; }
    double getOriginTick() const noexcept { return originTick; }
    double getNextStartTick() const noexcept { return nextStartTick; }
    const TransformerParameters& getCurrentParameters() const noexcept { return currentParams; }
    /** Whether the rest keep-alive is asked to run (the timer follows on the message thread). */
    bool isKeepAliveWanted() const noexcept { return keepAliveWanted.load(); }

    //==============================================================================
    void timerCallback() override;
    void stateChanged (const juce::Identifier& treeType, const juce::Identifier& property) override;

    /** Events the pending buffer holds before it would grow. */
    static constexpr int pendingEventCapacity = 8192;
    static constexpr int restKeepAliveMs = 1500;

private:
    enum class Message : juce::uint8
    {
        playbackStarted,
        playbackStopped,
        dawStateChanged,
        internalPlaybackChanged,
        selectedTabNum,
        startKeepAlive,
        stopKeepAlive
    };

    struct Work;
    struct ProgressionFollower;

    /** Message thread: the chords of a list's items, or of every slot of every tab, for the voicing. */
    void publishListChords (const ItemList& list);
    void publishProgressionChords();

    void post (Message message) noexcept;
    void refreshFromState();
    static bool isListSource (PlaybackSource s) noexcept;
    bool playNextListItem (int channel) noexcept;
    bool findPlayableSlot (std::shared_ptr<PSlot>& slot) noexcept;
    void scheduleBuilderSlot (int channel) noexcept;
    TransformerParameters slotParameters (const std::shared_ptr<PSlot>& slot) const noexcept;
    /** The slot a "multi" list's item idx was picked from, or null. */
    std::shared_ptr<PSlot> getOriginSlot (int idx) const noexcept;
    void prepareItem (const EngineItem& item, TransformerParameters& parameters, EngineItem& result) noexcept;
    void addItemToPending (const EngineItem& item, int channel) noexcept;
    void renderGroupRun (const std::shared_ptr<PSlot>& slot, int channel, int behaviour,
                         juce::MidiBuffer& result) noexcept;
    void selectTab (int tab) noexcept;
    float getSpeedTicks() const noexcept;

    TransformerHost& host;
    Transformer& transformer;
    std::function<void()> previewPreparation;

    juce::AudioPlayHead::PositionInfo hostPosition;
    double lastPpq = 0.0, startPpq = 0.0;
    bool dawPlaying = false, waitingForBeat = false;
    int startBeat = 0;
    std::atomic<bool> playing{false};
    double elapsedTicks = -1.0, originTick = -1.0;
    // The clock may start below tick 0, so -1 cannot mark the idle origin by itself.
    bool hasOrigin = false;
    bool windDown = false, restartPending = false, cutPending = false;
    TransformerParameters currentParams;
    std::atomic<int> source{(int) PlaybackSource::browser};
    std::atomic<int> playbackSource{(int) PlaybackSource::browser};
    std::atomic<int> playbackItemIdx{-1};
    double nextStartTick = 0.0, carryTicks = 0.0;
    ItemList items;
    OriginList origins;
    std::atomic<const void*> playbackChordItem{nullptr};
    juce::MidiBuffer pending;
    std::unique_ptr<Work> work;
    std::unique_ptr<ProgressionFollower> progressionFollower;

    // The settings advance reads, mirrored from the state on the message thread.
    std::atomic<bool> externalPlayback{false}, scaleLockOn{false}, scaleLockChordMuted{false};
    std::atomic<int> outputChannel{1}, scaleLockMode{1};
    std::atomic<float> playbackSpeedFactor{2.0f};

    std::atomic<bool> keepAliveWanted{false};
    juce::AbstractFifo messageFifo{64};
    std::array<Message, 64> messages{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaybackEngine)
};

} // namespace harvex
