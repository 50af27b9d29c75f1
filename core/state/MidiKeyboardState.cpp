#include "core/state/MidiKeyboardState.h"

#include "core/state/MidiEventWalk.h"

#include <cmath>

namespace harvex
{

namespace
{
    constexpr juce::uint32 pendingEventLifetimeMs = 500;

    // MIDI buffer times are non-negative ints, so stamps keep the counter's low 30 bits and ages
    // are taken modulo 2^30: correct across the counter's wrap.
    constexpr juce::uint32 stampMask = 0x3fffffffu;
    int stamp (juce::uint32 now) noexcept
    {
        return (int) (now & stampMask);
    }
    juce::uint32 ageOf (int stamped, juce::uint32 now) noexcept
    {
        return (now - (juce::uint32) stamped) & stampMask;
    }

    int clampChannel (int channel) noexcept
    {
        return juce::jlimit (1, 16, channel);
    }

    juce::uint8 velocityByte (float velocity) noexcept
    {
        // Ties go to the even neighbour, as everywhere MIDI bytes are made.
        return (juce::uint8) juce::jlimit (0, 127, (int) std::nearbyint (velocity * 127.0f));
    }
} // namespace

MidiKeyboardState::MidiKeyboardState()
    : clock ([] { return juce::Time::getMillisecondCounter(); })
{
    for (auto& s : noteStates)
        s.store (0, std::memory_order_relaxed);
}

MidiKeyboardState::~MidiKeyboardState() = default;

void MidiKeyboardState::addListener (MidiKeyboardStateListener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.addIfNotAlreadyThere (listener);
}

void MidiKeyboardState::removeListener (MidiKeyboardStateListener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.removeFirstMatchingValue (listener);
}

void MidiKeyboardState::setClockForTesting (std::function<juce::uint32()> newClock)
{
    const juce::ScopedLock sl (lock);
    clock = std::move (newClock);
}

void MidiKeyboardState::setBit (int channel, int note, bool on) noexcept
{
    // Channels outside 1..16 act as the nearest one, for the mask as for the status byte.
    const auto bit = (juce::uint16) (1u << (clampChannel (channel) - 1));

    // A bit that already reads as wanted is left alone: a panic's 2,048 note-offs would otherwise
    // each take a locked read-modify-write for keys that are already up.
    auto& state = noteStates[(size_t) note];
    if (((state.load (std::memory_order_relaxed) & bit) != 0) == on)
        return;

    if (on)
        state.fetch_or (bit, std::memory_order_relaxed);
    else
        state.fetch_and ((juce::uint16) ~bit, std::memory_order_relaxed);
}

// Listeners may leave from inside a call, so the index is checked against the list each time.
void MidiKeyboardState::callNoteOn (int channel, int note, float velocity)
{
    for (int i = listeners.size(); --i >= 0;)
        if (auto* l = listeners[i])
            l->handleNoteOn (this, channel, note, velocity);
}

void MidiKeyboardState::callNoteOff (int channel, int note, float velocity)
{
    for (int i = listeners.size(); --i >= 0;)
        if (auto* l = listeners[i])
            l->handleNoteOff (this, channel, note, velocity);
}

MidiKeyboardState::PendingEvent& MidiKeyboardState::pendingAt (int index) noexcept
{
    return pendingEvents[(size_t) ((firstPending + index) % maxPendingEvents)];
}

void MidiKeyboardState::pruneOldEvents (juce::uint32 now) noexcept
{
    int kept = 0;
    for (int i = 0; i < numPending; ++i)
    {
        const auto event = pendingAt (i);
        if (ageOf (event.stamp, now) <= pendingEventLifetimeMs)
            pendingAt (kept++) = event;
    }
    numPending = kept;
}

void MidiKeyboardState::queueEvent (juce::uint8 status, juce::uint8 note, juce::uint8 velocity)
{
    const auto now = clock();
    if (numPending == maxPendingEvents)
    {
        firstPending = (firstPending + 1) % maxPendingEvents;
        --numPending;
    }

    pendingAt (numPending++) = {{status, note, velocity}, stamp (now)};
    pruneOldEvents (now);
    hasPending.store (numPending > 0, std::memory_order_release);
}

void MidiKeyboardState::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    if (! juce::isPositiveAndBelow (midiNoteNumber, 128))
        return;

    {
        const juce::ScopedLock sl (lock);
        queueEvent ((juce::uint8) (0x90 + clampChannel (midiChannel) - 1), (juce::uint8) (midiNoteNumber & 0x7f),
                    velocityByte (velocity));
        setBit (midiChannel, midiNoteNumber, true);
    }

    callNoteOn (midiChannel, midiNoteNumber, velocity);
}

