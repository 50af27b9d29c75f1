/*
 * Checks the keyboard state that tracks, for each note, a 16-bit mask of the channels holding it.
 * Notes played through noteOn and noteOff change the mask, call the listeners and wait in a queue
 * that takePendingEvents empties. Events that come in through the process methods change masks and
 * call listeners but aren't queued. The tests read the three results side by side: masks from the
 * state, calls from RecordingListener and queued bytes through pendingBytes. A fake clock drives
 * the expiry of queued events.
 */
#include "core/state/MidiKeyboardState.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using harvex::MidiKeyboardState;

namespace
{
struct Call
{
    bool on;
    int channel, note;
    float velocity;
    int listener;
};

// Several listeners can share one vector, so the order of its entries is the order in which they
// were called, and id tells them apart. The vector is held by reference and must outlive the
// listener.
struct RecordingListener : harvex::MidiKeyboardStateListener
{
    RecordingListener (std::vector<Call>& c, int i) : calls (c), id (i) {}
    void handleNoteOn (MidiKeyboardState*, int ch, int n, float v) override { calls.push_back ({ true, ch, n, v, id }); }
    void handleNoteOff (MidiKeyboardState*, int ch, int n, float v) override { calls.push_back ({ false, ch, n, v, id }); }
    std::vector<Call>& calls;
    int id;
};

// Reading drains the queue: a second call returns nothing unless a note was played in between.
// Tests that look at the bytes more than once keep the result.
std::vector<std::vector<juce::uint8>> pendingBytes (MidiKeyboardState& state)
{
    juce::MidiBuffer taken;
    state.takePendingEvents (taken);
    std::vector<std::vector<juce::uint8>> out;
    for (const auto meta : taken)
        out.emplace_back (meta.data, meta.data + meta.numBytes);
    return out;
}

// The time is static, so the clock lambdas need no capture. It also carries over from one test to
// the next, so a test that installs this clock sets now before its first note.
struct FakeClock
{
    static inline juce::uint32 now = 100000;
};
} // namespace

TEST (MidiKeyboardState, NoteOnSetsMaskQueuesEventAndTellsListenersLastFirst)
{
    MidiKeyboardState state;
    std::vector<Call> calls;
    RecordingListener a (calls, 1), b (calls, 2);
    state.addListener (&a);
    state.addListener (&b);
    state.addListener (&a); // no duplicates

    state.noteOn (1, 60, 0.5f);

    // Channel 1 is bit 0 of the mask, so a note held on channel 1 alone gives 1.
    EXPECT_EQ (state.getNoteMask (60), 1);
    EXPECT_TRUE (state.isNoteOn (1, 60));
    EXPECT_FALSE (state.isNoteOn (2, 60));
    // Two calls, not three: adding a again neither repeats its calls nor moves it in the order.
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[0].listener, 2);
    EXPECT_EQ (calls[1].listener, 1);
    EXPECT_TRUE (calls[0].on);
    EXPECT_EQ (pendingBytes (state), (std::vector<std::vector<juce::uint8>> { { 0x90, 60, 64 } }));
}

TEST (MidiKeyboardState, OutOfRangeNotesAreIgnored)
{
    MidiKeyboardState state;
    std::vector<Call> calls;
    RecordingListener a (calls, 1);
    state.addListener (&a);

    state.noteOn (1, 128, 0.5f);
    state.noteOn (1, -1, 0.5f);
    state.noteOff (1, 128, 0.5f);

    EXPECT_TRUE (calls.empty());
    EXPECT_TRUE (pendingBytes (state).empty());
    // A query outside 0..127 answers false, just as notes out of range change nothing.
    EXPECT_FALSE (state.isNoteOn (1, 128));
}

// The expected values follow from the clamped channel. For 17 it is 16, so the status is 0x90 + 15
// = 0x9f and the mask is 1 << 15 = 0x8000.
struct ChannelCase
{
    int channel;
    juce::uint8 status;
    juce::uint16 mask;
};

