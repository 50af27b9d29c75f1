#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace harvex
{

/**
    The MIDI take that the progression builder's capture controls record and the MIDI engine's
    output stage fills while capturing.

    The audio thread appends into storage reserved when the capture is made, so a take costs it no
    allocation; a take that outgrows it keeps its first events. start and reset run on the message
    thread and exclude the audio thread's append with a spin lock that the append only tries: an
    event that arrives during that instant belongs to the take being thrown away. The events up to
    the published count never change until the next start or reset, so the message thread reads
    them without the lock. finish ends the take under the same lock and rechecks nothing after it:
    the append looks at the capturing flag again once it holds the lock, so no event lands in a
    take after it was finished.
*/
class MidiCapture
{
public:
    /** Events a take holds: a few thousand chords. */
    static constexpr int capacity = 32768;

    MidiCapture() = default;

    //==============================================================================
    /** Message thread: a new, empty take that the engine fills. */
    void start()
    {
        // The storage is touched here, once, rather than as the capture is made: each instance
        // holds one and most never record, and the audio thread then writes to memory in place.
        if (! storageTouched)
        {
            std::fill (events.get(), events.get() + capacity, Event{});
            storageTouched = true;
        }

        const juce::SpinLock::ScopedLockType sl (appendLock);
        count.store (0);
        overflowed.store (false);
        shift = 0.0;
        hasTake = false;
        dragsCapture = true;
        isCapturing = true;
    }

    /** Message thread: the take is ready to be dragged out. */
    void stop()
    {
        const juce::SpinLock::ScopedLockType sl (appendLock);
        isCapturing = false;
        hasTake = true;
    }

    /** Message thread: no take, nothing capturing. */
    void reset()
    {
        const juce::SpinLock::ScopedLockType sl (appendLock);
        clearLocked();
    }

    /**
        Message thread: ends the recording. A take that spans some time is held, moved so that its
        first event lies within one unit after time 0 (the first time, negated and cut towards zero,
        is added to every event); a take without events or with all of them at one time is thrown
        away. Returns whether a take is held.
    */
    bool finish()
    {
        const juce::SpinLock::ScopedLockType sl (appendLock);
        isCapturing = false;
        const auto n = count.load();

        if (n > 0)
        {
            auto first = events[0].tick, last = events[0].tick;

            for (int i = 1; i < n; ++i)
            {
                first = std::min (first, events[(size_t) i].tick);
                last = std::max (last, events[(size_t) i].tick);
            }

            if (first < last)
            {
                shift = std::trunc (-first);
                hasTake = true;
                return true;
            }
        }

        clearLocked();
        return false;
    }

    //==============================================================================
    /** Audio thread: appends a note-on or note-off at its tick while capturing. Allocates nothing. */
    void add (double tick, const juce::uint8* data, int numBytes) noexcept
    {
        if (! isCapturing.load (std::memory_order_relaxed) || numBytes < 3)
            return;

        const juce::SpinLock::ScopedTryLockType sl (appendLock);

        if (! sl.isLocked() || ! isCapturing.load (std::memory_order_relaxed))
            return;

        const auto n = count.load (std::memory_order_relaxed);

        if (n >= capacity)
        {
            overflowed.store (true, std::memory_order_relaxed);
            return;
        }

        auto& e = events[(size_t) n];
        e.tick = tick;
        e.bytes[0] = data[0];
        e.bytes[1] = data[1];
        e.bytes[2] = data[2];
        count.store (n + 1, std::memory_order_release);
    }

    //==============================================================================
    /** The events captured so far. */
    int getNumEvents() const noexcept { return count.load (std::memory_order_acquire); }

    /** True when the take outgrew its storage and lost its later events. */
    bool hasOverflowed() const noexcept { return overflowed.load(); }

    /** Message thread: the take as a sequence in time order with its notes paired, each event at
        its tick plus the shift of finish. */
    juce::MidiMessageSequence getTake() const
    {
        juce::MidiMessageSequence take;
        const auto n = getNumEvents();

        for (int i = 0; i < n; ++i)
        {
            const auto& e = events[(size_t) i];
            take.addEvent (juce::MidiMessage (e.bytes[0], e.bytes[1], e.bytes[2], e.tick + shift));
        }

        take.sort();
        take.updateMatchedPairs();
        return take;
    }

    /** What finish added to every event's time. */
    double getShift() const noexcept { return shift; }

    std::atomic<bool> isCapturing{false};
    /** A stopped take is ready to be dragged out. */
    bool hasTake = false;
    /** The MIDI drag button drags the take instead of the progression. */
    bool dragsCapture = false;

private:
    void clearLocked()
    {
        isCapturing = false;
        hasTake = false;
        dragsCapture = false;
        count.store (0);
        overflowed.store (false);
        shift = 0.0;
    }

    struct Event
    {
        double tick;
        juce::uint8 bytes[3];
    };

    // Left unset until the first start: only the events up to the count are ever read.
    std::unique_ptr<Event[]> events{new Event[(size_t) capacity]};
    bool storageTouched = false;
    std::atomic<int> count{0};
    std::atomic<bool> overflowed{false};
    double shift = 0.0;
    juce::SpinLock appendLock;

    JUCE_DECLARE_NON_COPYABLE (MidiCapture)
};

} // namespace harvex
