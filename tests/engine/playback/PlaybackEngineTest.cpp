/*
 * Drives a whole processor block by block under a scripted host and checks what the playback
 * engine sends, and when. A Rig owns the host, the processor and a message log; its run calls
 * processBlock and gives each MIDI event an absolute tick, which ticksOf then filters by note.
 * Tests of timing fill slots or pass a list, call play, run enough blocks to get past the expected
 * starts and compare the ticks with the engine's origin. At 960 ticks a quarter note, an item at
 * the default speed lasts 1920 ticks, or 93.75 blocks.
 */
#include "core/HarvexAudioProcessor.h"
#include "theory/Chord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using harvex::PlaybackEngine;
using harvex::PlaybackSource;
using harvex::PlaybackStopRequest;
using harvex::PluginVariant;

namespace
{
// Reports whatever the test last wrote into its fields. Values are passed on unchecked, so a test
// can hand the engine NaN, infinities or a negative denominator.
struct ScriptedPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        // An empty result stands for a host that gives no position at all, which differs from one
        // that gives a position with bad values.
        if (! present)
            return {};
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        // With a numerator of 0 or less the signature is left unset, which is how a test plays a
        // host that reports a tempo but no signature.
        if (numerator > 0)
            info.setTimeSignature (TimeSignature{numerator, denominator});
        return info;
    }

    bool present = true, playing = false;
    double bpm = 120.0, ppq = 0.0;
    int numerator = 0, denominator = 4;
};

// One MIDI event with its absolute tick. The masks drop the channel, so 0x91 counts as an on just
// like 0x90, and velocity is not looked at. A one-byte message such as 0xff gets note -1.
struct Out
{
    int status, note;
    double tick;
    bool isOn() const { return (status & 0xf0) == 0x90; }
    bool isOff() const { return (status & 0xf0) == 0x80; }
};

struct MessageLog : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

// 48 kHz, 512 samples and 120 bpm: 20.48 ticks a block. The play head moves with the blocks.
struct Rig
{
    // 512 samples at 48 kHz are 0.010667 s, or 0.021333 quarter notes at 120 bpm, and times 960
    // that gives 20.48. A test that changes the host's tempo can't use this constant.
    static constexpr int block = 512;
    static constexpr double rate = 48000.0;
    static constexpr double ticksPerBlock = 20.48;

    Rig()
    {
        processor.setPlayHead (&head);
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
        midi.ensureSize (65536);
        playback().addActionListener (&log);
    }

    ~Rig()
    {
        // The log is declared after the processor and so is destroyed before it. Without this call
        // the engine would be left with a dangling listener.
        playback().removeActionListener (&log);
        processor.setPlayHead (nullptr);
    }

    std::vector<Out> run (int blocks = 1)
    {
        std::vector<Out> out;
        juce::AudioBuffer<float> buffer (2, block);
        for (int b = 0; b < blocks; ++b)
        {
            processor.processBlock (buffer, midi);
            // The start tick and length read from the transformer belong to the block just
            // processed, so events must be converted before the next processBlock. An event at
            // sample 256 of a 20.48-tick block lies 10.24 ticks after the block's start.
            auto& t = transformer();
            for (const auto meta : midi)
                out.push_back ({meta.data[0], meta.numBytes > 1 ? meta.data[1] : -1,
                                t.getBlockStartTick() + meta.samplePosition * t.getTicksThisBlock() / block});
            midi.clear();
            // The position moves on only after the block, so the first block sees exactly the ppq
            // the test has set. A stopped host stays where it is.
            if (head.playing)
                head.ppq += block / rate * head.bpm / 60.0;
        }
        return out;
    }

    juce::String takeMessages()
    {
        // Action messages reach their listeners asynchronously through the message queue, so after
        // handing them over the dispatch loop has to run before the log can be read. Clearing the
        // log makes each call return only what came since the last one.
        playback().deliverMessages();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        auto text = log.messages.joinIntoString (",");
        log.messages.clear();
        return text;
    }

