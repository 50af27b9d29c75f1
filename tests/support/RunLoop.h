#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace harvex::test
{

/** Runs the message loop in steps of stepMs until done() holds or the time is up; whether it came.
    A loaded machine can hold messages back for a second or more, so a test waits for what it can
    observe rather than for a fixed time. */
inline bool runLoopUntil (const std::function<bool()>& done, int timeoutMs = 10000, int stepMs = 20)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (stepMs);
    }
    return true;
}

} // namespace harvex::test
