#include "core/HarvexAudioProcessor.h"
#include "core/state/HarvexKeyState.h"
#include "data/ExpressionTables.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using harvex::PluginVariant;

namespace
{
struct PlayingHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        return info;
    }
};

// A note event at its tick on the clock that the transport's start set to 0.
struct Note
{
    bool on;
    int note, tick;
};

/** A processor at 48 kHz and 120 bpm with a playing transport: 25 samples to a tick, so blocks
    of 500 samples are 20 ticks, and block k starts k x 20 ticks after the quantize grid's start. */
struct PlayerRig
{
    explicit PlayerRig (int blockToUse = 500)
        : block (blockToUse)
    {
        processor.setPlayHead (&head);
        processor.setRateAndBufferSizeDetails (48000.0, block);
        processor.prepareToPlay (48000.0, block);
        midi.ensureSize (65536);
    }

    ~PlayerRig() { processor.setPlayHead (nullptr); }

    std::vector<Note> run()
    {
        juce::AudioBuffer<float> buffer (2, block);
        processor.processBlock (buffer, midi);
        std::vector<Note> out;
        for (const auto meta : midi)
        {
            const auto type = meta.data[0] & 0xf0;
            if (type == 0x90 || type == 0x80)
                out.push_back (
                    {type == 0x90 && meta.data[2] > 0, meta.data[1], (int) ((samples + meta.samplePosition) / 25)});
        }
        samples += block;
        midi.clear();
        return out;
    }

    /** Runs blocks until the clock reaches the tick; returns everything they sent. */
    std::vector<Note> runUntil (int tick)
    {
        std::vector<Note> all;
        while (samples / 25 < tick)
        {
            const auto out = run();
            all.insert (all.end(), out.begin(), out.end());
        }
        return all;
    }

    void press (std::initializer_list<int> notes, int position = 0)
    {
        for (auto n : notes)
            midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 100), position);
    }
    void release (std::initializer_list<int> notes, int position = 0)
    {
        for (auto n : notes)
            midi.addEvent (juce::MidiMessage::noteOff (1, n), position);
    }

    /** An "Up" arpeggio of sixteenths (240 ticks) at half length; the first pass takes it in. */
    void arpeggio (bool latch = false, bool quantize = false, int behaviour = 3)
    {
        auto& s = processor.getManager().getState();
        s.arpState.isArpOn = true;
        s.arpState.arpPatternId = 1;
        s.arpState.arpTimingId = 13;
        s.arpState.arpNoteDurationPercentage = 50;
        s.arpState.arpLatchOn = latch;
        s.arpState.arpQuantizeOn = quantize;
        s.triggerState.groupPlaybackBehaviour = behaviour;
        run();
    }

    int block;
    long samples = 0;
    PlayingHead head;
    HarvexAudioProcessor processor{PluginVariant::instrument};
    juce::MidiBuffer midi;
};

std::vector<Note> ons (const std::vector<Note>& events)
{
    std::vector<Note> out;
    for (const auto& e : events)
        if (e.on)
            out.push_back (e);
    return out;
}

std::vector<int> pitches (const std::vector<Note>& events)
{
    std::vector<int> out;
    for (const auto& e : events)
        out.push_back (e.note);
    return out;
}

std::vector<int> ticks (const std::vector<Note>& events)
{
    std::vector<int> out;
    for (const auto& e : events)
        out.push_back (e.tick);
    return out;
}
} // namespace

//==============================================================================
TEST (TransformerPlayers, KeysOfOneBlockSoundAsOneChordAndATakenBackKeyNotAtAll)
{
    PlayerRig rig;
    rig.run();
    rig.press ({60}, 0);
    rig.press ({64}, 250);
    rig.press ({67}, 100);
    rig.release ({67}, 300);
    const auto out = rig.run();

    // One chord at the last start's position; 67 went down and up in the same block.
    EXPECT_EQ (pitches (out), (std::vector<int>{60, 64}));
    ASSERT_EQ (out.size(), 2u);
    EXPECT_TRUE (out[0].on && out[1].on);
    EXPECT_EQ (out[0].tick, out[1].tick);

    rig.release ({60, 64});
    EXPECT_EQ (pitches (rig.run()), (std::vector<int>{60, 64}));
}