    PlaybackEngine& playback() { return processor.getManager().getPlaybackEngine(); }
    harvex::Transformer& transformer() { return processor.getManager().getTransformer(); }
    harvex::ProgressionModel& model() { return processor.getManager().getProgressionModel(); }
    harvex::HarvexState& state() { return processor.getManager().getState(); }

    void putChord (int slot, std::vector<int> pitches, int tab = 0)
    {
        model().getSlot (slot, tab)->setChord (harvex::makeChordFromPitches (pitches));
    }

    // The play head is declared before the processor and so outlives it.
    ScriptedPlayHead head;
    HarvexAudioProcessor processor{PluginVariant::instrument};
    juce::MidiBuffer midi;
    MessageLog log;
};

PlaybackEngine::ItemList chords (std::initializer_list<std::vector<int>> list)
{
    PlaybackEngine::ItemList items;
    for (const auto& pitches : list)
        items.push_back (std::make_shared<harvex::PlayableItem> (pitches, 0.8f));
    return items;
}

// Keeps the order of the events. The result is empty when the note never occurs, so callers assert
// the size before they read an element.
std::vector<double> ticksOf (const std::vector<Out>& events, int note, bool on)
{
    std::vector<double> ticks;
    for (const auto& e : events)
        if (e.note == note && (on ? e.isOn() : e.isOff()))
            ticks.push_back (e.tick);
    return ticks;
}
} // namespace

//==============================================================================
TEST (PlaybackEngine, ListPlaysAtZeroLAndTwoLThenStopsAndStillSendsItsLastNoteOffs)
{
    Rig rig;
    rig.run (2);
    rig.playback().play ("browser", chords ({{60, 63}, {62, 65}, {66, 69}}));

    // The first block only sets the origin.
    EXPECT_TRUE (rig.run().empty());
    // The origin is known only once a block has run after play, and it falls back to -1 when
    // playback ends, so tests must read it in between.
    const auto origin = rig.playback().getOriginTick();
    EXPECT_DOUBLE_EQ (origin, rig.transformer().getBlockStartTick());
    EXPECT_DOUBLE_EQ (rig.playback().getElapsedTicks(), 0.0);

    // The second schedules the first item, whose events are already due.
    auto events = rig.run();
    ASSERT_EQ (ticksOf (events, 60, true).size(), 1u);
    EXPECT_NEAR (ticksOf (events, 60, true)[0], origin + Rig::ticksPerBlock, 1e-6);

    // Three items end at 5760 ticks and 300 blocks cover 6144, so the last note-offs and the stop
    // fall within this run.
    auto rest = rig.run (300);
    events.insert (events.end(), rest.begin(), rest.end());

    constexpr double length = 1920.0; // speed factor 2
    const int roots[] = {60, 62, 66};
    for (int k = 0; k < 3; ++k)
    {
        const auto on = ticksOf (events, roots[k], true);
        const auto off = ticksOf (events, roots[k], false);
        ASSERT_EQ (on.size(), 1u) << k;
        ASSERT_EQ (off.size(), 1u) << k;
        // Scheduled in the block after the one holding its start, at that block's first sample.
        EXPECT_GT (on[0] - origin, k * length - 1e-6) << k;
        EXPECT_LE (on[0] - origin, k * length + Rig::ticksPerBlock + 1e-6) << k;
        // The read head waits at the next start, so the note-offs leave with the next item.
        EXPECT_GE (off[0] - origin, (k + 1) * length - 1e-6) << k;
        EXPECT_LE (off[0] - origin, (k + 1) * length + Rig::ticksPerBlock + 1e-6) << k;
    }

    EXPECT_FALSE (rig.playback().isPlaying());
    EXPECT_EQ (rig.playback().getPlaybackItemIdx(), -1);
    EXPECT_DOUBLE_EQ (rig.playback().getOriginTick(), -1.0);
    EXPECT_EQ (rig.takeMessages(), "PlaybackStarted,PlaybackStopped");
}

