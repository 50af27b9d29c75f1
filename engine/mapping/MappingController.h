#pragma once

#include "core/state/HarvexState.h"
#include "engine/mapping/MappableSources.h"
#include "engine/mapping/MappingHost.h"
#include "engine/transformer/EngineItem.h"
#include "engine/transformer/TransformerParameters.h"
#include "progression/ProgressionModel.h"
#include "theory/PlayableItem.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace harvex
{

class TransformerHost;

/** What a held mapped key started: the notes and the parameters they were started with. */
struct HeldChord
{
    EngineItem item;
    TransformerParameters parameters;
};

/** Stops what a held mapped key started; the players implement it. Audio thread, engine lock held. */
class HeldChordPlayer
{
public:
    virtual ~HeldChordPlayer() = default;
    virtual void stopHeldChord (const HeldChord& chord) noexcept = 0;
};

/**
    Puts the chords of one view (the browser, the scale explorer, the progression builder, a
    progression tab, a row of the modulation explorer) on the white keys from the mapped octave,
    keeps layer 4 of the key state on the mapped keys, follows the views so that a mapping whose
    source goes away is dropped, keeps a stack of earlier sources for the overlays, and remembers
    what each held mapped key started.

    Threads: every mapping operation runs on the message thread. It builds the key map there,
    outside the engine lock, and swaps it in under that lock; the audio thread reads only the
    swapped-in map, with the lock held (it holds it for its whole pass), and allocates nothing.
    The held keys and held chords are shared the same way. What a key press on the audio thread
    must change in the state (a mediant choice, a re-mapped builder selection) and a request to
    refresh the key layers are queued and applied on the message thread.
*/
class MappingController : public juce::AsyncUpdater,
                          public juce::ChangeBroadcaster,
                          public HarvexState::PropertyListener,
                          public juce::ActionListener,
                          public ProgressionModel::MappedKeySlots,
                          private juce::Timer
{
public:
    /** Message thread; engineLock is the Transformer's lock (re-entrant: every operation on the
        held keys takes it, so the audio pass, which holds it already, never waits). */
    MappingController (TransformerHost& host, MappingHost& mappingHost, const juce::CriticalSection& engineLock);
    ~MappingController() override;

    static constexpr int noteCount = 128;
    static constexpr int lowestOctave = -2, highestOctave = 8;
    /** The held chords one pass can keep at once; a press beyond them keeps no entry. */
    static constexpr int maxHeldChords = 16;

    //==============================================================================
    // Mapping from a source; message thread.
    void mapBrowserChords();
    void mapScaleExplorerChords();
    void mapBuilderSelection();
    /** tabNumber 1..7. */
    void mapProgressionTab (int tabNumber);
    /** row 1..7 of the current modulation-explorer tool. */
    void mapModulationRow (int row, bool force);
    /** slotIndices, when given, name the progression slot of each entry (else the entry's index). */
    void mapItems (const std::vector<std::shared_ptr<PlayableItem>>& items, int source,
                   const std::vector<int>& slotIndices = {});
    void mapChords (const std::vector<ChordPtr>& chords, int source);
    void setMappedOctave (int octave);
    void unmapAll();
    /** Empties the key map and its key layers, leaving the binding itself on (a cleared pattern). */
    void clearKeyMap();
    void pushMappingHistory (bool keepBuilder);
    void restorePreviousMapping();
    void refreshBrowserMapping();
    void refreshScaleExplorerMapping();
    void refreshBuilderMapping (bool force);
    void refreshProgressionTabMapping();
    void checkMappingSource();
    /** Binds the scale explorer's chords again when its binding was dropped as it closed (or lost
        its scale) and nothing was bound since; clears the mark once bound. */
    void rebindScaleExplorerIfDropped();
    /** Set when the scale explorer's binding was dropped because the explorer closed or its scale
        went away; any new binding clears it. */
    bool rebindScaleExplorer = false;
    void showMappedKeys();
    /** The key-switch layers below the mapped keys: the switches, their layouts and their targets. */
    void updateKeySwitchLayers();
    /** checkMappingSource, the mapped keys into layer 4, the key-switch layers. Message thread. */
    void refreshKeyLayers();

    //==============================================================================
    // The key layout; any thread.
    static int getKeyForPosition (int position, int octave) noexcept;
    static int getKeyPosition (int key, int octave) noexcept;

    //==============================================================================
    // Queries of the current map: on the audio thread with the engine lock held, or on the
    // message thread.
    int getKeyForDegree (int position) const noexcept;
    int getKeyPosition (int key) const noexcept;
    bool isKeyMapped (int key) const noexcept;
    /** The audio thread's copy of the key's item; null when none (ask isKeyMapped first). */
    const EngineItem* getItemForKey (int key) const noexcept;
    int getSlotIndexForKey (int key) const noexcept override;
    int getNextOctaveStartKey() const noexcept;
    int getLastMappedKey() const noexcept;
    int getMappedKeyEnd() const noexcept;
    int getMappedOctave() const noexcept;

    //==============================================================================
    // Held keys: the audio thread with the engine lock held; the message thread takes the lock.
    /** Says the caller holds the engine lock already (the audio pass holds it throughout): the
        call skips taking it again, which even re-entered costs a full system mutex call. */
    struct LockHeld
    {
    };
    static constexpr LockHeld lockHeld{};

    void pressKey (int key) noexcept;
    void pressKey (int key, LockHeld) noexcept;
    void releaseKey (int key) noexcept;
    void releaseKey (int key, LockHeld) noexcept;
    bool isKeyHeld (int key) const noexcept;
    bool isKeyHeld (int key, LockHeld) const noexcept;
    /** Writes the held keys ascending into out; returns how many. */
    int getHeldKeys (std::array<int, noteCount>& out) const noexcept;
    int getPressedPositions (std::array<int, noteCount>& out) const noexcept;
    /** False when every held-chord place is taken. */
    bool storeHeldEntry (int key, const HeldChord& entry) noexcept;
    bool storeHeldEntry (int key, const EngineItem& item, const TransformerParameters& parameters) noexcept;
    bool storeHeldEntry (int key, const EngineItem& item, const TransformerParameters& parameters, LockHeld) noexcept;
    bool hasHeldEntry (int key) const noexcept;
    /** Moves the key's entry into destination; false (destination emptied) when there is none. */
    bool takeHeldEntry (int key, HeldChord& destination) noexcept;
    /** The key's entry in place, or null; it stays until dropHeldEntry. */
    const HeldChord* findHeldEntry (int key) const noexcept;
    const HeldChord* findHeldEntry (int key, LockHeld) const noexcept;
    /** Forgets the key's entry; false when there was none. */
    bool dropHeldEntry (int key) noexcept;
    bool dropHeldEntry (int key, LockHeld) noexcept;
    void releaseHeldKeys() noexcept;
    void releaseHeldKeys (LockHeld) noexcept;
    void clearHeldKeys() noexcept;
    void clearHeldKeys (LockHeld) noexcept;
    /** Message thread, with the engine lock: who stops held chords. */
    void setHeldChordPlayer (HeldChordPlayer* player);

    //==============================================================================
    // Audio-to-message requests.
    /** Any thread: the next message-thread turn runs refreshKeyLayers. */
    void requestRefreshKeyLayers() noexcept { refreshRequested = true; }
    /** Message thread: applies what the audio thread queued (the timer calls it). */
    void deliverPendingChanges();

    /** Audio thread: the next key that became mapped while held down, to start at once with
        velocity 0.7; false when none waits. */
    bool takeInjectedKey (int& key) noexcept;

    //==============================================================================
    // Small accessors; message thread.
    int getSource() const;
    bool isMapped() const;
    void setMapped (bool shouldBeMapped);
    void setSource (int source);
    std::shared_ptr<PlayableItem> getItemAt (int index) const;
    const std::vector<int>& getMappedKeys() const noexcept { return mappedKeys; }
    const std::vector<int>& getHistory() const noexcept { return history; }
    bool isMappedFrom (int source) const;
    bool isMappedFromDetection() const { return isMappedFrom (1); }
    bool isMappedFromBrowserChordSet() const { return isMappedFrom (2); }
    bool isMappedFromBrowser() const { return isMappedFrom (1) || isMappedFrom (2); }
    bool isMappedFromScaleExplorer() const { return isMappedFrom (3); }
    bool isMappedFromBuilder() const { return isMappedFrom (4); }
    bool isMappedFromProgressionTab() const;
    bool isMappedFromModulationRow() const;

    /** Which views can supply chords to bind now, from the state and the models alone. */
    MappableSources getMappableSources();
    MappableSources::Inputs getMappableSourceInputs();
    bool isBrowserAvailable();
    bool isScaleExplorerAvailable();
    bool isBuilderAvailable();
    /** Binds the scale explorer's chords when it can supply them, else drops the binding. */
    void rebindScaleExplorerOrUnmap();

    //==============================================================================
    void handleAsyncUpdate() override;
    void propertyChanged (const juce::Identifier& property) override;
    void actionListenerCallback (const juce::String& message) override;

private:
    /** What the audio thread reads: built whole on the message thread, never changed once
        swapped in. */
    struct KeyMap
    {
        int octave = 2, source = 0;
        std::array<juce::int16, noteCount> itemOfKey; // index into items, -1 for an unmapped key
        std::array<juce::int16, noteCount> slotOfKey;
        std::vector<EngineItem> items;
        int lastMappedKey = -1;

        KeyMap() noexcept;
    };

    struct Press
    {
        int key = 0, position = -1, source = 0;
    };

    void timerCallback() override;
    void publish (std::unique_ptr<KeyMap> map);
    void applyPress (const Press& press);
    void remapBuilderOrUnmap();
    bool isPadOpenWithMultiTabs();
    bool hasMultiTabs();
    int getSelectedTab() const;
    std::vector<ChordPtr> getModulationRowChords (int row, int& source);
    std::vector<ChordPtr> getMediantRow (int row, const std::vector<ChordPtr>& firstRow, int octave, int& source);

    TransformerHost& host;
    MappingHost& mappingHost;
    HarvexState& state;
    const juce::CriticalSection& engineLock;

    bool lastBrowserAvailable = false, lastExplorerAvailable = false, lastBuilderAvailable = false;
    int lastSelectedTab = -1;
    bool lastModulationOpen = false;
    int lastToolId = -1;

    // Message thread.
    std::vector<int> mappedKeys;
    std::vector<int> history;
    std::vector<std::shared_ptr<PlayableItem>> items;
    std::vector<int> slotIndices;

    // Swapped under the engine lock; the audio thread reads it with the lock held.
    std::unique_ptr<KeyMap> keyMap;

    // Under the engine lock. The keys of the held chords sit apart from the chords themselves
    // (several pages of notes each), so that looking a key up reads one line.
    std::unique_ptr<std::array<HeldChord, (size_t) maxHeldChords>> heldChords;
    std::array<int, (size_t) maxHeldChords> heldChordKeys;
    int numHeldChords = 0;
    /** The place of the key's chord, or -1. */
    int findHeldChord (int key) const noexcept;
    std::array<bool, noteCount> heldKeys{};
    std::array<int, noteCount> pressedPositions{};
    int numPressedPositions = 0;
    HeldChordPlayer* heldChordPlayer = nullptr;

    // Audio to message: the presses whose state changes the message thread applies.
    juce::AbstractFifo pressFifo{64};
    std::array<Press, 64> presses{};
    std::atomic<bool> refreshRequested{false};

    // Message to audio: keys to start at once.
    juce::AbstractFifo injectedFifo{noteCount};
    std::array<int, noteCount> injectedKeys{};

    juce::Uuid scaleCallbackHandle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappingController)
};

} // namespace harvex
