/*
 * Checks how a MIDI take is recorded, finished and cleared. One test races an appending thread
 * against start, finish and reset on the main thread; the other adds two events per case to see
 * how finish moves a take to its start or rejects it.
 */
#include "engine/playback/MidiCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// The engine keeps appending while the message thread finishes and clears takes: a finished take
// never changes afterwards, and a cleared one stays empty until the next start.
TEST (MidiCapture, AFinishedTakeStaysAsItWasWhileTheAudioThreadGoesOnAppending)
{
    harvex::MidiCapture capture;
    std::atomic<bool> running{true};
    std::atomic<double> time{1000.0};

    std::thread audio (
        [&]
        {
            const juce::uint8 on[] = {0x90, 60, 100};
            while (running.load())
            {
                // Times are whole numbers one apart, so the shift made by finish brings the first
                // event to exactly 0, inside the window checked below.
                capture.add (time.load(), on, 3);
                time.store (time.load() + 1.0);
            }
        });

    for (int round = 0; round < 200; ++round)
    {
        capture.start();
        // finish holds a take only if its events differ in time, so each round waits until the
        // other thread has added three.
        while (capture.getNumEvents() < 3)
            std::this_thread::yield();

        ASSERT_TRUE (capture.finish());
        const auto n = capture.getNumEvents();
        const auto take = capture.getTake();
        std::this_thread::yield();
        EXPECT_EQ (capture.getNumEvents(), n) << "round " << round;
        EXPECT_EQ (capture.getTake().getNumEvents(), take.getNumEvents());
        EXPECT_GE (take.getEventTime (0), 0.0);
        EXPECT_LT (take.getEventTime (0), 1.0) << "the take starts at 0";

        capture.reset();
        std::this_thread::yield();
        EXPECT_EQ (capture.getNumEvents(), 0);
    }

    running = false;
    audio.join();
}

TEST (MidiCapture, FinishShiftsByTheFirstTimeCutTowardsZero)
{
    struct Case
    {
        double first, last;
        bool held;
        double shiftedFirst;
    };

    const juce::uint8 on[] = {0x90, 60, 100};

    for (const auto c : {Case{130.6, 500.0, true, 0.6}, Case{-2.5, 3.0, true, -0.5}, Case{0.25, 1.0, true, 0.25},
                         Case{7.0, 7.0, false, 0.0}})
    {
        harvex::MidiCapture capture;
        capture.start();
        // The later event goes in first, so the take has to order them by time. 130.6 is shifted
        // by 130 and leaves 0.6, -2.5 is shifted by -2 and leaves -0.5, and two events at 7.0 are
        // not held at all.
        capture.add (c.last, on, 3);
        capture.add (c.first, on, 3);
        EXPECT_EQ (capture.finish(), c.held) << c.first;
        EXPECT_EQ (capture.hasTake, c.held);
        EXPECT_EQ (capture.dragsCapture, c.held);
        if (c.held)
            EXPECT_NEAR (capture.getTake().getEventTime (0), c.shiftedFirst, 1e-9) << c.first;
        else
            EXPECT_EQ (capture.getNumEvents(), 0);
    }
}
} // namespace