TEST (PlaybackEngine, ScaleNotesLast350MsWithGapsOf50MsWhateverTheSpeed)
{
    Rig rig;
    // Twice the default factor would change the length of an ordinary item. The expected scale
    // timings below stay tied to milliseconds.
    rig.state().triggerState.playbackSpeedFactor = 4.0f;
    rig.run();
    rig.playback().play ("scale", chords ({{60}, {62}, {64}}));
    // The last note ends about 2 * 768 + 672 = 2208 ticks after the first starts, and 150 blocks
    // cover 3072.
    const auto events = rig.run (150);

    // 120 bpm: 350 ms is 672 ticks, 50 ms 96.
    std::vector<double> starts;
    for (const int note : {60, 62, 64})
    {
        const auto on = ticksOf (events, note, true);
        const auto off = ticksOf (events, note, false);
        ASSERT_EQ (on.size(), 1u);
        ASSERT_EQ (off.size(), 1u);
        // An on and its off each leave at a block's edge rather than at their exact tick, so the
        // distance between them may be out by about a block.
        EXPECT_NEAR (off[0] - on[0], 672.0, Rig::ticksPerBlock + 1.0);
        starts.push_back (on[0]);
    }
    EXPECT_NEAR (starts[1] - starts[0], 768.0, Rig::ticksPerBlock);
    EXPECT_NEAR (starts[2] - starts[1], 768.0, Rig::ticksPerBlock);
}

TEST (PlaybackEngine, AViewsStopCutsAtTheReadHeadAndDropsWhatHasNotStarted)
{
    Rig rig;
    rig.run();
    rig.playback().play ("browser", chords ({{60, 64}, {62, 65}}));
    auto events = rig.run (10);
    ASSERT_EQ (ticksOf (events, 60, true).size(), 1u);

    rig.playback().stop (PlaybackStopRequest::browser, false);
    // 200 blocks are 4096 ticks, well past the 1920 at which the second item would have started,
    // so its absence is due to the stop.
    events = rig.run (200);

    // The sounding notes end at once, long before their 1920 ticks; the next item never starts.
    ASSERT_EQ (ticksOf (events, 60, false).size(), 1u);
    EXPECT_LT (ticksOf (events, 60, false)[0], rig.transformer().getBlockStartTick() - 1500.0);
    EXPECT_TRUE (ticksOf (events, 62, true).empty());
    EXPECT_FALSE (rig.playback().isPlaying());
}

TEST (PlaybackEngine, StopRequestsStopOnlyTheSourcesTheyName)
{
    struct Case
    {
        PlaybackSource source;
        PlaybackStopRequest request;
        bool stops;
    };
    // A combined request covers either of its sources, and a request for another single source
    // leaves the playback alone. A multi source gives way to both requests tried here, even to
    // none.
    const Case cases[] = {
        {PlaybackSource::builder, PlaybackStopRequest::browser, false},
        {PlaybackSource::builder, PlaybackStopRequest::browserAndScaleExplorer, false},
        {PlaybackSource::builder, PlaybackStopRequest::builder, true},
        {PlaybackSource::builder, PlaybackStopRequest::all, true},
        {PlaybackSource::browser, PlaybackStopRequest::scaleExplorer, false},
        {PlaybackSource::browser, PlaybackStopRequest::browserAndScaleExplorer, true},
        {PlaybackSource::scaleExplorer, PlaybackStopRequest::scaleExplorer, true},
        {PlaybackSource::scaleExplorer, PlaybackStopRequest::browser, false},
        {PlaybackSource::multi, PlaybackStopRequest::builder, true},
        {PlaybackSource::multi, PlaybackStopRequest::none, true},
    };

    for (const auto& c : cases)
    {
        Rig rig;
        rig.putChord (0, {60});
        rig.playback().play (c.source, chords ({{60}}));
        rig.playback().stop (c.request, false);
        // No block has run since play, so both calls must have changed the playing state on the
        // calling thread, without help from the audio callback.
        EXPECT_EQ (rig.playback().isPlaying(), ! c.stops) << (int) c.source << " " << (int) c.request;
        // Whether it applied or not, the views hear of it.
        EXPECT_EQ (rig.takeMessages(), "PlaybackStarted,PlaybackStopped");
    }
}

