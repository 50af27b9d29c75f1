#include "ui/shell/kit/Blinkable.h"
#include "core/HarvexManager.h"

#include <gtest/gtest.h>

namespace harvex::test
{
namespace
{
    /** Notes the level the shared timer reports at each tick. */
    struct Pulsing : Blinkable
    {
        using Blinkable::Blinkable;
        void blinkLevelChanged() override { levels.push_back (BlinkableTimer::of (*manager).getBlinkLevel()); }
        std::vector<float> levels;
    };

    class BlinkableTest : public testing::Test
    {
    protected:
        // The clock first: the manager's timer joins it when it is made, and leaves it before it goes.
        ManualClock clock;
        ScopedViewClock scopedClock{clock};
        HarvexManager manager{nullptr};
        BlinkableTimer& timer = BlinkableTimer::of (manager);

        void tick (int n = 1) { clock.advance (BlinkableTimer::intervalMs * n); }
    };

    TEST_F (BlinkableTest, OneFullPeriodSweepsAndDipsTheLevel)
    {
        EXPECT_EQ (&BlinkableTimer::of (manager), &timer); // one per instance
        Pulsing p (&manager);
        p.startBlinking();
        EXPECT_TRUE (p.isBlinking);

        std::vector<int> sweeps;
        for (int i = 0; i < 15; ++i)
        {
            tick();
            sweeps.push_back (timer.getSweep());
        }

        EXPECT_EQ (sweeps, (std::vector<int>{120, 240, 360, 480, 600, 720, 600, 480, 360, 240, 120, 0, -120, 0, 120}));

        const float third = 1.0f / 3.0f, twoThirds = 2.0f / 3.0f;
        const std::vector<float> expected{twoThirds, 1, 1,         1,     1,     1,     1,        1,
                                          1,         1, twoThirds, third, third, third, twoThirds};
        ASSERT_EQ (p.levels.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR (p.levels[i], expected[i], 1e-6) << i;

        // The period is 14 ticks: the same sweep again 14 ticks on.
        const auto at = timer.getSweep();
        tick (14);
        EXPECT_EQ (timer.getSweep(), at);
    }

    TEST_F (BlinkableTest, SwitchedOffTheLevelStaysFull)
    {
        manager.getState().displayState.blinkActive = false;
        Pulsing p (&manager);
        p.startBlinking();
        tick (20);
        ASSERT_EQ (p.levels.size(), 20u);
        for (auto level : p.levels)
            EXPECT_FLOAT_EQ (level, 1.0f);

        // Switched back on, the pulse goes down from the top.
        manager.getState().displayState.blinkActive = true;
        tick();
        EXPECT_EQ (timer.getSweep(), 600);
    }

    TEST_F (BlinkableTest, RegistrationRunsTheTimerAndControlsShareOneSweep)
    {
        int starts = 0, stops = 0;
        Pulsing first (&manager), second (&manager);
        first.onBlinkStart = [&] { ++starts; };
        first.onBlinkStop = [&] { ++stops; };

        first.startBlinking();
        first.startBlinking(); // twice: listed twice, told twice a tick
        EXPECT_EQ (starts, 2);
        tick (3);
        EXPECT_EQ (first.levels.size(), 6u);

        second.startBlinking(); // later, yet in phase
        tick();
        EXPECT_EQ (first.levels.back(), second.levels.back());

        first.stopBlinking(); // one stop removes both entries
        EXPECT_EQ (stops, 1);
        EXPECT_FALSE (first.isBlinking);
        const auto told = first.levels.size();
        tick();
        EXPECT_EQ (first.levels.size(), told);
        EXPECT_TRUE (timer.isRunning());

        second.stopBlinking();
        EXPECT_FALSE (timer.isRunning());
        EXPECT_EQ (clock.getNumRunningTimers(), 0);

        // Two seconds later a new control continues the sweep where it stopped.
        const auto stoppedAt = timer.getSweep();
        clock.advance (2000);
        Pulsing third (&manager);
        third.startBlinking();
        tick();
        EXPECT_EQ (timer.getSweep(), stoppedAt + 120);
    }

    TEST_F (BlinkableTest, ADestroyedControlLeavesWithoutItsStopCallback)
    {
        int stops = 0;
        {
            Pulsing gone (&manager);
            gone.onBlinkStop = [&] { ++stops; };
            gone.startBlinking();
            EXPECT_EQ (timer.getNumBlinkables(), 1u);
        }
        EXPECT_EQ (stops, 0);
        EXPECT_EQ (timer.getNumBlinkables(), 0u);
        EXPECT_FALSE (timer.isRunning());
        tick (3); // nothing left to tell

        Pulsing never (&manager);
        never.stopBlinking(); // not registered: nothing happens but the flag and callback
        EXPECT_EQ (timer.getNumBlinkables(), 0u);
    }
} // namespace
} // namespace harvex::test