TEST (TransformerPlayers, ArpeggioPlaysItsStepsAndStopsAtOnceOnRelease)
{
    PlayerRig rig;
    rig.arpeggio();
    const auto start = (int) (rig.samples / 25);
    rig.press ({60, 64, 67});
    auto out = rig.runUntil (start + 1000);

    // Up, a step every 240 ticks from the block the keys came in, each half a step long.
    EXPECT_EQ (pitches (ons (out)), (std::vector<int>{60, 64, 67, 60, 64}));
    EXPECT_EQ (ticks (ons (out)), (std::vector<int>{start, start + 240, start + 480, start + 720, start + 960}));
    ASSERT_GE (out.size(), 2u);
    EXPECT_EQ (out[1].tick, start + 120);
    EXPECT_FALSE (out[1].on);

    // Released while 64 sounds: its note-off leaves at the block's first sample, then nothing.
    rig.release ({60, 64, 67});
    const auto releaseTick = (int) (rig.samples / 25);
    out = rig.run();
    ASSERT_EQ (out.size(), 1u);
    EXPECT_FALSE (out[0].on);
    EXPECT_EQ (out[0].note, 64);
    EXPECT_EQ (out[0].tick, releaseTick);
    EXPECT_TRUE (rig.runUntil (releaseTick + 2000).empty());
}

TEST (TransformerPlayers, ArpeggioStartedLateInABlockKeepsItsLaterStepsForLaterBlocks)
{
    // 2048 samples are 81.92 ticks; keys at sample 1500 (tick 60) start 80-tick steps there. The
    // note-off at 100 and the next step at 140 lie beyond this block and leave in the next one
    // on their own ticks, not squeezed onto this block's last sample.
    PlayerRig rig (2048);
    rig.arpeggio();
    rig.processor.getManager().getState().arpState.arpTimingId = 18;
    rig.run();
    const auto start = rig.samples;
    rig.press ({60, 64}, 1500);
    const auto first = rig.run();
    ASSERT_EQ (first.size(), 1u);
    EXPECT_TRUE (first[0].on);
    EXPECT_EQ (first[0].tick, (int) ((start + 1500) / 25));

    const auto second = rig.run();
    ASSERT_EQ (second.size(), 2u);
    EXPECT_FALSE (second[0].on);
    EXPECT_EQ (second[0].tick, (int) (start / 25) + 100);
    EXPECT_EQ (second[1].note, 64);
    EXPECT_EQ (second[1].tick, (int) (start / 25) + 140);
}

TEST (TransformerPlayers, FollowKeepsTheStepAndRetriggerRestarts)
{
    // The change comes 600 ticks in, after the third step (index 2): Follow goes on with the
    // fourth step of the new chord (its first note again, the order has three steps) on the old
    // grid, Retrigger starts the new chord over at the change.
    for (const int behaviour : {2, 3})
    {
        SCOPED_TRACE (behaviour);
        PlayerRig rig;
        rig.arpeggio (false, false, behaviour);
        const auto start = (int) (rig.samples / 25);
        rig.press ({60, 64, 67});
        rig.runUntil (start + 600); // steps at 0, 240 and 480 have started

        rig.release ({60, 64, 67});
        rig.press ({62, 65, 69});
        const auto change = (int) (rig.samples / 25);
        const auto out = ons (rig.runUntil (start + 1500));
        ASSERT_GE (out.size(), 3u);

        if (behaviour == 2)
        {
            // The step grid goes on: the next note-on falls on start + 720.
            EXPECT_EQ (out[0].tick, start + 720);
            EXPECT_EQ (out[0].note, 62);
            EXPECT_EQ (out[1].tick, start + 960);
            EXPECT_EQ (out[1].note, 65);
        }
        else
        {
            // A new pattern from the change on: its first step at once.
            EXPECT_EQ (out[0].tick, change);
            EXPECT_EQ (out[0].note, 62);
            EXPECT_EQ (out[1].tick, change + 240);
            EXPECT_EQ (out[1].note, 65);
        }
    }
}

TEST (TransformerPlayers, FollowChangeInAnOddStepKeepsTheStepPosition)
{
    // Changing the chord between the first and second step with Follow: the second note-on
    // comes from the new chord, at the second step's tick.
    PlayerRig rig;
    rig.arpeggio (false, false, 2);
    const auto start = (int) (rig.samples / 25);
    rig.press ({60, 64, 67});
    rig.runUntil (start + 100);
    rig.release ({60, 64, 67});
    rig.press ({62, 65, 69});
    const auto out = ons (rig.runUntil (start + 500));
    ASSERT_EQ (out.size(), 2u);
    EXPECT_EQ (out[0].note, 65);
    EXPECT_EQ (out[0].tick, start + 240);
    EXPECT_EQ (out[1].note, 69);
    EXPECT_EQ (out[1].tick, start + 480);
}