//==============================================================================
TEST (PlaybackEngine, EmptySlotsTakeNoTimeAndARestTakesItsTimeAndKeepsTheTrackAlive)
{
    Rig rig;
    // Slot 1 stays empty and slot 3 holds a rest. In units of 1920 ticks, slot 0 starts at 0, slot
    // 2 at 1, the rest at 2 and slot 4 at 3.
    rig.putChord (0, {60});
    rig.putChord (2, {62});
    rig.model().getSlot (3, 0)->setChord (harvex::getRestChord());
    rig.putChord (4, {64});
    rig.run();

    rig.playback().play ("builder", {});
    auto events = rig.run (2);
    const auto origin = rig.playback().getOriginTick();
    // The published number is the slot's index plus one: slot 0 gives 1, and the rest in slot 3
    // gives 4 further down. With nothing playing it is -1.
    EXPECT_EQ (rig.model().playingSlotIdx.load(), 1);

    auto more = rig.run (150);
    events.insert (events.end(), more.begin(), more.end());
    ASSERT_EQ (ticksOf (events, 62, true).size(), 1u);
    EXPECT_NEAR (ticksOf (events, 62, true)[0] - origin, 1920.0, Rig::ticksPerBlock + 1e-6);

    // The rest: nothing sounds, the keep-alive runs, and the chord after it waits its turn.
    more = rig.run (50);
    EXPECT_EQ (rig.model().playingSlotIdx.load(), 4);
    EXPECT_TRUE (rig.playback().isKeepAliveWanted());
    // Called for its side effect: handing the messages on comes first, and the timer is expected
    // to be running afterwards. The text it returns is not needed.
    rig.takeMessages();
    EXPECT_TRUE (rig.playback().isTimerRunning());

    // Calling the callback by hand spares the test from waiting for the timer. The keep-alive then
    // shows up in the next block as one event with status 0xff.
    rig.playback().timerCallback();
    events = rig.run();
    EXPECT_EQ (std::count_if (events.begin(), events.end(), [] (const Out& e) { return e.status == 0xff; }), 1);

    events = rig.run (100);
    ASSERT_EQ (ticksOf (events, 64, true).size(), 1u);
    EXPECT_NEAR (ticksOf (events, 64, true)[0] - origin, 3 * 1920.0, Rig::ticksPerBlock + 1e-6);
    EXPECT_FALSE (rig.playback().isKeepAliveWanted());
}

TEST (PlaybackEngine, TheBuilderStopsAfterItsLastFilledSlotUnlessItLoops)
{
    for (const bool looping : {false, true})
    {
        Rig rig;
        rig.putChord (0, {60});
        rig.putChord (1, {62});
        rig.model().isLooping = looping;
        rig.run();
        rig.playback().play ("builder", {});

        // 95 blocks are 1945.6 ticks, just over one slot. The last of these 200 blocks starts
        // about 4075 ticks after the origin, so both slots are over and a looping builder is back
        // in slot 0, hence the second 60 and the slot number 1.
        const auto events = rig.run (2 * 95 + 10);
        EXPECT_EQ (ticksOf (events, 60, true).size(), looping ? 2u : 1u) << looping;
        EXPECT_EQ (ticksOf (events, 62, false).size(), 1u) << looping;
        EXPECT_EQ (rig.playback().isPlaying(), looping);
        EXPECT_EQ (rig.model().playingSlotIdx.load(), looping ? 1 : -1);
    }
}