class MidiKeyboardStateChannels : public testing::TestWithParam<ChannelCase> {};

// Channels outside 1..16 act as the nearest channel for both the status byte and the mask.
TEST_P (MidiKeyboardStateChannels, ChannelIsClampedForStatusAndMask)
{
    const auto c = GetParam();
    MidiKeyboardState state;
    state.noteOn (c.channel, 60, 1.0f);

    EXPECT_EQ (state.getNoteMask (60), c.mask);
    const auto bytes = pendingBytes (state);
    ASSERT_EQ (bytes.size(), 1u);
    EXPECT_EQ (bytes[0][0], c.status);
    EXPECT_EQ (bytes[0][2], 127);
}

INSTANTIATE_TEST_SUITE_P (Table, MidiKeyboardStateChannels,
                          testing::Values (ChannelCase { 1, 0x90, 0x0001 },
                                           ChannelCase { 16, 0x9f, 0x8000 },
                                           ChannelCase { 17, 0x9f, 0x8000 },
                                           ChannelCase { 0, 0x90, 0x0001 },
                                           ChannelCase { -5, 0x90, 0x0001 }));

TEST (MidiKeyboardState, VelocityBytesRoundHalfToEven)
{
    MidiKeyboardState state;
    // 0.5 * 127 = 63.5 -> 64 (even); 1.5 / 127 * 127 = 1.5 -> 2; 2.5 / 127 * 127 -> 2.
    state.noteOn (1, 60, 0.5f);
    state.noteOn (1, 61, 2.5f / 127.0f);
    // Velocities beyond 0..1 are clamped, so 2 gives 127 and -1 gives 0 rather than a byte that
    // overflows.
    state.noteOn (1, 62, 2.0f);
    state.noteOn (1, 63, -1.0f);
    const auto bytes = pendingBytes (state);
    ASSERT_EQ (bytes.size(), 4u);
    EXPECT_EQ (bytes[0][2], 64);
    // Rounding halves upwards would give 3 here. The first case can't tell the two rules apart, as
    // 63.5 becomes 64 under both.
    EXPECT_EQ (bytes[1][2], 2);
    EXPECT_EQ (bytes[2][2], 127);
    // A velocity of 0 passed to noteOn is still queued as an event of its own.
    EXPECT_EQ (bytes[3][2], 0);
}

// No mask bit is set beforehand, so the call and the queued 0x81 message show that noteOff doesn't
// depend on the note being held.
TEST (MidiKeyboardState, NoteOffOfSilentNoteIsStillQueuedAndAnnounced)
{
    MidiKeyboardState state;
    std::vector<Call> calls;
    RecordingListener a (calls, 1);
    state.addListener (&a);

    state.noteOff (2, 60, 0.0f);

    ASSERT_EQ (calls.size(), 1u);
    EXPECT_FALSE (calls[0].on);
    EXPECT_EQ (calls[0].channel, 2);
    EXPECT_EQ (pendingBytes (state), (std::vector<std::vector<juce::uint8>> { { 0x81, 60, 0 } }));

    state.removeListener (&a);
    // Removing a listener that is no longer registered does nothing. The note that follows must
    // leave the count at 1.
    state.removeListener (&a);
    state.noteOn (1, 60, 1.0f);
    EXPECT_EQ (calls.size(), 1u);
}

TEST (MidiKeyboardState, PendingEventsExpireAfter500ms)
{
    MidiKeyboardState state;
    state.setClockForTesting ([] { return FakeClock::now; });

    FakeClock::now = 100000;
    state.noteOn (1, 60, 1.0f); // 600 ms old at the last write
    FakeClock::now = 100200;
    state.noteOn (1, 61, 1.0f); // 400 ms old
    FakeClock::now = 100600;
    state.noteOn (1, 62, 1.0f);

    // The clock still reads 100600, so the first event is 600 ms old and gone, while the second,
    // at 400 ms, is kept.
    const auto bytes = pendingBytes (state);
    ASSERT_EQ (bytes.size(), 2u);
    EXPECT_EQ (bytes[0][1], 61);
    EXPECT_EQ (bytes[1][1], 62);
}

