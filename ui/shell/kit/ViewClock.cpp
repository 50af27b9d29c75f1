/*
 * Runs ViewTimers either on JUCE timers or on a clock moved by hand. A ViewTimer holds its
 * interval and due time and tells its clock when it starts or stops; the clock then arranges the
 * callbacks. A timer stays with the clock it was constructed with, so installing another affects
 * only timers made afterwards.
 */
#include "ui/shell/kit/ViewClock.h"

#include <algorithm>

namespace harvex
{

// Stays outside the unnamed namespace, since ViewTimer's friend declaration names
// harvex::RealViewClock.
class RealViewClock : public ViewClock
{
public:
    double nowMs() const override { return juce::Time::getMillisecondCounterHiRes(); }

protected:
    void timerStarted (ViewTimer& timer) override
    {
        struct Forwarder : juce::Timer
        {
            explicit Forwarder (ViewTimer& t)
                : owner (t)
            {
            }
            void timerCallback() override { owner.timerCallback(); }
            ViewTimer& owner;
        };

        // The forwarder is kept when the timer stops, so a restart reuses it.
        if (timer.realTimer == nullptr)
            timer.realTimer = std::make_unique<Forwarder> (timer);

        timer.realTimer->startTimer (timer.intervalMs);
    }

    void timerStopped (ViewTimer& timer) override
    {
        if (timer.realTimer != nullptr)
            timer.realTimer->stopTimer();
    }
};

namespace
{
    ViewClock* currentClock = nullptr;
}

ViewClock& ViewClock::getReal()
{
    static RealViewClock real;
    return real;
}

ViewClock& ViewClock::getCurrent()
{
    return currentClock != nullptr ? *currentClock : getReal();
}

//==============================================================================
ViewTimer::ViewTimer (ViewClock& c)
    : clock (c)
{
}

ViewTimer::~ViewTimer()
{
    stopTimer();
}

void ViewTimer::startTimer (int ms)
{
    // An interval of zero means stopped, so it cannot also describe a running timer.
    if (ms <= 0)
    {
        stopTimer();
        return;
    }

    // Must be read before intervalMs changes, as isTimerRunning() looks at that field.
    const auto wasRunning = isTimerRunning();
    intervalMs = ms;
    nextDueMs = clock.nowMs() + ms;

    // Leaving first keeps ManualClock from listing a restarted timer twice.
    if (wasRunning)
        clock.timerStopped (*this);

    clock.timerStarted (*this);
}

void ViewTimer::stopTimer()
{
    if (! isTimerRunning())
        return;

    intervalMs = 0;
    clock.timerStopped (*this);
}

//==============================================================================
ManualClock::~ManualClock()
{
    // Timers that outlive the clock would call into it; they stop first in any sound test.
    jassert (timers.empty());
}

void ManualClock::timerStarted (ViewTimer& timer)
{
    timers.push_back (&timer);
}

void ManualClock::timerStopped (ViewTimer& timer)
{
    timers.erase (std::remove (timers.begin(), timers.end(), &timer), timers.end());
}

void ManualClock::advance (double ms)
{
    const auto target = now + juce::jmax (0.0, ms);

    // One callback at a time, earliest due first; a callback may start, stop or delete timers.
    for (;;)
    {
        ViewTimer* next = nullptr;

        for (auto* t : timers)
            if (t->nextDueMs <= target && (next == nullptr || t->nextDueMs < next->nextDueMs))
                next = t;

        if (next == nullptr)
            break;

        now = next->nextDueMs;
        // The due time moves on before the callback, so a restart inside it keeps its new due
        // time, and nothing touches the timer afterwards in case it was deleted. A 20 ms timer
        // started at 0 and advanced by 50 fires at 20 and 40, and is next due at 60.
        next->nextDueMs += next->intervalMs;
        next->timerCallback();
    }

    now = target;
}

//==============================================================================
ScopedViewClock::ScopedViewClock (ViewClock& clock)
    : previous (currentClock)
{
    currentClock = &clock;
}

ScopedViewClock::~ScopedViewClock()
{
    currentClock = previous;
}

} // namespace harvex