TEST (PlaybackEngine, ASlotWithoutTimingFromAnOldDocumentStillMovesOn)
{
    Rig rig;
    rig.putChord (0, {60});
    rig.putChord (1, {62});
    // Slot 0 gets zero for both timing values. The second chord is still expected at 1920 ticks,
    // the length of an untouched slot, so the zeros may neither hold the builder in place nor make
    // the slot vanish.
    rig.model().getSlot (0, 0)->getState().setProperty ("durationCoefficient", 0.0, nullptr);
    rig.model().getSlot (0, 0)->getState().setProperty ("repeat", 0, nullptr);
    rig.run();
    rig.playback().play ("builder", {});

    const auto events = rig.run (2 + 100);
    const auto origin = rig.playback().getOriginTick();
    ASSERT_EQ (ticksOf (events, 62, true).size(), 1u);
    EXPECT_NEAR (ticksOf (events, 62, true)[0] - origin, 1920.0, Rig::ticksPerBlock + 1e-6);
}

//==============================================================================
TEST (PlaybackEngine, TempoAndTimeSignatureFollowThePlayHeadWithinTheirLimits)
{
    Rig rig;
    auto& manager = rig.processor.getManager();
    rig.head.bpm = 133.0;
    rig.head.numerator = 7;
    rig.head.denominator = 8;
    rig.run();
    EXPECT_DOUBLE_EQ (manager.getTempo(), 133.0);
    EXPECT_EQ (manager.getTimeSignatureNumerator(), 7);
    EXPECT_EQ (manager.getTimeSignatureDenominator(), 8);

    // 400 bpm is refused and the numerator of 0 leaves the signature unset, so both values must
    // survive from the block before.
    rig.head.bpm = 400.0;
    rig.head.numerator = 0;
    rig.run();
    EXPECT_DOUBLE_EQ (manager.getTempo(), 133.0);
    EXPECT_EQ (manager.getTimeSignatureNumerator(), 7);

    // 100 bpm would be acceptable, but without a position it never reaches the engine.
    rig.head.present = false;
    rig.head.bpm = 100.0;
    rig.run();
    EXPECT_DOUBLE_EQ (manager.getTempo(), 133.0);
}

TEST (PlaybackEngine, AHostsTempoAndSignatureOutsideTheirRangesLeaveTheLastGoodOnes)
{
    struct Case
    {
        double bpm;
        int numerator, denominator;
    };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    // The signature is taken or refused as a pair: a numerator of 7 was accepted with 8 in the
    // test above, but with a denominator of 0 or -8 the old 5/8 stays whole. Each case pairs this
    // with a tempo that is not finite or not positive.
    for (const auto c : {Case{nan, 7, 0}, Case{inf, 7, -8}, Case{-inf, 1000, 4}, Case{-120.0, 4, 1 << 30},
                         Case{0.0, std::numeric_limits<int>::max(), 8}})
    {
        Rig rig;
        auto& manager = rig.processor.getManager();
        rig.head.bpm = 133.0;
        rig.head.numerator = 5;
        rig.head.denominator = 8;
        // This block sets the good values that the bad ones must not replace, so it has to run
        // first.
        rig.run();

        rig.head.bpm = c.bpm;
        rig.head.numerator = c.numerator;
        rig.head.denominator = c.denominator;
        rig.run();
        EXPECT_DOUBLE_EQ (manager.getTempo(), 133.0) << c.bpm;
        EXPECT_EQ (manager.getTimeSignatureNumerator(), 5) << c.numerator << "/" << c.denominator;
        EXPECT_EQ (manager.getTimeSignatureDenominator(), 8) << c.numerator << "/" << c.denominator;
    }
}