TEST (MidiKeyboardState, PendingEventAgesSurviveCounterWrap)
{
    MidiKeyboardState state;
    state.setClockForTesting ([] { return FakeClock::now; });

    FakeClock::now = 0xffffff00u;
    state.noteOn (1, 60, 1.0f);
    // Ages need unsigned subtraction: 0x00000010 - 0xffffff00 wraps to 0x110, which is 272.
    // Comparing the raw times instead would put the first event far in the future.
    FakeClock::now = 0x00000010u; // 272 ms later, across the wrap
    state.noteOn (1, 61, 1.0f);

    EXPECT_EQ (pendingBytes (state).size(), 2u);
}

TEST (MidiKeyboardState, TakePendingEventsEmptiesTheQueue)
{
    MidiKeyboardState state;
    state.noteOn (1, 60, 1.0f);
    EXPECT_EQ (pendingBytes (state).size(), 1u);
    EXPECT_TRUE (pendingBytes (state).empty());
}

TEST (MidiKeyboardState, OutgoingMessagesUpdateMasks)
{
    MidiKeyboardState state;
    std::vector<Call> calls;
    RecordingListener a (calls, 1);
    state.addListener (&a);

    juce::MidiBuffer buffer;
    buffer.addEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 100), 0);
    buffer.addEvent (juce::MidiMessage::noteOn (4, 64, (juce::uint8) 100), 1);
    buffer.addEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 0), 2); // velocity 0 acts as note-off
    // The events are taken in time order, so channel 3 goes down at 0 and up again at 2 while
    // channel 4 stays down.
    state.processNextMidiBuffer (buffer);

    EXPECT_FALSE (state.isNoteOn (3, 64));
    EXPECT_TRUE (state.isNoteOn (4, 64));
    // The first argument is a channel mask: 0x0008 is bit 3, channel 4, and 0x0004 is bit 2,
    // channel 3.
    EXPECT_TRUE (state.isNoteOnForChannels (0x0008, 64));
    EXPECT_FALSE (state.isNoteOnForChannels (0x0004, 64));
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_NEAR (calls[0].velocity, 100.0f / 127.0f, 1e-6f);
    EXPECT_FALSE (calls[2].on);
    // Events that arrive in a buffer must not be queued as well, or they would be sent a second
    // time.
    EXPECT_TRUE (pendingBytes (state).empty());
}

TEST (MidiKeyboardState, AllNotesOffClearsItsChannelOnly)
{
    MidiKeyboardState state;
    std::vector<Call> calls;
    RecordingListener a (calls, 1);

    juce::MidiBuffer on;
    on.addEvent (juce::MidiMessage::noteOn (1, 10, 1.0f), 0);
    on.addEvent (juce::MidiMessage::noteOn (1, 100, 1.0f), 0);
    on.addEvent (juce::MidiMessage::noteOn (2, 10, 1.0f), 0);
    state.processNextMidiBuffer (on);
    // Added only after the notes have sounded, so the calls counted below come from the
    // controllers alone.
    state.addListener (&a);

    juce::MidiBuffer soundOff;
    // Controller 120, all sound off, leaves the keys as they are and calls nobody. Only 123, all
    // notes off, lifts them.
    soundOff.addEvent (juce::MidiMessage::controllerEvent (1, 120, 0), 0);
    state.processNextMidiBuffer (soundOff);
    EXPECT_TRUE (calls.empty());
    EXPECT_TRUE (state.isNoteOn (1, 10));

    juce::MidiBuffer notesOff;
    notesOff.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
    state.processNextMidiBuffer (notesOff);

    // One call for each of the 128 notes of the channel, though just two of them were held.
    EXPECT_EQ (calls.size(), 128u);
    EXPECT_FALSE (state.isNoteOn (1, 10));
    EXPECT_FALSE (state.isNoteOn (1, 100));
    EXPECT_TRUE (state.isNoteOn (2, 10));
}