TEST (TransformerPlayers, LatchedQuantizedChangeWaitsForTheQuantizePoint)
{
    PlayerRig rig;
    rig.arpeggio (true, true);
    // The clock's grid starts with the transport: a beat is 960 ticks, 48 blocks.
    rig.runUntil (960);
    rig.press ({60, 64, 67});
    auto out = rig.runUntil (1000);
    ASSERT_FALSE (ons (out).empty());
    EXPECT_EQ (ons (out)[0].tick, 960);
    rig.release ({60, 64, 67});
    rig.runUntil (960 + 660); // the latch holds the chord

    // 300 ticks before the next beat: the old pattern plays on until then, the new one starts on
    // it. The new chord shares C with the old one.
    rig.press ({60, 65, 69});
    out = rig.runUntil (1920 + 500);
    std::vector<Note> before, after;
    for (const auto& e : ons (out))
        (e.tick < 1920 ? before : after).push_back (e);

    EXPECT_EQ (pitches (before), (std::vector<int>{60})); // the old chord's step at 960 + 720
    EXPECT_EQ (ticks (before), (std::vector<int>{960 + 720}));
    ASSERT_GE (after.size(), 2u);
    EXPECT_EQ (after[0].note, 60);
    EXPECT_EQ (after[0].tick, 1920);
    EXPECT_EQ (after[1].note, 65);
    EXPECT_EQ (after[1].tick, 1920 + 240);

    // Every note of the old chord has ended by the quantize point; the shared C's note-offs
    // there come before the new pattern's first note-on, which goes on sounding.
    for (int pitch : {64, 67})
    {
        int balance = 0;
        for (const auto& e : out)
            if (e.note == pitch && e.tick <= 1920)
                balance += e.on ? 1 : -1;
        EXPECT_LE (balance, 0) << pitch;
    }
    std::vector<bool> sharedAtPoint;
    for (const auto& e : out)
        if (e.note == 60 && e.tick == 1920)
            sharedAtPoint.push_back (e.on);
    ASSERT_FALSE (sharedAtPoint.empty());
    EXPECT_TRUE (sharedAtPoint.back());
}

TEST (TransformerPlayers, LatchedChordPressedAgainWithOneKeyStops)
{
    PlayerRig rig;
    rig.arpeggio (true, false);
    rig.press ({60});
    rig.run();
    rig.release ({60});
    EXPECT_FALSE (ons (rig.runUntil (2000)).empty()); // latched: it goes on after the release

    rig.press ({60});
    rig.run();
    rig.release ({60});
    rig.run();
    EXPECT_TRUE (ons (rig.runUntil (5000)).empty());

    // The key that stopped it is not held by the latch: pressing it again starts it again.
    rig.press ({60});
    rig.run();
    rig.release ({60});
    EXPECT_FALSE (ons (rig.runUntil (7000)).empty());
}

TEST (TransformerPlayers, ALatchReplacedOnTheAudioThreadEndsAsOnTheMessageThread)
{
    // The audio thread clears a replaced latch note by note, the message thread the whole layer:
    // the same events leave and the layer keeps only the new chord either way.
    struct Outcome
    {
        std::vector<Note> out;
        std::vector<int> latched;
    };
    const auto play = [] (bool onAudioThread)
    {
        Outcome outcome;
        PlayerRig rig;
        rig.arpeggio (true, false);
        const auto scenario = [&]
        {
            rig.press ({60, 64, 67});
            rig.run();
            rig.release ({60, 64, 67});
            rig.runUntil (2000);
            rig.press ({62, 65, 69});
            rig.run();
            rig.release ({62, 65, 69});
            outcome.out = rig.runUntil (4000);
        };
        if (onAudioThread)
            std::thread (scenario).join();
        else
            scenario();

        auto& keys = rig.processor.getManager().getKeyState();
        for (int note = 0; note < 128; ++note)
            if (keys.isKeyOn (note, harvex::HarvexKeyState::arpeggioLatchLayer))
                outcome.latched.push_back (note);
        return outcome;
    };

    const auto message = play (false), audio = play (true);
    EXPECT_EQ (audio.latched, (std::vector<int>{62, 65, 69}));
    EXPECT_EQ (message.latched, audio.latched);
    EXPECT_EQ (pitches (audio.out), pitches (message.out));
    EXPECT_EQ (ticks (audio.out), ticks (message.out));

    auto sounded = pitches (ons (audio.out));
    std::sort (sounded.begin(), sounded.end());
    sounded.erase (std::unique (sounded.begin(), sounded.end()), sounded.end());
    EXPECT_EQ (sounded, (std::vector<int>{62, 65, 69}));
}

TEST (TransformerPlayers, QuantizedStrumStartsOnTheQuantizePoint)
{
    PlayerRig rig;
    auto& s = rig.processor.getManager().getState();
    s.strumState.isStrumOn = true;
    s.strumState.strumQuantizeOn = true;
    rig.runUntil (100);
    rig.press ({60, 64, 67}, 200);
    const auto out = ons (rig.runUntil (2000));
    ASSERT_EQ (out.size(), 3u);
    EXPECT_EQ (out[0].tick, 960);
    for (const auto& e : out)
        EXPECT_GE (e.tick, 960);
}