// A position that no beat can be made of is not waited on: sync starts from the next usable one.
TEST (PlaybackEngine, DawSyncWaitsOutAHostPositionOutOfRange)
{
    const auto inf = std::numeric_limits<double>::infinity();

    // 3.0e9 is an ordinary finite number but exceeds the largest 32-bit integer, so a check for
    // NaN and infinity alone would not cover this list.
    for (const auto bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1.0e300, -1.0e300, 3.0e9})
    {
        Rig rig;
        rig.putChord (0, {60});
        rig.state().triggerState.externalPlayback = true;
        rig.head.playing = true;
        rig.head.ppq = bad;
        for (int b = 0; b < 3; ++b)
        {
            // run moves the position on after each block, so it is written again to give every
            // block the same bad value.
            rig.head.ppq = bad;
            rig.run();
        }
        EXPECT_FALSE (rig.playback().isPlaying()) << bad;
        EXPECT_FALSE (rig.playback().isWaitingForBeat()) << bad;

        // From 3.25, beat 4 comes in block 37, as for a host that was never out of range.
        rig.head.ppq = 3.25;
        // The 36th block starts at 3.25 + 35 * 0.021333 = 3.997, still short of the beat, and the
        // 37th at 4.018. Playback starts in the first block whose start has reached the beat.
        rig.run (36);
        EXPECT_FALSE (rig.playback().isPlaying()) << bad;
        rig.run();
        EXPECT_TRUE (rig.playback().isDawPlaying()) << bad;
    }
}

TEST (PlaybackEngine, DawSyncStartsOnTheNextWholeBeat)
{
    struct Case
    {
        double startPpq;
        int blocksBeforeStart;
    };
    // 0.02133 quarter notes a block: from 3.25, beat 4 comes in block 37.
    for (const auto c : {Case{3.25, 36}, Case{4.0, 0}})
    {
        Rig rig;
        rig.putChord (0, {60});
        rig.state().triggerState.externalPlayback = true;
        rig.head.ppq = c.startPpq;
        rig.head.playing = true;

        // For 4.0 this runs no block at all. A position already on a whole beat starts in the very
        // first block, so there is no waiting state to see.
        rig.run (c.blocksBeforeStart);
        EXPECT_FALSE (rig.playback().isPlaying()) << c.startPpq;
        EXPECT_TRUE (c.blocksBeforeStart == 0 || rig.playback().isWaitingForBeat());

        rig.run();
        EXPECT_TRUE (rig.playback().isPlaying()) << c.startPpq;
        EXPECT_TRUE (rig.playback().isDawPlaying());
        // The views hear of the host's change before they hear of the playback it caused.
        EXPECT_EQ (rig.takeMessages(), "DawStateChanged,PlaybackStarted");

        // Also when the host starts with the plug-in's clock, whose first block lies below tick 0.
        EXPECT_EQ (ticksOf (rig.run (2), 60, true).size(), 1u) << c.startPpq;
    }
}

TEST (PlaybackEngine, DawSyncRestartsTheProgressionWhenTheHostJumpsBack)
{
    Rig rig;
    rig.putChord (0, {60});
    rig.putChord (1, {62});
    rig.putChord (2, {64});
    rig.state().triggerState.externalPlayback = true;
    rig.head.ppq = 4.0;
    rig.head.playing = true;

    // Playback starts at once on beat 4, and the 100th block begins 2027 ticks later, so slot 1 is
    // sounding, which is slot number 2.
    auto events = rig.run (100);
    ASSERT_EQ (ticksOf (events, 62, true).size(), 1u);
    EXPECT_EQ (rig.model().playingSlotIdx.load(), 2);

    // The events of this block are thrown away. As the off for 62 is found only after the jump to
    // 0, the jump forward from about 6.1 to 16 must have left the chord sounding.
    rig.head.ppq = 16.0;
    rig.run();
    rig.head.ppq = 0.0;
    // Position 0 is a whole beat, so there is no wait: the restart, the new origin and the first
    // note all fit in three blocks.
    events = rig.run (3);

    // The sounding chord is cut, and slot 0 plays again.
    EXPECT_EQ (ticksOf (events, 62, false).size(), 1u);
    EXPECT_EQ (ticksOf (events, 60, true).size(), 1u);
    EXPECT_EQ (rig.model().playingSlotIdx.load(), 1);
    EXPECT_TRUE (rig.playback().isPlaying());
}