// The message thread lets the lock go before it calls listeners, so the audio thread never waits
// on a listener of the views.
TEST (MidiKeyboardState, ViewNotesCallListenersWithoutTheLock)
{
    // Tests from inside each callback whether the lock is free and counts the calls and the
    // successes apart, so a callback that never came can't pass for a free lock.
    struct LockProbe : harvex::MidiKeyboardStateListener
    {
        explicit LockProbe (MidiKeyboardState& s) : state (s) {}
        void handleNoteOn (MidiKeyboardState*, int, int, float) override { check(); }
        void handleNoteOff (MidiKeyboardState*, int, int, float) override { check(); }
        void check()
        {
            // The attempt comes from a second thread because a re-entrant lock would let its own
            // holder in again. tryEnter doesn't wait, so a lock that is still held shows as a
            // missing freeCalls and the join can't hang.
            std::thread audio ([this] {
                if (state.getLock().tryEnter())
                {
                    ++freeCalls;
                    state.getLock().exit();
                }
            });
            audio.join();
            ++calls;
        }
        MidiKeyboardState& state;
        int calls = 0, freeCalls = 0;
    };

    MidiKeyboardState state;
    LockProbe probe (state);
    state.addListener (&probe);
    state.noteOn (1, 60, 1.0f);
    state.noteOff (1, 60, 0.0f);
    EXPECT_EQ (probe.calls, 2);
    EXPECT_EQ (probe.freeCalls, 2);
    state.removeListener (&probe);
}

TEST (MidiKeyboardState, PendingEventsLiveInAFixedRing)
{
    MidiKeyboardState state;
    state.setClockForTesting ([] { return FakeClock::now; });
    FakeClock::now = 5000;
    // Played before the counter starts, so any one-time set-up isn't counted. The event itself is
    // later pushed out of the ring.
    state.noteOn (1, 0, 1.0f); // the clock and the ring are ready

    constexpr int extra = 44;
    harvex::test::ScopedAllocationCounter counter;
    for (int i = 0; i < MidiKeyboardState::maxPendingEvents + extra; ++i)
        state.noteOn (1, i % 128, 1.0f);
    // The count is taken before pendingBytes, whose buffer and vectors allocate.
    const auto allocations = counter.getCount();
    EXPECT_EQ (allocations, 0u);

    // Full, the ring keeps the newest events in their order.
    const auto bytes = pendingBytes (state);
    ASSERT_EQ ((int) bytes.size(), MidiKeyboardState::maxPendingEvents);
    // The loop plays maxPendingEvents + 44 notes, so its first 44 are overwritten and the oldest
    // one left has i = 44. The newest has i = maxPendingEvents + 43.
    EXPECT_EQ (bytes.front()[1], (extra) % 128);
    EXPECT_EQ (bytes.back()[1], (MidiKeyboardState::maxPendingEvents + extra - 1) % 128);

    // After overflowing and being drained, the ring must take and return a new event as before.
    state.noteOff (2, 70, 0.0f);
    const auto after = pendingBytes (state);
    ASSERT_EQ (after.size(), 1u);
    EXPECT_EQ (after[0], (std::vector<juce::uint8> { 0x81, 70, 0 }));
}

// The mask of note 60 starts as 0x0002, since channel 2 holds it. An expected 0x0002 therefore
// means that the bytes were ignored.
struct RawEventCase
{
    std::vector<juce::uint8> bytes;
    juce::uint16 maskOf60;
};

class MidiKeyboardStateRawEvents : public testing::TestWithParam<RawEventCase> {};

