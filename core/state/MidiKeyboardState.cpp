#include "core/state/MidiKeyboardState.h"

#include <cmath>

namespace harvex
{

namespace
{
    constexpr juce::uint32 pendingEventLifetimeMs = 500;

    // MIDI buffer times are non-negative ints, so stamps keep the counter's low 30 bits and ages
    // are taken modulo 2^30: correct across the counter's wrap.
    constexpr juce::uint32 stampMask = 0x3fffffffu;
    int stamp (juce::uint32 now) noexcept { return (int) (now & stampMask); }
    juce::uint32 ageOf (int stamped, juce::uint32 now) noexcept { return (now - (juce::uint32) stamped) & stampMask; }

    int clampChannel (int channel) noexcept { return juce::jlimit (1, 16, channel); }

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
    if (on)
        noteStates[(size_t) note].fetch_or (bit, std::memory_order_relaxed);
    else
        noteStates[(size_t) note].fetch_and ((juce::uint16) ~bit, std::memory_order_relaxed);
}

void MidiKeyboardState::callNoteOn (int channel, int note, float velocity)
{
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->handleNoteOn (this, channel, note, velocity);
}

void MidiKeyboardState::callNoteOff (int channel, int note, float velocity)
{
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->handleNoteOff (this, channel, note, velocity);
}

void MidiKeyboardState::pruneOldEvents (juce::uint32 now)
{
    scratch.clear();
    for (const auto meta : pendingEvents)
        if (ageOf (meta.samplePosition, now) <= pendingEventLifetimeMs)
            scratch.addEvent (meta.data, meta.numBytes, meta.samplePosition);
    pendingEvents.swapWith (scratch);
}

void MidiKeyboardState::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    if (! juce::isPositiveAndBelow (midiNoteNumber, 128))
        return;

    const juce::ScopedLock sl (lock);
    const auto now = clock();
    const juce::uint8 bytes[] = { (juce::uint8) (0x90 + clampChannel (midiChannel) - 1),
                                  (juce::uint8) (midiNoteNumber & 0x7f),
                                  velocityByte (velocity) };
    pendingEvents.addEvent (bytes, 3, stamp (now));
    pruneOldEvents (now);

    setBit (midiChannel, midiNoteNumber, true);
    callNoteOn (midiChannel, midiNoteNumber, velocity);
}

void MidiKeyboardState::noteOff (int midiChannel, int midiNoteNumber, float velocity)
{
    if (! juce::isPositiveAndBelow (midiNoteNumber, 128))
        return;

    const juce::ScopedLock sl (lock);
    const auto now = clock();
    const juce::uint8 bytes[] = { (juce::uint8) (0x80 + clampChannel (midiChannel) - 1),
                                  (juce::uint8) (midiNoteNumber & 0x7f),
                                  0 };
    pendingEvents.addEvent (bytes, 3, stamp (now));
    pruneOldEvents (now);

    setBit (midiChannel, midiNoteNumber, false);
    callNoteOff (midiChannel, midiNoteNumber, velocity);
}

void MidiKeyboardState::processNextMidiEvent (const juce::MidiMessage& message)
{
    const auto channel = message.getChannel();
    if (channel == 0)
        return;

    if (message.isNoteOn())
    {
        setBit (channel, message.getNoteNumber(), true);
        callNoteOn (channel, message.getNoteNumber(), message.getFloatVelocity());
    }
    else if (message.isNoteOff())
    {
        setBit (channel, message.getNoteNumber(), false);
        callNoteOff (channel, message.getNoteNumber(), message.getFloatVelocity());
    }
    else if (message.isController() && message.getControllerNumber() == 123)
    {
        for (int note = 0; note < 128; ++note)
        {
            setBit (channel, note, false);
            callNoteOff (channel, note, 0.0f);
        }
    }
}

void MidiKeyboardState::processNextMidiBuffer (const juce::MidiBuffer& buffer)
{
    const juce::ScopedLock sl (lock);
    for (const auto meta : buffer)
        processNextMidiEvent (meta.getMessage());
}

void MidiKeyboardState::takePendingEvents (juce::MidiBuffer& destination)
{
    const juce::ScopedLock sl (lock);
    destination.clear();
    destination.addEvents (pendingEvents, 0, -1, 0);
    pendingEvents.clear();
}

bool MidiKeyboardState::isNoteOn (int midiChannel, int midiNoteNumber) const noexcept
{
    return juce::isPositiveAndBelow (midiNoteNumber, 128)
        && (noteStates[(size_t) midiNoteNumber].load (std::memory_order_relaxed)
            & (1u << (clampChannel (midiChannel) - 1))) != 0;
}

bool MidiKeyboardState::isNoteOnForChannels (int midiChannelMask, int midiNoteNumber) const noexcept
{
    return juce::isPositiveAndBelow (midiNoteNumber, 128)
        && (noteStates[(size_t) midiNoteNumber].load (std::memory_order_relaxed) & midiChannelMask) != 0;
}

juce::uint16 MidiKeyboardState::getNoteMask (int midiNoteNumber) const noexcept
{
    return juce::isPositiveAndBelow (midiNoteNumber, 128)
               ? noteStates[(size_t) midiNoteNumber].load (std::memory_order_relaxed)
               : (juce::uint16) 0;
}

} // namespace harvex