TEST (PlaybackEngine, AHostStopAfterItsStartBeatStopsAListWithoutDawSync)
{
    Rig rig;
    rig.head.ppq = 1.0;
    // External playback is not switched on here, so the running host starts nothing by itself. The
    // engine still follows its state, which the stop below depends on.
    rig.head.playing = true;
    rig.run (2);
    ASSERT_TRUE (rig.playback().isDawPlaying());

    rig.playback().play ("browser", chords ({{60}, {62}}));
    rig.run (5);
    ASSERT_TRUE (rig.playback().isPlaying());

    rig.head.playing = false;
    rig.run();
    EXPECT_FALSE (rig.playback().isPlaying());
    EXPECT_FALSE (rig.playback().isDawPlaying());
    EXPECT_EQ (rig.takeMessages(), "DawStateChanged,PlaybackStarted,DawStateChanged,PlaybackStopped");
}

//==============================================================================
TEST (PlaybackEngine, AFollowGroupRunsItsArpeggioOnAcrossTheChords)
{
    struct Case
    {
        int behaviour;
        int firstNoteOfSecondChord;
    };
    // Up over three notes in eighths (480 ticks), slots of 1920: the second chord's first step is
    // the fifth of the pattern when it runs on, and its first note when it starts over.
    for (const auto c : {Case{2, 65}, Case{3, 62}})
    {
        Rig rig;
        rig.putChord (0, {60, 64, 67});
        rig.putChord (1, {62, 65, 69});
        for (int s = 0; s < 2; ++s)
        {
            auto tree = rig.model().getSlot (s, 0)->getState();
            tree.setProperty ("groupId", 2, nullptr);
            tree.setProperty ("groupPlaybackBehaviour", c.behaviour, nullptr);
            tree.setProperty ("playbackPerformanceMode", 2, nullptr);
            tree.setProperty ("arpTiming", 10, nullptr);
            tree.setProperty ("arpPatternId", 1, nullptr);
            tree.setProperty ("arpNoteLength", 100, nullptr);
            tree.setProperty ("arpOctaveRange", 1, nullptr);
        }
        rig.run();
        rig.playback().play ("builder", {});
        const auto events = rig.run (2);
        // Must be read before the long run, since the origin is reset to -1 when the builder stops
        // at its end.
        const auto origin = rig.playback().getOriginTick();
        auto rest = rig.run (2 * 95 + 10);

        std::vector<std::pair<double, int>> ons;
        for (const auto& e : rest)
            if (e.isOn())
                ons.emplace_back (e.tick - origin, e.note);
        for (const auto& e : events)
            if (e.isOn())
                ons.emplace_back (e.tick - origin, e.note);
        // The later blocks were collected first, so the pairs need sorting by tick before an index
        // can stand for a step. 1920 / 480 gives four steps a slot and eight in all.
        std::sort (ons.begin(), ons.end());

        // Four steps a slot, nothing after the run.
        ASSERT_EQ (ons.size(), 8u) << c.behaviour;
        EXPECT_EQ (ons[0].second, 60) << c.behaviour;
        EXPECT_NEAR (ons[4].first, 1920.0, Rig::ticksPerBlock + 1e-6) << c.behaviour;
        EXPECT_EQ (ons[4].second, c.firstNoteOfSecondChord) << c.behaviour;
    }
}

TEST (PlaybackEngine, AMutedChordUnderScaleLockPlaysNothingButTakesItsTime)
{
    Rig rig;
    auto& trigger = rig.state().triggerState;
    trigger.scaleLockMode = 3;
    trigger.scaleLockChordMuted = true;
    trigger.scaleLock = true;
    rig.run();

    rig.playback().play ("browser", chords ({{60}, {62}}));
    const auto events = rig.run (2 * 95 + 10);
    EXPECT_TRUE (ticksOf (events, 60, true).empty());
    EXPECT_TRUE (ticksOf (events, 62, true).empty());
    // With no notes to follow, the list having ended is the only sign that the engine moved past
    // both muted items instead of sticking at the first.
    EXPECT_FALSE (rig.playback().isPlaying());
}