TEST (TransformerPlayers, StrummedKeyReleasedBeforeItsNoteSoundsNeverHangs)
{
    PlayerRig rig;
    auto& s = rig.processor.getManager().getState();
    s.strumState.isStrumOn = true;
    s.strumState.strumQuantizeOn = true;
    rig.runUntil (100);
    rig.press ({60, 64, 67});
    rig.run();
    rig.release ({64}); // long before the quantize point at 960
    auto out = rig.runUntil (2000);
    auto sounded = pitches (ons (out));
    std::sort (sounded.begin(), sounded.end());
    EXPECT_EQ (sounded, (std::vector<int>{60, 67}));

    rig.release ({60, 67});
    const auto later = rig.runUntil (3000);
    out.insert (out.end(), later.begin(), later.end());

    // Every note that started also ended, after its start.
    for (const auto& on : ons (out))
    {
        const auto off = std::find_if (
            out.begin(), out.end(), [&on] (const Note& e) { return ! e.on && e.note == on.note && e.tick >= on.tick; });
        EXPECT_NE (off, out.end()) << on.note;
    }
    EXPECT_TRUE (std::none_of (out.begin(), out.end(), [] (const Note& e) { return e.note == 64; }));
}

TEST (TransformerPlayers, LatchedShortestArpeggioInLargeBlocksAllocatesNothing)
{
    PlayerRig rig (2048);
    auto& s = rig.processor.getManager().getState();
    s.arpState.arpOctaveRange = 4;
    s.humanizeState.isHumanizeOn = true;
    rig.arpeggio (true, true);
    s.arpState.arpTimingId = 18; // the shortest step: 80 ticks, shorter than a block
    rig.run();

    const auto change = [&rig] (int i)
    {
        const auto root = 48 + (i % 3) * 2;
        rig.press ({root, root + 4, root + 7, root + 11});
        rig.run();
        rig.release ({root, root + 4, root + 7, root + 11});
        for (int b = 0; b < 4; ++b)
            rig.run();
    };
    for (int i = 0; i < 6; ++i)
        change (i);

    juce::AudioBuffer<float> buffer (2, 2048);
    harvex::test::ScopedAllocationCounter counter;
    for (int i = 0; i < 40; ++i)
    {
        const auto root = 48 + (i % 3) * 2;
        for (auto n : {root, root + 4, root + 7, root + 11})
            rig.midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 100), 0);
        rig.processor.processBlock (buffer, rig.midi);
        rig.midi.clear();
        for (auto n : {root, root + 4, root + 7, root + 11})
            rig.midi.addEvent (juce::MidiMessage::noteOff (1, n), 0);
        for (int b = 0; b < 4; ++b)
        {
            rig.processor.processBlock (buffer, rig.midi);
            rig.midi.clear();
        }
    }
    EXPECT_EQ (counter.getCount(), 0u);
}

TEST (TransformerPlayers, PhraseWithAChordStyleAlsoPlaysTheChordUntilItsKeysLetGo)
{
    PlayerRig rig;
    const harvex::ExpressionSet* phrases = nullptr;
    for (const auto& [id, set] : harvex::ExpressionTables::get().expressionSetsById)
        if (set->folder == "Phrases" && phrases == nullptr)
            phrases = set.get();
    ASSERT_NE (phrases, nullptr);

    // Style 2 ("CHORD + MELODY") sounds the chord at once; style 3 ("MELODY") leaves it out.
    for (const int style : {2, 3})
    {
        SCOPED_TRACE (style);
        auto& s = rig.processor.getManager().getState();
        s.expressionState.isExpressionOn = true;
        s.expressionState.expressionSetUuid = phrases->uuid;
        s.expressionState.expressionPhrasePlayStyle = style;
        rig.run();

        rig.press ({60, 64, 67});
        auto chordOns = 0;
        for (const auto& e : ons (rig.run()))
            chordOns += e.note == 60 || e.note == 64 || e.note == 67 ? 1 : 0;
        EXPECT_EQ (chordOns, style == 2 ? 3 : 0);

        rig.release ({60, 64, 67});
        const auto out = rig.runUntil ((int) (rig.samples / 25) + 2000);
        int offs = 0;
        for (const auto& e : out)
            offs += ! e.on && (e.note == 60 || e.note == 64 || e.note == 67) ? 1 : 0;
        EXPECT_EQ (offs >= 3, style == 2);
        rig.processor.getManager().getState().expressionState.isExpressionOn = false;
        rig.runUntil ((int) (rig.samples / 25) + 100);
    }
}
