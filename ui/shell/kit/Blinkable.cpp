/*
 * Keeps the pulsing controls of one instance in step by giving them a single timer and sweep.
 * startBlinking() registers a control and starts the timer if needed; each tick moves the sweep
 * before telling the controls, so they read the same level. Since even a control's destructor
 * reaches the timer through the manager, the manager must outlive its controls.
 */
#include "ui/shell/kit/Blinkable.h"

#include "core/HarvexManager.h"

#include <algorithm>

namespace harvex
{

BlinkableTimer::BlinkableTimer (HarvexManager* m)
    : manager (m)
{
}

BlinkableTimer::~BlinkableTimer()
{
    stopTimer();
}

BlinkableTimer& BlinkableTimer::of (HarvexManager& m)
{
    return m.getInstanceObject<BlinkableTimer>();
}

void BlinkableTimer::addBlinkable (Blinkable* b)
{
    blinkables.push_back (b);

    if (! isTimerRunning())
        startTimer (intervalMs);
}

void BlinkableTimer::removeBlinkable (Blinkable* b)
{
    blinkables.erase (std::remove (blinkables.begin(), blinkables.end(), b), blinkables.end());

    if (blinkables.empty())
        stopTimer();
}

float BlinkableTimer::getBlinkLevel() const noexcept
{
    return (float) std::clamp (sweep, 60, 180) / 180.0f;
}

void BlinkableTimer::timerCallback()
{
    if (manager != nullptr && ! manager->getState().displayState.blinkActive.get())
    {
        sweep = 720;
    }
    else
    {
        // The ends are tested with ==, so the sweep has to stay a multiple of 120. It climbs from
        // 0 to 720, falls to -120 and returns to 0: 14 ticks, or 700 ms, with the level at 1 from
        // 240 up.
        if (sweep == -120)
        {
            direction = 1;
            sweep = 0;
        }
        else
        {
            if (sweep == 720)
                direction = -1;

            sweep += 120 * direction;
        }
    }

    // By index: a control may not leave during the tick, but a copy would tell a gone one.
    for (size_t i = 0; i < blinkables.size(); ++i)
        blinkables[i]->blinkLevelChanged();
}

//==============================================================================
Blinkable::Blinkable (HarvexManager* m)
    : manager (m)
{
}

Blinkable::~Blinkable()
{
    if (auto* timer = findTimer())
        timer->removeBlinkable (this);
}

BlinkableTimer* Blinkable::findTimer() const
{
    return manager != nullptr ? &BlinkableTimer::of (*manager) : nullptr;
}

void Blinkable::startBlinking()
{
    if (auto* timer = findTimer())
        timer->addBlinkable (this);

    if (onBlinkStart)
        onBlinkStart();

    isBlinking = true;
}

void Blinkable::stopBlinking()
{
    if (auto* timer = findTimer())
        timer->removeBlinkable (this);

    isBlinking = false;

    // Runs even for a control that was not blinking.
    if (onBlinkStop)
        onBlinkStop();
}

} // namespace harvex