// Bytes as a host may send them: only well-formed channel messages change a mask.
TEST_P (MidiKeyboardStateRawEvents, OnlyWellFormedNoteMessagesCount)
{
    const auto& c = GetParam();
    MidiKeyboardState state;
    const juce::uint8 on[] = { 0x91, 60, 100 }; // channel 2 sounds first
    state.processNextMidiEvent (on, 3);
    state.processNextMidiEvent (c.bytes.data(), (int) c.bytes.size());
    EXPECT_EQ (state.getNoteMask (60), c.maskOf60);
    // A message read at the wrong offset could set another key, so the other 127 masks must stay
    // 0.
    for (int note = 0; note < 128; ++note)
    {
        if (note == 60)
            continue;

        EXPECT_EQ (state.getNoteMask (note), 0) << note;
    }
}

// The first three rows are valid: channel 1 joins for 0x0003, and a note-off or a velocity of 0 on
// channel 2 clears the mask. Next come data bytes above 127, a message cut short, one without a
// status byte and a system-exclusive message with note-on bytes inside. None of them may count.
// The last two rows show that controller 123 lifts the key only with its third byte present.
INSTANTIATE_TEST_SUITE_P (Table, MidiKeyboardStateRawEvents,
                          testing::Values (RawEventCase { { 0x90, 60, 1 }, 0x0003 },
                                           RawEventCase { { 0x81, 60, 0 }, 0x0000 },
                                           RawEventCase { { 0x91, 60, 0 }, 0x0000 },
                                           RawEventCase { { 0x90, 188, 100 }, 0x0002 }, // note 60 + 128
                                           RawEventCase { { 0x81, 188, 0 }, 0x0002 },
                                           RawEventCase { { 0x90, 60, 200 }, 0x0002 },
                                           RawEventCase { { 0x90, 60 }, 0x0002 },
                                           RawEventCase { { 60, 100, 0 }, 0x0002 },
                                           RawEventCase { { 0xf0, 0x90, 60, 100, 0xf7 }, 0x0002 },
                                           RawEventCase { { 0xb1, 123, 0 }, 0x0000 },
                                           RawEventCase { { 0xb1, 123 }, 0x0002 }));

// Without listeners the panic's note-offs of all channels clear every key in one go, as they
// would one by one, and what follows them still counts.
TEST (MidiKeyboardState, EveryNoteOffOfAllChannelsLeavesEveryKeyUp)
{
    // Channels in rising order match the run that the event walk folds into one call, while
    // falling order is visited event by event. Both ways must leave the same masks.
    for (const bool inOrder : {true, false})
    {
        MidiKeyboardState state;
        juce::MidiBuffer notes;
        for (const auto& [channel, note] : {std::pair{1, 60}, std::pair{3, 64}, std::pair{16, 127}, std::pair{1, 0}})
            notes.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), 0);
        state.processOutgoingBuffer (notes);
        // Shows that the notes were really held, or the check after the panic would prove nothing.
        ASSERT_TRUE (state.isNoteOn (16, 127));

        juce::MidiBuffer panic;
        for (int c = 1; c <= 16; ++c)
            for (int note = 0; note < 128; ++note)
                panic.addEvent (juce::MidiMessage::noteOff (inOrder ? c : 17 - c, note), 0);
        // Comes after the run, at sample 3. Clearing the keys must not swallow it, so channel 2,
        // note 50 is the one key down at the end.
        panic.addEvent (juce::MidiMessage::noteOn (2, 50, (juce::uint8) 90), 3);
        state.processOutgoingBuffer (panic);

        for (int c = 1; c <= 16; ++c)
            for (int note = 0; note < 128; ++note)
                EXPECT_EQ (state.isNoteOn (c, note), c == 2 && note == 50)
                    << (inOrder ? "in order" : "reversed") << ", channel " << c << ", note " << note;
    }
}
