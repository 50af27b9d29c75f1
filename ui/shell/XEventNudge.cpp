// JUCE's window system and its lock, which its header declares only with the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/shell/XEventNudge.h"

namespace harvex
{

XEventNudge::~XEventNudge()
{
    stopTimer();
}

void XEventNudge::start (juce::Component& component)
{
    target = &component;
    startTimer (intervalMs);
}

void XEventNudge::stop()
{
    stopTimer();
    target = nullptr;
}

void* XEventNudge::juceDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

bool XEventNudge::nudgeIfWaiting()
{
    auto* display = static_cast<::Display*> (juceDisplay());
    auto* peer = target != nullptr ? target->getPeer() : nullptr;
    if (display == nullptr || peer == nullptr)
        return false;

    const auto window = (::Window) (juce::pointer_sized_int) peer->getNativeHandle();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // Only what is in the queue already: the socket is not read here.
    if (window == 0 || XEventsQueued (display, QueuedAlready) == 0)
        return false;

    if (wakeType == 0)
        wakeType = XInternAtom (display, "HARVEX_WAKE", False);

    // A client message of a type no one handles: JUCE reads it off the socket, and every event
    // waiting in the queue with it.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = (Atom) wakeType;
    event.xclient.format = 32;
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
    return true;
}

} // namespace harvex
