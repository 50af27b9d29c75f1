#pragma once

#include <juce_events/juce_events.h>

#include <vector>

namespace harvex
{

class ViewTimer;

/**
    The clock the views' timers and animations run on. In the plug-in it is JUCE's timer thread and
    millisecond counter; a test installs a ManualClock (ScopedViewClock) and advances it, so that no
    test sleeps to wait for a view. Message thread only.
*/
class ViewClock
{
public:
    virtual ~ViewClock() = default;

    /** Milliseconds on this clock. */
    virtual double nowMs() const = 0;

    /** The clock new timers join: the real one unless a test installed another. */
    static ViewClock& getCurrent();

    /** JUCE's clock. */
    static ViewClock& getReal();

protected:
    friend class ViewTimer;
    virtual void timerStarted (ViewTimer&) = 0;
    virtual void timerStopped (ViewTimer&) = 0;
};

/** A repeating timer on a ViewClock, used by views in place of juce::Timer. */
class ViewTimer
{
public:
    explicit ViewTimer (ViewClock& clock = ViewClock::getCurrent());
    virtual ~ViewTimer();

    void startTimer (int intervalMs);
    void stopTimer();
    bool isTimerRunning() const noexcept { return intervalMs > 0; }
    int getTimerInterval() const noexcept { return intervalMs; }

    virtual void timerCallback() = 0;

private:
    friend class RealViewClock;
    friend class ManualClock;

    ViewClock& clock;
    int intervalMs = 0;
    double nextDueMs = 0.0;
    std::unique_ptr<juce::Timer> realTimer;

    JUCE_DECLARE_NON_COPYABLE (ViewTimer)
};

/** A clock that moves only when told: advance() fires every timer that falls due, in time order. */
class ManualClock : public ViewClock
{
public:
    ~ManualClock() override;

    double nowMs() const override { return now; }

    /** Moves the clock on, calling each due timer once for every interval that passed. */
    void advance (double ms);

    int getNumRunningTimers() const noexcept { return (int) timers.size(); }

protected:
    void timerStarted (ViewTimer&) override;
    void timerStopped (ViewTimer&) override;

private:
    double now = 0.0;
    std::vector<ViewTimer*> timers;
};

/** Makes a clock the current one for its lifetime (tests). */
class ScopedViewClock
{
public:
    explicit ScopedViewClock (ViewClock& clock);
    ~ScopedViewClock();

private:
    ViewClock* previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedViewClock)
};

} // namespace harvex
