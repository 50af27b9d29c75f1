/*
 * Checks a per-note table of bit words in which bit n of a note's word says whether layer n holds
 * that note. Writes go in through key, layer or scale calls and are read back as raw words, as
 * ascending note lists per layer, or as snapshots that show what changed. Two per-note counters,
 * sounding and trigger, are tested beside the bits. Change messages come through JUCE's message
 * loop, so tests that count them pump it before they look. The last tests write from other
 * threads, to catch allocations and lost bits.
 */
#include "core/state/HarvexKeyState.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using harvex::HarvexKeyState;

namespace
{
// One past the highest layer, so the tests also pass it as the first index that must be refused.
constexpr int numLayers = HarvexKeyState::numLayers;

// Ascending, as getLayerNotes returns its lists, so the two can be compared element by element.
std::vector<int> allNotes()
{
    std::vector<int> notes;
    for (int n = 0; n < 128; ++n)
        notes.push_back (n);
    return notes;
}

// Counts deliveries, not changes: several changes can be folded into one callback.
struct CountingListener : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    std::atomic<int> calls { 0 };
};

// Runs the message loop for the given time, which lets queued change messages reach their
// listeners. It has to be called on the message thread.
void pumpMessages (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace

TEST (HarvexKeyState, TwoLayersOnOneKeyAreIndependentBits)
{
    HarvexKeyState keys (nullptr);

    keys.setKey (60, 0, true);
    keys.setKey (60, 7, true);
    // Bits 0 and 7 together give 1 + 128 = 129.
    EXPECT_EQ (keys.getKeyWord (60), (1u << 0) | (1u << 7));

    keys.setKey (60, 0, false);
    EXPECT_EQ (keys.getKeyWord (60), 1u << 7);
    EXPECT_FALSE (keys.isKeyOn (60, 0));
    EXPECT_TRUE (keys.isKeyOn (60, 7));

    // The editor's toggle acts on layer 7: key 60 was on there and goes off, 61 was off and comes
    // on, which leaves 61 alone.
    keys.toggleEditorKey (60);
    keys.toggleEditorKey (61);
    EXPECT_EQ (keys.getLayerNotes (7, true), std::vector<int> { 61 });
}

TEST (HarvexKeyState, NoteSetsReadAllOffFirstAndFollowEveryChange)
{
    HarvexKeyState keys (nullptr);

    // Layer 0 is never reset, layer 13 is; both must start all off.
    for (int layer : { 0, 13 })
    {
        EXPECT_TRUE (keys.getLayerNotes (layer, true).empty()) << layer;
        EXPECT_EQ (keys.getLayerNotes (layer, false), allNotes()) << layer;
    }

    // 128 and -1 lie outside 0..127 and are dropped while the rest of the list still counts. The
    // result comes back sorted, not in the order given, and the off set shrinks to 128 - 3 = 125.
    keys.setKeys ({ 64, 60, 62, 128, -1 }, 0, true);
    EXPECT_EQ (keys.getLayerNotes (0, true), (std::vector<int> { 60, 62, 64 }));
    EXPECT_EQ (keys.getLayerNotes (0, false).size(), 125u);

    keys.setKey (62, 0, false);
    // Each listed note flips by itself: 0 comes on and 60 goes off, so {60, 64} becomes {0, 64}.
    keys.getLayer (0)->toggleNotes ({ 0, 60 });
    EXPECT_EQ (keys.getLayerNotes (0, true), (std::vector<int> { 0, 64 }));

    keys.setAllKeys (0, true, false);
    EXPECT_EQ (keys.getLayerNotes (0, true), allNotes());
    EXPECT_TRUE (keys.getLayerNotes (0, false).empty());

    // Layer 13 is filled first so that the reset has something to clear; both its on set and its
    // off set must follow.
    keys.setAllKeys (13, true, true);
    keys.resetTransientLayers();
    EXPECT_TRUE (keys.getLayerNotes (13, true).empty());
    EXPECT_EQ (keys.getLayerNotes (13, false), allNotes());
}

TEST (HarvexKeyState, OutOfRangeLayersAndNotesAreIgnored)
{
    HarvexKeyState keys (nullptr);

    EXPECT_EQ (keys.getLayer (-1), nullptr);
    EXPECT_EQ (keys.getLayer (numLayers), nullptr);
    // A refused layer or note must not write elsewhere. The loop at the end reads all 128 words
    // and would show a bit that slipped into another note or layer.
    keys.setKey (60, numLayers, true);
    keys.setKey (128, 0, true);
    keys.setKey (-1, 0, true);
    keys.setAllKeys (-1, true, true);

    EXPECT_FALSE (keys.isKeyOn (60, numLayers));
    EXPECT_FALSE (keys.isKeyOn (128, 0));
    EXPECT_TRUE (keys.getLayerNotes (numLayers, true).empty());
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (keys.getKeyWord (n), 0u) << n;
}

TEST (HarvexKeyState, TransientResetLeavesTheLastingLayersAlone)
{
    HarvexKeyState keys (nullptr);
    for (int layer = 0; layer < numLayers; ++layer)
        keys.setKeys ({ 21, 60, 108 }, layer, true);

    keys.resetTransientLayers();

    // The layers a transient reset must leave. A change to which layers last has to be entered
    // here and in the audio thread test below.
    const std::vector<int> lasting { 0, 3, 4, 5, 7, 11, 12 };
    for (int layer = 0; layer < numLayers; ++layer)
    {
        const bool kept = std::find (lasting.begin(), lasting.end(), layer) != lasting.end();
        const auto expected = kept ? std::vector<int> { 21, 60, 108 } : std::vector<int>();
        EXPECT_EQ (keys.getLayerNotes (layer, true), expected) << "layer " << layer;
    }
}

TEST (HarvexKeyState, TheAudioThreadsWritesAndResetReadBackAsTheMessageThreads)
{
    // The audio thread's forms write the words themselves and only flag the layers' note sets as
    // stale; the sets are built once first, so that a write that left a flag down shows old sets.
    for (const bool fromAudioThread : {false, true})
    {
        SCOPED_TRACE (fromAudioThread ? "audio thread" : "message thread");
        HarvexKeyState keys (nullptr);
        CountingListener listener;
        keys.addChangeListener (&listener);
        for (int layer = 0; layer < numLayers; ++layer)
            ASSERT_TRUE (keys.getLayerNotes (layer, true).empty());

        // Runs the job on a fresh thread and joins it, or calls it in place. Because of the join
        // the writes are finished before the message thread reads, so this test compares results
        // and does not race.
        const auto run = [fromAudioThread] (const std::function<void()>& job)
        {
            if (fromAudioThread)
                std::thread (job).join();
            else
                job();
        };
        run (
            [&]
            {
                for (int layer = 0; layer < numLayers; ++layer)
                    for (auto note : {21, 60, 108})
                        fromAudioThread ? keys.setKeyFromAudioThread (note, layer, true)
                                        : keys.setKey (note, layer, true);
                // One bit goes off again, so clearing is covered too: layer 2 ends with {21, 108}
                // and 126 notes off.
                fromAudioThread ? keys.setKeyFromAudioThread (60, 2, false) : keys.setKey (60, 2, false);
            });

        for (int layer = 0; layer < numLayers; ++layer)
        {
            const auto expected = layer == 2 ? std::vector<int>{21, 108} : std::vector<int>{21, 60, 108};
            EXPECT_EQ (keys.getLayerNotes (layer, true), expected) << "layer " << layer;
            EXPECT_EQ (keys.getLayerNotes (layer, false).size(), 128u - expected.size()) << "layer " << layer;
        }

        run ([&] { fromAudioThread ? keys.resetTransientLayersFromAudioThread() : keys.resetTransientLayers(); });

        const std::vector<int> lasting{0, 3, 4, 5, 7, 11, 12};
        // Builds the expected word from the layer numbers: 1 + 8 + 16 + 32 + 128 + 2048 + 4096 =
        // 6329 for notes 21, 60 and 108, and 0 for the rest.
        juce::uint32 lastingBits = 0;
        for (auto layer : lasting)
            lastingBits |= juce::uint32 (1) << layer;
        for (int layer = 0; layer < numLayers; ++layer)
        {
            const bool kept = std::find (lasting.begin(), lasting.end(), layer) != lasting.end();
            const auto expected = kept ? std::vector<int>{21, 60, 108} : std::vector<int>();
            EXPECT_EQ (keys.getLayerNotes (layer, true), expected) << "layer " << layer;
        }
        for (int note = 0; note < 128; ++note)
            EXPECT_EQ (keys.getKeyWord (note), note == 21 || note == 60 || note == 108 ? lastingBits : 0u) << note;

        pumpMessages (100);
        // At least one, because the test does not fix how many messages the writes are folded
        // into; what counts is that writes made in either form are announced at all.
        EXPECT_GE (listener.calls, 1);
        keys.removeChangeListener (&listener);
    }
}

TEST (HarvexKeyState, ScaleLayerHoldsTheScaleInEveryOctave)
{
    HarvexKeyState keys (nullptr);

    keys.updateScaleLayer ({ 0, 2, 4, 5, 7, 9, 11 });
    const auto whiteKeys = keys.getLayerNotes (3, true);
    // Ten full octaves give 70 notes, and the last, partial one adds 120, 122, 124, 125 and 127,
    // which makes 75.
    ASSERT_EQ (whiteKeys.size(), 75u);
    EXPECT_EQ (std::vector<int> (whiteKeys.begin(), whiteKeys.begin() + 8), (std::vector<int> { 0, 2, 4, 5, 7, 9, 11, 12 }));
    EXPECT_EQ (whiteKeys.back(), 127);

    // A new scale replaces the old one; pitch classes are taken mod 12.
    keys.updateScaleLayer ({ 13, -1 });
    // 13 counts as 1 and -1 as 11. The negative one needs care, since C++ gives -1 % 12 as -1,
    // which is no pitch class.
    auto expected = std::vector<int>();
    for (int n = 0; n < 128; ++n)
        if (n % 12 == 1 || n % 12 == 11)
            expected.push_back (n);
    EXPECT_EQ (keys.getLayerNotes (3, true), expected);

    keys.clearScaleLayer();
    EXPECT_TRUE (keys.getLayerNotes (3, true).empty());
}

// One counter's methods as member pointers, so that one test body can run on the sounding and the
// trigger counter alike. Since noexcept is part of a member pointer's type, dropping it from one
// of the methods declared so here stops this from compiling.
struct CounterCase
{
    const char* name;
    int (HarvexKeyState::*get) (int) const noexcept;
    void (HarvexKeyState::*increment) (int) noexcept;
    int (HarvexKeyState::*decrement) (int) noexcept;
    // The empty parameter list picks the overload that returns a new vector, not the one that
    // fills a caller's.
    std::vector<int> (HarvexKeyState::*notes)() const;
    void (HarvexKeyState::*clear)() noexcept;
};

class HarvexKeyStateCounters : public testing::TestWithParam<CounterCase>
{
};

TEST_P (HarvexKeyStateCounters, NeverGoBelowZero)
{
    const auto& c = GetParam();
    HarvexKeyState keys (nullptr);

    // A decrement at zero must stay there and report 0, not go to -1.
    EXPECT_EQ ((keys.*c.decrement) (60), 0);
    EXPECT_EQ ((keys.*c.get) (60), 0);

    (keys.*c.increment) (64);
    (keys.*c.increment) (60);
    (keys.*c.increment) (60);
    (keys.*c.increment) (128);
    (keys.*c.increment) (-1);
    // 60 was counted twice but is listed once; 128 and -1 left no trace.
    EXPECT_EQ ((keys.*c.notes)(), (std::vector<int> { 60, 64 }));

    // Decrement returns what is left: 2 goes to 1, then to 0, then stays at 0. A note leaves the
    // list when its count reaches 0, not at the first decrement.
    EXPECT_EQ ((keys.*c.decrement) (60), 1);
    EXPECT_EQ ((keys.*c.decrement) (60), 0);
    EXPECT_EQ ((keys.*c.decrement) (60), 0);
    EXPECT_EQ ((keys.*c.get) (60), 0);
    EXPECT_EQ ((keys.*c.notes)(), std::vector<int> { 64 });

    (keys.*c.clear)();
    EXPECT_TRUE ((keys.*c.notes)().empty());
    EXPECT_EQ ((keys.*c.decrement) (64), 0);
}

INSTANTIATE_TEST_SUITE_P (Both,
                          HarvexKeyStateCounters,
                          testing::Values (
                              CounterCase { "Sounding", &HarvexKeyState::getSoundingCount, &HarvexKeyState::incrementSoundingCount,
                                            &HarvexKeyState::decrementSoundingCount, &HarvexKeyState::getSoundingNotes,
                                            &HarvexKeyState::clearSoundingCounts },
                              CounterCase { "Trigger", &HarvexKeyState::getTriggerCount, &HarvexKeyState::incrementTriggerCount,
                                            &HarvexKeyState::decrementTriggerCount, &HarvexKeyState::getTriggeredNotes,
                                            &HarvexKeyState::clearTriggerCounts }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (HarvexKeyState, SnapshotsTellWhichKeysChangedSinceTheLastPaint)
{
    HarvexKeyState keys (nullptr);
    EXPECT_FALSE (keys.hasKeyChanged (60));

    keys.setKey (60, 0, true);
    EXPECT_TRUE (keys.hasKeyChanged (60));
    EXPECT_FALSE (keys.hasKeyChanged (61));
    // takeKeySnapshot stores the current word and returns the one stored before. Here that is 0,
    // though the word is already 1; after layer 5 joins, the next call returns 1 while the word is
    // 1 + 32 = 33.
    EXPECT_EQ (keys.takeKeySnapshot (60), 0u);
    EXPECT_FALSE (keys.hasKeyChanged (60));

    keys.setKey (60, 5, true);
    EXPECT_EQ (keys.takeKeySnapshot (60), 1u);

    // A change undone before the next paint is no change.
    keys.setKey (60, 2, true);
    keys.setKey (60, 2, false);
    EXPECT_FALSE (keys.hasKeyChanged (60));
    EXPECT_FALSE (keys.hasKeyChanged (128));
}

TEST (HarvexKeyState, EditorVelocitiesAndOctaves)
{
    HarvexKeyState keys (nullptr);
    EXPECT_EQ (keys.getVelocity (60), 0.0f);

    keys.setVelocity (60, 0.25f);
    // Writes outside 0..127 are dropped, and reads there give 0.
    keys.setVelocity (128, 1.0f);
    keys.setVelocity (-1, 1.0f);
    EXPECT_EQ (keys.getVelocity (60), 0.25f);
    EXPECT_EQ (keys.getVelocity (128), 0.0f);
    EXPECT_EQ (keys.getVelocity (-1), 0.0f);

    // Octaves round down, not toward zero: -1 belongs to octave -1, where plain -1 / 12 would give
    // 0, and -13 belongs to -2.
    const std::pair<int, int> octaves[] { { -13, -2 }, { -12, -1 }, { -1, -1 }, { 0, 0 }, { 11, 0 }, { 12, 1 }, { 60, 5 }, { 127, 10 } };
    for (auto [note, octave] : octaves)
        EXPECT_EQ (HarvexKeyState::octaveOf (note), octave) << note;
}

TEST (HarvexKeyState, ChangeMessagesArriveOncePerBurstFromAnyThread)
{
    HarvexKeyState keys (nullptr);
    CountingListener listener;
    keys.addChangeListener (&listener);

    for (int n = 0; n < 10; ++n)
        keys.setKey (n, 0, true);
    pumpMessages (50);
    EXPECT_EQ (listener.calls, 1);

    // With false as the last argument the layer changes silently: keys 0 to 9 go off, yet the
    // count stays 1.
    keys.setAllKeys (0, false, false);
    pumpMessages (50);
    EXPECT_EQ (listener.calls, 1);

    std::thread ([&] { keys.setKey (60, 0, true); }).join();
    // Polls for up to 100 x 20 ms, about two seconds, and stops as soon as the message caused by
    // the other thread arrives.
    for (int wait = 0; wait < 100 && listener.calls < 2; ++wait)
        pumpMessages (20);
    EXPECT_EQ (listener.calls, 2);

    keys.removeChangeListener (&listener);
}

TEST (HarvexKeyState, WritesOffTheMessageThreadAllocateNothing)
{
    HarvexKeyState keys (nullptr);
    CountingListener listener;
    keys.addChangeListener (&listener);
    // The chord and the room for 128 notes are allocated here, ahead of the counted section, so
    // that they do not show up in the count.
    const std::vector<int> chord { 60, 64, 67 };
    std::vector<int> sounding;
    sounding.reserve (128);
    // Starts at 1 so that the check fails if the thread never stores its count.
    std::size_t allocations = 1;

    std::thread ([&] {
        const harvex::test::ScopedAllocationCounter counter;
        for (int round = 0; round < 3; ++round)
        {
            keys.setKey (60, 0, true);
            keys.setKeys (chord, 14, true);
            keys.setAllKeys (10, false, true);
            keys.setKey (60, 0, false);
            keys.incrementSoundingCount (60);
            keys.incrementTriggerCount (60);
            keys.decrementSoundingCount (60);
            keys.decrementTriggerCount (60);
            keys.getSoundingNotes (sounding);
            keys.getTriggeredNotes (sounding);
            (void) keys.isKeyOn (64, 14);
        }
        allocations = counter.getCount();
    }).join();

    EXPECT_EQ (allocations, 0u);
    keys.removeChangeListener (&listener);
}

namespace
{
// A note's word holds bits of both writers, so an update that read, changed and stored it in
// separate steps could wipe out the other thread's bit.
void writersOnTwoThreadsNeverLoseEachOthersBits()
{
    HarvexKeyState keys (nullptr);
    CountingListener listener;
    keys.addChangeListener (&listener);
    constexpr int rounds = 2000;
    std::atomic<int> running { 2 };

    // Both threads write every note's word at once, each in its own layer; the last round leaves
    // layer 0 full and layer 14 holding the even notes.
    auto writer = [&] (int layer, bool evensOnly) {
        for (int round = 0; round < rounds; ++round)
        {
            // Each round fills the layer, flips every note off and then sets the wanted ones. For
            // the writer of even notes the odd ones are off only because of the flip, so a toggle
            // lost in the last round stays visible.
            keys.setAllKeys (layer, true, false);
            for (int n = 0; n < 128; ++n)
                keys.getLayer (layer)->toggleNote (n);
            for (int n = 0; n < 128; ++n)
                if (! evensOnly || n % 2 == 0)
                    keys.setKey (n, layer, true);
        }
        --running;
    };

    std::thread a (writer, 0, false);
    std::thread b (writer, 14, true);

    // The message thread reads note lists and delivers messages while the writers run, so reading
    // overlaps with writing. The lists are not checked here, as they may show any moment of a
    // round.
    while (running > 0)
    {
        (void) keys.getLayerNotes (0, true);
        (void) keys.getLayerNotes (14, false);
        pumpMessages (1);
    }

    // Both threads hold references to locals of this function, and the final checks need every
    // write to be done.
    a.join();
    b.join();

    std::vector<int> evens;
    for (int n = 0; n < 128; n += 2)
        evens.push_back (n);

    EXPECT_EQ (keys.getLayerNotes (0, true), allNotes());
    EXPECT_EQ (keys.getLayerNotes (14, true), evens);
    // 0x4001 is bit 14 plus bit 0; odd notes keep only bit 0.
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (keys.getKeyWord (n), n % 2 == 0 ? 0x4001u : 0x0001u) << n;

    pumpMessages (100);
    EXPECT_GE (listener.calls, 1);
    keys.removeChangeListener (&listener);
}
} // namespace

TEST (HarvexKeyState, WritersOnTwoThreadsNeverLoseEachOthersBits)
{
    writersOnTwoThreadsNeverLoseEachOthersBits();
}

// The same under ThreadSanitizer (suite name prefix "Tsan").
TEST (TsanHarvexKeyState, WritersOnTwoThreadsNeverLoseEachOthersBits)
{
    writersOnTwoThreadsNeverLoseEachOthersBits();
}
