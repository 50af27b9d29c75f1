#include "engine/transformer/MidiSequenceOps.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace harvex;

namespace
{
// An event as the tests write it: "+60@0" is note 60 on at tick 0, "-60@960" its note-off.
struct Ev
{
    bool on;
    int note, tick;

    bool operator== (const Ev& o) const { return on == o.on && note == o.note && tick == o.tick; }
};

std::ostream& operator<< (std::ostream& os, const Ev& e)
{
    return os << (e.on ? "+" : "-") << e.note << "@" << e.tick;
}

Ev on (int note, int tick)
{
    return {true, note, tick};
}
Ev off (int note, int tick)
{
    return {false, note, tick};
}

juce::MidiBuffer make (const std::vector<Ev>& events)
{
    juce::MidiBuffer b;
    for (const auto& e : events)
        b.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.note, (juce::uint8) 100)
                         : juce::MidiMessage::noteOff (1, e.note),
                    e.tick);
    return b;
}

std::vector<Ev> read (const juce::MidiBuffer& b)
{
    std::vector<Ev> out;
    for (const auto m : b)
    {
        const bool isOn = (m.data[0] & 0xf0) == 0x90 && m.data[2] > 0;
        out.push_back ({isOn, m.data[1], m.samplePosition});
    }
    return out;
}

// A held C major chord from 0 to 1920.
const std::vector<Ev> heldChord{on (60, 0), on (64, 0), on (67, 0), off (60, 1920), off (64, 1920), off (67, 1920)};

// One beat of four short notes.
const std::vector<Ev> fourNotes{on (60, 0),   off (60, 120), on (62, 240), off (62, 360),
                                on (64, 480), off (64, 600), on (65, 720), off (65, 840)};
} // namespace

TEST (MidiSequenceOps, ScaleAndShiftedCopy)
{
    juce::MidiBuffer out;
    scaleTimes (make ({on (60, 10), off (60, 21)}), 2.0, 0.5, out);
    EXPECT_EQ (read (out), (std::vector<Ev>{on (60, 20), off (60, 42)})); // 42.5 truncates

    // The copy of the event at 0 lands after the event already at 10.
    appendShiftedCopy (make ({on (60, 0), off (60, 10)}), 10.0, out);
    EXPECT_EQ (read (out), (std::vector<Ev>{on (60, 0), off (60, 10), on (60, 10), off (60, 20)}));
}

TEST (MidiSequenceOps, SliceCarriesHeldNotesInAndClosesThemAtTheEnd)
{
    juce::MidiBuffer out;
    sliceWindow (make (heldChord), 960.0, 1440.0, true, true, out);
    EXPECT_EQ (read (out), (std::vector<Ev>{on (60, 960), on (64, 960), on (67, 960), off (60, 1440), off (64, 1440),
                                            off (67, 1440)}));

    // Without carrying or closing, only what lies inside remains.
    sliceWindow (make (heldChord), 960.0, 1440.0, false, false, out);
    EXPECT_TRUE (out.isEmpty());
}

TEST (MidiSequenceOps, SliceWindowEnds)
{
    juce::MidiBuffer out;
    // A note-on exactly at the end is dropped with closing and kept without.
    sliceWindow (make ({on (60, 100), off (60, 200)}), 0.0, 100.0, false, true, out);
    EXPECT_TRUE (out.isEmpty());
    sliceWindow (make ({on (60, 100), off (60, 200)}), 0.0, 100.0, false, false, out);
    EXPECT_EQ (read (out), (std::vector<Ev>{on (60, 100)}));

    // A note-off exactly at the start ends a carried note, which then does not start again.
    sliceWindow (make ({on (60, 0), off (60, 100), on (62, 150)}), 100.0, 200.0, true, false, out);
    EXPECT_EQ (read (out), (std::vector<Ev>{on (62, 150)}));
    sliceWindow (make ({on (60, 0), off (60, 100)}), 100.0, 200.0, false, false, out);
    EXPECT_EQ (read (out), (std::vector<Ev>{off (60, 100)}));
}

TEST (MidiSequenceOps, JoinTiesCommonNotes)
{
    const auto first = make ({on (60, 0), on (64, 0), on (67, 0), off (60, 960), off (64, 960), off (67, 960)});
    const auto second =
        make ({on (60, 960), on (65, 960), on (69, 960), off (60, 1920), off (65, 1920), off (69, 1920)});
    juce::MidiBuffer out, a, b;
    joinTied (first, second, 960.0f, out, a, b);

    EXPECT_EQ (read (out),
               (std::vector<Ev>{on (60, 0), on (64, 0), on (67, 0), off (64, 960), off (67, 960), on (65, 960),
                                on (69, 960), off (60, 1920), off (65, 1920), off (69, 1920)}));

    // Joining at the second's last event leaves the second out; empty inputs give nothing.
    joinTied (first, make ({on (62, 0), off (62, 500)}), 500.0f, out, a, b);
    EXPECT_EQ (read (out),
               (std::vector<Ev>{on (60, 0), on (64, 0), on (67, 0), off (60, 500), off (64, 500), off (67, 500)}));
    joinTied ({}, {}, 0.0f, out, a, b);
    EXPECT_TRUE (out.isEmpty());
}

