/*
 * Tests timers on a clock moved by hand, so firing times are exact and no test waits. Each test
 * ties Counting timers to a ManualClock, advances it, and compares the recorded times.
 */
#include "ui/shell/kit/ViewClock.h"

#include <gtest/gtest.h>

namespace harvex::test
{
namespace
{
    // Records the clock's time at each tick, then runs onTick if one is set. The clock pointer
    // must be set before the first tick, because timerCallback() reads it unchecked.
    struct Counting : ViewTimer
    {
        using ViewTimer::ViewTimer;
        void timerCallback() override
        {
            times.push_back (clock->nowMs());
            if (onTick)
                onTick();
        }

        ManualClock* clock = nullptr;
        std::vector<double> times;
        std::function<void()> onTick;
    };

    TEST (ViewClockTest, AdvancingFiresEachDueTimerInTimeOrder)
    {
        ManualClock clock;
        Counting fast (clock), slow (clock);
        fast.clock = slow.clock = &clock;
        std::vector<char> order;
        fast.onTick = [&] { order.push_back ('f'); };
        slow.onTick = [&] { order.push_back ('s'); };

        fast.startTimer (50);
        slow.startTimer (120);
        // One millisecond short of the first due time, so nothing may fire yet.
        clock.advance (49);
        EXPECT_TRUE (fast.times.empty());

        clock.advance (201);
        // 49 + 201 = 250, and the tick due exactly at 250 is included. Each callback sees its own
        // due time, not the end of the advance.
        EXPECT_EQ (fast.times, (std::vector<double>{50, 100, 150, 200, 250}));
        EXPECT_EQ (slow.times, (std::vector<double>{120, 240}));
        EXPECT_EQ (order, (std::vector<char>{'f', 'f', 's', 'f', 'f', 's', 'f'}));
        EXPECT_DOUBLE_EQ (clock.nowMs(), 250.0);

        fast.stopTimer();
        slow.stopTimer();
    }

    TEST (ViewClockTest, ATimerStoppedOrRestartedInsideACallbackObeysAtOnce)
    {
        ManualClock clock;
        Counting once (clock), restarted (clock);
        once.clock = restarted.clock = &clock;
        once.onTick = [&] { once.stopTimer(); };
        restarted.onTick = [&] { restarted.startTimer (100); };

        once.startTimer (10);
        restarted.startTimer (10);
        clock.advance (250);

        EXPECT_EQ (once.times, (std::vector<double>{10}));
        // A restart counts from the callback's time: 10 + 100 = 110, then 210. The next tick, at
        // 310, lies beyond 250.
        EXPECT_EQ (restarted.times, (std::vector<double>{10, 110, 210}));
        EXPECT_EQ (clock.getNumRunningTimers(), 1);
        restarted.stopTimer();
        EXPECT_EQ (clock.getNumRunningTimers(), 0);
    }

    TEST (ViewClockTest, AScopedClockIsTheOneNewTimersJoin)
    {
        ManualClock clock;
        {
            const ScopedViewClock scoped (clock);
            EXPECT_EQ (&ViewClock::getCurrent(), &clock);

            // Given no clock, it joins the scoped one. Declared after scoped, it is destroyed
            // first.
            Counting timer;
            timer.clock = &clock;
            timer.startTimer (30);
            clock.advance (90);
            EXPECT_EQ (timer.times.size(), 3u);
        }

        EXPECT_EQ (&ViewClock::getCurrent(), &ViewClock::getReal());
        EXPECT_EQ (clock.getNumRunningTimers(), 0); // the timer left the clock with its destructor
    }
} // namespace
} // namespace harvex::test