void MidiKeyboardState::noteOff (int midiChannel, int midiNoteNumber, float velocity)
{
    if (! juce::isPositiveAndBelow (midiNoteNumber, 128))
        return;

    {
        const juce::ScopedLock sl (lock);
        queueEvent ((juce::uint8) (0x80 + clampChannel (midiChannel) - 1), (juce::uint8) (midiNoteNumber & 0x7f), 0);
        setBit (midiChannel, midiNoteNumber, false);
    }

    callNoteOff (midiChannel, midiNoteNumber, velocity);
}

void MidiKeyboardState::processNextMidiEvent (const juce::MidiMessage& message)
{
    processNextMidiEvent (message.getRawData(), message.getRawDataSize());
}

void MidiKeyboardState::processNextMidiEvent (const juce::uint8* data, int numBytes) noexcept
{
    applyEvent (data, numBytes, true);
}

void MidiKeyboardState::processOutgoingBuffer (const juce::MidiBuffer& buffer) noexcept
{
    // Most blocks send nothing: they need not try the lock.
    if (buffer.isEmpty())
        return;

    const juce::ScopedTryLock sl (lock);
    if (sl.isLocked() && ! listeners.isEmpty())
    {
        forEachMidiEvent (buffer,
                          [this] (const juce::uint8* data, int numBytes, int) { applyEvent (data, numBytes, true); });
        return;
    }

    // Without listeners a note's message only moves its bit, here without a call for each of a
    // panic's 2,048 note-offs, which together only clear every bit; everything else takes the
    // full path.
    forEachMidiEvent (
        buffer,
        [this]
        {
            for (auto& state : noteStates)
                if (state.load (std::memory_order_relaxed) != 0)
                    state.exchange (0, std::memory_order_relaxed);
        },
        [this] (const juce::uint8* data, int numBytes, int)
        {
            const auto type = numBytes >= 3 ? data[0] & 0xf0 : 0;
            if ((type == 0x80 || type == 0x90) && data[1] < 128 && data[2] < 128)
                setBit ((data[0] & 0x0f) + 1, data[1], type == 0x90 && data[2] > 0);
            else
                applyEvent (data, numBytes, false);
        });
}

void MidiKeyboardState::applyEvent (const juce::uint8* data, int numBytes, bool callListeners) noexcept
{
    // Channel messages only: a status byte below 0xf0, then two data bytes below 0x80.
    if (data == nullptr || numBytes < 3 || data[0] < 0x80 || data[0] >= 0xf0)
        return;

    const auto type = data[0] & 0xf0;
    const auto channel = (data[0] & 0x0f) + 1;
    const int note = data[1], value = data[2];
    if (note >= 128 || value >= 128)
        return;

    const auto velocity = (float) value * (1.0f / 127.0f);

    if (type == 0x90 && value > 0)
    {
        setBit (channel, note, true);
        if (callListeners)
            callNoteOn (channel, note, velocity);
    }
    else if (type == 0x80 || type == 0x90)
    {
        setBit (channel, note, false);
        if (callListeners)
            callNoteOff (channel, note, velocity);
    }
    else if (type == 0xb0 && note == 123)
    {
        for (int n = 0; n < 128; ++n)
        {
            setBit (channel, n, false);
            if (callListeners)
                callNoteOff (channel, n, 0.0f);
        }
    }
}

void MidiKeyboardState::processNextMidiBuffer (const juce::MidiBuffer& buffer)
{
    const juce::ScopedLock sl (lock);
    for (const auto meta : buffer)
        processNextMidiEvent (meta.data, meta.numBytes);
}

void MidiKeyboardState::takePendingEvents (juce::MidiBuffer& destination)
{
    destination.clear();
    // An event queued after this read waits for the next call, as it would behind the held lock.
    if (! hasPending.load (std::memory_order_acquire))
        return;

    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked())
        return;

    for (int i = 0; i < numPending; ++i)
    {
        const auto& event = pendingAt (i);
        destination.addEvent (event.bytes, 3, event.stamp);
    }
    numPending = 0;
    firstPending = 0;
    hasPending.store (false, std::memory_order_release);
}

bool MidiKeyboardState::isNoteOn (int midiChannel, int midiNoteNumber) const noexcept
{
    return juce::isPositiveAndBelow (midiNoteNumber, 128) &&
           (noteStates[(size_t) midiNoteNumber].load (std::memory_order_relaxed) &
            (1u << (clampChannel (midiChannel) - 1))) != 0;
}

bool MidiKeyboardState::isNoteOnForChannels (int midiChannelMask, int midiNoteNumber) const noexcept
{
    return juce::isPositiveAndBelow (midiNoteNumber, 128) &&
           (noteStates[(size_t) midiNoteNumber].load (std::memory_order_relaxed) & midiChannelMask) != 0;
}

juce::uint16 MidiKeyboardState::getNoteMask (int midiNoteNumber) const noexcept
{
    return juce::isPositiveAndBelow (midiNoteNumber, 128)
               ? noteStates[(size_t) midiNoteNumber].load (std::memory_order_relaxed)
               : (juce::uint16) 0;
}

} // namespace harvex
