#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

/**
    Keeps the window's X events from waiting in Xlib's queue. Any Xlib call that waits for a reply
    reads whatever events the server has sent into the queue, and OpenGL's render thread makes such
    calls on JUCE's own connection every frame; JUCE takes its events only when the connection's
    socket has data, so an event read that way waits until another one comes in (a mouse button's
    press until its release, a release until the pointer next moves). While running, this finds
    events left in the queue and sends the window an event JUCE ignores, which wakes JUCE to take
    them all. A real-time timer, not the view clock: it answers the X server, not the view's state.
    Message thread.
*/
class XEventNudge : private juce::Timer
{
public:
    ~XEventNudge() override;

    /** Starts watching for the window of the component's peer; stops without one. */
    void start (juce::Component& component);
    void stop();
    bool isRunning() const noexcept { return isTimerRunning(); }

    /** Looks once: true when events were waiting and the window was sent its wake-up. */
    bool nudgeIfWaiting();

    static constexpr int intervalMs = 10;

    /** JUCE's own connection to the X server (a Display*), or nullptr without one. */
    static void* juceDisplay();

private:
    void timerCallback() override { nudgeIfWaiting(); }

    juce::Component::SafePointer<juce::Component> target;
    unsigned long wakeType = 0; // the client message's atom, made once: making it is a round trip
};

} // namespace harvex
