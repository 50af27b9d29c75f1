// The size hints go through JUCE's own connection (its X classes are declared only with this),
// so that they reach the server after JUCE's, not before them.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "settings-app/X11Window.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace x11
{

#if JUCE_LINUX || JUCE_BSD
namespace
{
    ::Display* openDisplay()
    {
        // A server that resets when its last client leaves refuses connections while it resets, and
        // a short-lived client (xprop, a status bar's query) may be leaving just as the program
        // starts: JUCE, a moment later, gets in, but would find no atoms. Ask again for a second.
        const char* name = std::getenv ("DISPLAY");
        for (int attempt = 0;; ++attempt)
        {
            if (auto* display = XOpenDisplay (nullptr))
                return display;
            if (name == nullptr || *name == 0 || attempt >= 40)
                return nullptr;
            std::this_thread::sleep_for (std::chrono::milliseconds (25));
        }
    }

    ::Display* getDisplay()
    {
        // Opened once and kept for the life of the process (see internWindowManagerAtoms).
        static ::Display* const display = openDisplay();
        return display;
    }
} // namespace

void internWindowManagerAtoms()
{
    auto* display = getDisplay();

    if (display == nullptr)
        return;

    const char* const names[] = {
        "WM_PROTOCOLS",       "WM_TAKE_FOCUS",        "WM_DELETE_WINDOW",        "WM_CHANGE_STATE",
        "WM_STATE",           "_NET_WM_PING",         "_NET_WM_WINDOW_TYPE",     "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_STATE",      "_NET_WM_STATE_HIDDEN", "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS",
        "_NET_FRAME_EXTENTS", "_NET_WORKAREA"};

    for (const auto* name : names)
        XInternAtom (display, name, False);

    XSync (display, False);
}

void setFixedSizeHints (juce::ComponentPeer& peer)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();

    if (display == nullptr || window == 0)
        return;

    const auto bounds = (peer.getBounds().toDouble() * peer.getPlatformScaleFactor()).toNearestInt();
    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    if (auto* hints = x->xAllocSizeHints())
    {
        hints->flags = PMinSize | PMaxSize | USPosition | USSize;
        hints->x = bounds.getX();
        hints->y = bounds.getY();
        hints->width = hints->min_width = hints->max_width = bounds.getWidth();
        hints->height = hints->min_height = hints->max_height = bounds.getHeight();
        x->xSetWMNormalHints (display, window, hints);
        x->xFree (hints);
        x->xFlush (display);
    }
}
#else
void internWindowManagerAtoms() {}
void setFixedSizeHints (juce::ComponentPeer&) {}
#endif

} // namespace x11
