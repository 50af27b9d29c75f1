#pragma once

#include "ui/shell/kit/ViewClock.h"

#include <functional>
#include <vector>

namespace harvex
{

class HarvexManager;
class Blinkable;

/**
    The instance's one pulse: every 50 ms while a control is registered it moves a shared sweep and
    tells each registered control, so that all pulsing controls of an instance pulse in step. With
    DisplayState.blinkActive off the level stays at 1. The sweep survives stops. Message thread only.
*/
class BlinkableTimer : private ViewTimer
{
public:
    explicit BlinkableTimer (HarvexManager* manager);
    ~BlinkableTimer() override;

    /** The manager's timer, made on first use. */
    static BlinkableTimer& of (HarvexManager& manager);

    static constexpr int intervalMs = 50;

    /** Appends the control (twice when added twice) and starts the pulse when it is not running. */
    void addBlinkable (Blinkable*);
    /** Removes every occurrence; the pulse stops with the last control. */
    void removeBlinkable (Blinkable*);

    /** Between 1/3 and 1: min (max (sweep, 60), 180) / 180. */
    float getBlinkLevel() const noexcept;

    int getSweep() const noexcept { return sweep; }
    bool isRunning() const noexcept { return isTimerRunning(); }
    size_t getNumBlinkables() const noexcept { return blinkables.size(); }

private:
    void timerCallback() override;

    HarvexManager* manager;
    std::vector<Blinkable*> blinkables;
    int sweep = 0;
    int direction = 1;
};

/**
    The mix-in of a control that pulses: it registers with its instance's BlinkableTimer while it
    blinks and reads the level in blinkLevelChanged. A control must not stop from inside
    blinkLevelChanged (the tick walks the list); it defers that.
*/
class Blinkable
{
public:
    explicit Blinkable (HarvexManager* manager);
    virtual ~Blinkable();

    void startBlinking();
    void stopBlinking();

    /** Called on every tick while registered. */
    virtual void blinkLevelChanged() {}

    HarvexManager* manager;
    bool isBlinking = false;
    std::function<void()> onBlinkStart, onBlinkStop;

private:
    BlinkableTimer* findTimer() const;
};

} // namespace harvex