TEST (MidiSequenceOps, LoopWindowWrapsAndPlacesOnTheTimeline)
{
    juce::MidiBuffer out, scratch;
    loopWindow (make (fourNotes), 1440.0, 960.0, 960.0, 10000.0, true, out, scratch);
    EXPECT_EQ (read (out), (std::vector<Ev>{on (64, 11440), off (64, 11560), on (65, 11680), off (65, 11800),
                                            on (60, 11920), off (60, 12040), on (62, 12160), off (62, 12280)}));

    // Closing cuts the note sounding at the end; a loop length that is not positive plays nothing.
    loopWindow (make (fourNotes), 0.0, 300.0, 960.0, 0.0, true, out, scratch);
    EXPECT_EQ (read (out), (std::vector<Ev>{on (60, 0), off (60, 120), on (62, 240), off (62, 300)}));
    for (const auto loop : {0.0, -960.0})
    {
        loopWindow (make (fourNotes), 0.0, 960.0, loop, 0.0, false, out, scratch);
        EXPECT_TRUE (out.isEmpty());
    }
}

TEST (MidiSequenceOps, ConsecutiveLoopWindowsPlayEveryEventOnce)
{
    // An 80-tick loop read block by block: every event of every loop arrives once, in order, at
    // its own tick, also when blocks span several loops, end exactly on a note, or end exactly on
    // the loop end where the last note's note-off lies.
    struct Case
    {
        int noteEnd;
        double block;
    };
    for (const auto& c : {Case{40, 300.0}, Case{80, 80.0}, Case{80, 160.0}, Case{80, 30.0}})
    {
        SCOPED_TRACE (std::to_string (c.noteEnd) + " / " + std::to_string (c.block));
        const auto pattern = make ({on (60, 0), off (60, c.noteEnd)});
        juce::MidiBuffer out, scratch;
        std::vector<Ev> all;
        for (double position = 0.0; position < 2400.0; position += c.block)
        {
            loopWindow (pattern, position, c.block, 80.0, 0.0, false, out, scratch);
            const auto events = read (out);
            all.insert (all.end(), events.begin(), events.end());
        }

        std::vector<Ev> expected;
        for (int loop = 0; loop < 30; ++loop)
        {
            if (c.noteEnd == 80 && loop > 0)
                expected.push_back (off (60, loop * 80));
            expected.push_back (on (60, loop * 80));
            if (c.noteEnd < 80)
                expected.push_back (off (60, loop * 80 + c.noteEnd));
        }
        // The last loop's note-off lies at the end of what was read.
        EXPECT_EQ (all, expected);
    }

    // A window that begins before the pattern starts holds only what follows its start.
    const auto pattern = make (fourNotes);
    juce::MidiBuffer out, scratch;
    loopWindow (pattern, -200.0, 500.0, 960.0, 0.0, false, out, scratch);
    EXPECT_EQ (read (out), (std::vector<Ev>{on (60, 0), off (60, 120), on (62, 240)}));
}

TEST (MidiSequenceOps, CutAtEndsWhatSoundsAcross)
{
    juce::MidiBuffer out;
    cutAt (make ({on (60, 0), off (60, 2000)}), 1000, false, 0, out);
    EXPECT_EQ (read (out), (std::vector<Ev>{off (60, 1000)}));

    // Keeping the earlier events, shifted; a note started after the cut leaves no trace.
    const auto events = make ({on (60, 0), on (62, 500), off (62, 800), off (60, 2000), on (64, 1200), off (64, 1500)});
    cutAt (events, 1000, true, 100, out);
    EXPECT_EQ (read (out), (std::vector<Ev>{on (60, 100), on (62, 600), off (62, 900), off (60, 1100)}));
    cutAtShifted (events, 1000, -1000, out);
    EXPECT_EQ (read (out), (std::vector<Ev>{off (60, 0)}));
}

TEST (MidiSequenceOps, EmptyInputGivesEmptyResult)
{
    juce::MidiBuffer empty, out, a, b;
    out.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), 0); // cleared by each operation

    scaleTimes (empty, 2.0, 5.0, out);
    EXPECT_TRUE (out.isEmpty());
    appendShiftedCopy (empty, 5.0, out);
    EXPECT_TRUE (out.isEmpty());
    sliceWindow (empty, 0.0, 100.0, true, true, out);
    EXPECT_TRUE (out.isEmpty());
    loopWindow (empty, 0.0, 100.0, 50.0, 0.0, true, out, a);
    EXPECT_TRUE (out.isEmpty());
    cutAt (empty, 0, true, 0, out);
    EXPECT_TRUE (out.isEmpty());
}

TEST (MidiSequenceOps, ReservedStorageAllocatesNothing)
{
    const auto pattern = make (fourNotes);
    juce::MidiBuffer out, scratch, a, b;
    for (auto* buffer : {&out, &scratch, &a, &b})
        buffer->ensureSize (16384);

    harvex::test::ScopedAllocationCounter counter;
    for (double position = 0.0; position < 9600.0; position += 1000.0)
    {
        loopWindow (pattern, position, 1000.0, 240.0, 5.0, position > 5000.0, out, scratch);
        sliceWindow (pattern, 100.0, 500.0, true, true, a);
        joinTied (pattern, pattern, 480.0f, out, a, b);
        cutAt (pattern, 500, true, 10, out);
    }
    EXPECT_EQ (counter.getCount(), 0u);
}
