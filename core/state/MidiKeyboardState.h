#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <functional>

namespace harvex
{

class MidiKeyboardState;

/** Hears every note change of a MidiKeyboardState, on whichever thread made it: an outgoing message on
    the audio thread with the state's lock held, a note the views play on the message thread without
    it. The two may overlap, so a listener keeps its own data safe and never blocks. */
class MidiKeyboardStateListener
{
public:
    virtual ~MidiKeyboardStateListener() = default;
    virtual void handleNoteOn (MidiKeyboardState* source, int midiChannel, int midiNoteNumber, float velocity) = 0;
    virtual void handleNoteOff (MidiKeyboardState* source, int midiChannel, int midiNoteNumber, float velocity) = 0;
};

/**
    Which notes sound on which of the 16 channels at the plug-in's output, plus the notes the
    on-screen instruments play into the MIDI engine.

    Two threads write: the message thread (noteOn, noteOff, listeners) and the audio thread
    (processOutgoingBuffer, takePendingEvents), which only ever tries the lock. The lock
    serialises them and is only ever held briefly: the pending events live in a fixed ring, so
    nothing allocates under it, and the message thread calls its listeners after letting it go.
    Listeners join and leave on the message thread. The queries read one 16-bit mask without it.
*/
class MidiKeyboardState
{
public:
    MidiKeyboardState();
    ~MidiKeyboardState();

    //==============================================================================
    void addListener (MidiKeyboardStateListener* listener);
    void removeListener (MidiKeyboardStateListener* listener);

    //==============================================================================
    /** Queues a note-on for the MIDI engine and marks the note as sounding. */
    void noteOn (int midiChannel, int midiNoteNumber, float velocity);

    /** Queues a note-off for the MIDI engine and clears the note, sounding or not. */
    void noteOff (int midiChannel, int midiNoteNumber, float velocity);

    /** Applies one outgoing message to the masks. The caller holds getLock(). */
    void processNextMidiEvent (const juce::MidiMessage& message);

    /** The same for the raw bytes of an event, as a MidiBuffer holds them; allocates nothing.
        System messages, running status and note numbers outside 0..127 are ignored. */
    void processNextMidiEvent (const juce::uint8* data, int numBytes) noexcept;

    void processNextMidiBuffer (const juce::MidiBuffer& buffer);

    /** The audio thread's form of processNextMidiBuffer: it never waits for the lock. While the
        message thread holds it, the masks still follow the block but the listeners miss it. */
    void processOutgoingBuffer (const juce::MidiBuffer& buffer) noexcept;

    /** Moves the queued events into destination, replacing what it held; allocates nothing when
        destination already has room for them. It never waits: while the message thread holds the
        lock, the events stay queued for the next call. */
    void takePendingEvents (juce::MidiBuffer& destination);

    //==============================================================================
    bool isNoteOn (int midiChannel, int midiNoteNumber) const noexcept;
    bool isNoteOnForChannels (int midiChannelMask, int midiNoteNumber) const noexcept;

    /** The channel mask of one note: bit c-1 is set while it sounds on channel c. */
    juce::uint16 getNoteMask (int midiNoteNumber) const noexcept;

    const juce::CriticalSection& getLock() const noexcept { return lock; }

    /** Replaces the millisecond clock that stamps pending events (tests). */
    void setClockForTesting (std::function<juce::uint32()> clock);

    /** The most note events waiting for the MIDI engine; a newer one pushes out the oldest. */
    static constexpr int maxPendingEvents = 256;

private:
    struct PendingEvent
    {
        juce::uint8 bytes[3];
        int stamp;
    };

    void queueEvent (juce::uint8 status, juce::uint8 note, juce::uint8 velocity);
    void pruneOldEvents (juce::uint32 now) noexcept;
    void setBit (int channel, int note, bool on) noexcept;
    void applyEvent (const juce::uint8* data, int numBytes, bool callListeners) noexcept;
    void callNoteOn (int channel, int note, float velocity);
    void callNoteOff (int channel, int note, float velocity);
    PendingEvent& pendingAt (int index) noexcept;

    // Whether the ring holds events, written under the lock: a block without events from the
    // views (most of them) reads this one flag and neither tries the lock nor reads the ring.
    std::atomic<bool> hasPending{false};
    juce::CriticalSection lock;
    std::array<std::atomic<juce::uint16>, 128> noteStates;
    juce::Array<MidiKeyboardStateListener*> listeners;
    std::array<PendingEvent, maxPendingEvents> pendingEvents{};
    int firstPending = 0, numPending = 0;
    std::function<juce::uint32()> clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiKeyboardState)
};

} // namespace harvex
