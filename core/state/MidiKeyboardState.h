#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <functional>

namespace harvex
{

class MidiKeyboardState;

/** Hears every note change of a MidiKeyboardState, on whichever thread made it, with its lock held. */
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
    (processNextMidiEvent inside the processor's locked loop, takePendingEvents). The lock
    serialises them. The two queries read one 16-bit mask without it.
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

    void processNextMidiBuffer (const juce::MidiBuffer& buffer);

    /** Moves the queued events into destination, replacing what it held. */
    void takePendingEvents (juce::MidiBuffer& destination);

    //==============================================================================
    bool isNoteOn (int midiChannel, int midiNoteNumber) const noexcept;
    bool isNoteOnForChannels (int midiChannelMask, int midiNoteNumber) const noexcept;

    /** The channel mask of one note: bit c-1 is set while it sounds on channel c. */
    juce::uint16 getNoteMask (int midiNoteNumber) const noexcept;

    const juce::CriticalSection& getLock() const noexcept { return lock; }

    /** Replaces the millisecond clock that stamps pending events (tests). */
    void setClockForTesting (std::function<juce::uint32()> clock);

private:
    void pruneOldEvents (juce::uint32 now);
    void setBit (int channel, int note, bool on) noexcept;
    void callNoteOn (int channel, int note, float velocity);
    void callNoteOff (int channel, int note, float velocity);

    juce::CriticalSection lock;
    std::array<std::atomic<juce::uint16>, 128> noteStates;
    juce::Array<MidiKeyboardStateListener*> listeners;
    juce::MidiBuffer pendingEvents, scratch;
    std::function<juce::uint32()> clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiKeyboardState)
};

} // namespace harvex
