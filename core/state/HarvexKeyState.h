#pragma once

#include "core/state/IKeyStateCache.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace harvex
{

class HarvexManager;

/**
    The facts that colour each key of the on-screen instruments: 18 layers of one bit per MIDI
    note, packed into one table of 128 atomic words (word n = note n, bit i = layer i).

    Any thread may write keys. A write is one atomic read-modify-write of one word, so writers of
    different layers of one note never lose each other's bits, and no writer takes a lock or
    allocates. Listeners hear of changes by an asynchronous change message on the message thread.
    A write from another thread only raises a flag, which a timer on the message thread turns into
    the change message: posting a message from the audio thread would lock the message queue and
    allocate.

    The sounding and trigger counters belong to the MIDI engine; they never go below zero.
*/
class HarvexKeyState : public juce::ChangeBroadcaster
{
public:
    explicit HarvexKeyState (HarvexManager* owner);
    ~HarvexKeyState() override;

    static constexpr int numLayers = 18;
    static constexpr int numNotes = IKeyStateCache::numNotes;

    // Layer numbers.
    static constexpr int midiInputLayer = 0;
    static constexpr int fretboardLayer = 1;
    static constexpr int hoveredChordLayer = 2;
    static constexpr int scaleLayer = 3;
    static constexpr int mappedKeysLayer = 4;
    static constexpr int scaleLockLayer = 5;
    static constexpr int hoveredPitchClassLayer = 6;
    static constexpr int editorLayer = 7;
    static constexpr int arpeggioLayer = 8;
    static constexpr int spareLayer = 9;
    static constexpr int expressionReleaseLayer = 10;
    static constexpr int keySwitchLayer = 11;
    static constexpr int keySwitchLayoutALayer = 12;
    static constexpr int keySwitchLayoutBLayer = 13;
    static constexpr int arpeggioLatchLayer = 14;
    static constexpr int expressionLatchLayer = 15;
    static constexpr int sustainLayer = 16;
    static constexpr int keySwitchTargetLayer = 17;

    /** The layers that resetTransientLayers clears, in the order it clears them. */
    static constexpr std::array<int, 11> transientLayers{13, 16, 17, 1, 2, 6, 8, 9, 10, 14, 15};

    //==============================================================================
    HarvexManager* getOwner() const noexcept { return owner; }

    /** The layer, or nullptr for a number outside 0..17. */
    IKeyStateCache* getLayer (int layer) const noexcept;

    /** Reads the note's word: the same bit the layer's cache tests, without the calls. */
    bool isKeyOn (int note, int layer) const noexcept
    {
        return juce::isPositiveAndBelow (layer, numLayers) && IKeyStateCache::isValidNote (note) &&
               (keyWords[(size_t) note].load() >> layer & 1u) != 0;
    }
    std::vector<int> getLayerNotes (int layer, bool on) const;

    void setKey (int note, int layer, bool on);
    void setKeys (const std::vector<int>& notes, int layer, bool on);
    void setAllKeys (int layer, bool on, bool notify);
    /** setKey for the audio thread: the change message goes out later from the relay's timer, so
        nothing here allocates or posts. */
    void setKeyFromAudioThread (int note, int layer, bool on) noexcept;
    void toggleEditorKey (int note);
    void resetTransientLayers();
    /** resetTransientLayers for the audio thread: the layers' note sets refill when next read, and
        the change message goes out from the relay's timer. */
    void resetTransientLayersFromAudioThread() noexcept;

    //==============================================================================
    /** Sets layer 3 to every note whose pitch class (mod 12) is among the given ones. */
    void updateScaleLayer (const juce::Array<int>& pitchClasses);

    /** Clears layer 3, for when no scale is selected. */
    void clearScaleLayer();

    /** The handle of the callback that keeps layer 3 on the selected scale. */
    const juce::Uuid& getScaleCallbackHandle() const noexcept { return scaleCallbackHandle; }
    void setScaleCallbackHandle (const juce::Uuid& handle) { scaleCallbackHandle = handle; }

    //==============================================================================
    /** The note's word differs from the one last painted. */
    bool hasKeyChanged (int note) const noexcept;

    /** Marks the note's current word as painted; returns the word painted before. */
    juce::uint32 takeKeySnapshot (int note) noexcept;

    /** The note's word as last marked painted. */
    juce::uint32 getPaintedWord (int note) const noexcept;

    /** All layer bits of one note. */
    juce::uint32 getKeyWord (int note) const noexcept
    {
        return IKeyStateCache::isValidNote (note) ? keyWords[(size_t) note].load() : 0;
    }

    bool needsRepaint() const noexcept { return repaintPending.load(); }
    void setNeedsRepaint (bool shouldRepaint) noexcept { repaintPending = shouldRepaint; }

    bool isVelocityEditing() const noexcept { return velocityEditing.load(); }
    void setVelocityEditing (bool isEditing) noexcept { velocityEditing = isEditing; }

    //==============================================================================
    int getSoundingCount (int note) const noexcept
    {
        return IKeyStateCache::isValidNote (note) ? soundingCounts[(size_t) note].load (std::memory_order_relaxed) : 0;
    }
    void incrementSoundingCount (int note) noexcept;
    /** Lowers the count unless it is already 0; returns the new count. */
    int decrementSoundingCount (int note) noexcept;
    std::vector<int> getSoundingNotes() const;
    /** Fills destination without allocating when its capacity holds 128 notes. */
    void getSoundingNotes (std::vector<int>& destination) const;
    void clearSoundingCounts() noexcept;

    int getTriggerCount (int note) const noexcept
    {
        return IKeyStateCache::isValidNote (note) ? triggerCounts[(size_t) note].load (std::memory_order_relaxed) : 0;
    }
    void incrementTriggerCount (int note) noexcept;
    int decrementTriggerCount (int note) noexcept;
    std::vector<int> getTriggeredNotes() const;
    void getTriggeredNotes (std::vector<int>& destination) const;
    void clearTriggerCounts() noexcept;

    //==============================================================================
    void setVelocity (int note, float velocity) noexcept;
    /** The editor's velocity of the note; 0 before one is set and for a note outside 0..127. */
    float getVelocity (int note) const noexcept;

    /** The octave of a note number, rounded toward minus infinity. */
    static int octaveOf (int note) noexcept;

private:
    using Counters = std::array<std::atomic<juce::int32>, numNotes>;

    class ChangeRelay : private juce::Timer
    {
    public:
        explicit ChangeRelay (HarvexKeyState& owner);
        ~ChangeRelay() override;
        void timerCallback() override;

        HarvexKeyState& keyState;
    };

    void notifyChange();

    static void clearCounters (Counters& counters) noexcept;
    static int increment (Counters& counters, int note) noexcept;
    static int decrement (Counters& counters, int note) noexcept;
    static void collectNotes (const Counters& counters, std::vector<int>& destination);

    HarvexManager* owner;
    std::atomic<bool> velocityEditing{false};
    std::atomic<bool> repaintPending{false};
    // Written with every key: the relay's flag and the layers' stale flags sit together, ahead of
    // the words, rather than one in each of 18 layer objects.
    std::atomic<bool> relayPending{false};
    std::array<std::atomic<bool>, numLayers> staleLayers{};
    std::array<std::atomic<juce::uint32>, numNotes> keyWords{};
    std::array<std::atomic<juce::uint32>, numNotes> paintedWords{};
    Counters soundingCounts{};
    Counters triggerCounts{};
    std::array<std::unique_ptr<IKeyStateCache>, numLayers> layers;
    std::array<std::atomic<float>, numNotes> velocities{};
    juce::Uuid scaleCallbackHandle;
    ChangeRelay changeRelay{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexKeyState)
};

} // namespace harvex
