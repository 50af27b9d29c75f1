// Interns the window-manager atoms on the test display. A headless X server without a window
// manager has none of them until some client creates them, and JUCE sets window properties it
// only looks up, so the first titled window on a fresh server dies of BadAtom.
#include <X11/Xlib.h>

#include <cstdio>

int main()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "PrepareDisplay: no X display to prepare\n");
        return 1;
    }

    const char* names[] = {"WM_PROTOCOLS",         "WM_TAKE_FOCUS",         "WM_DELETE_WINDOW",
                           "WM_CHANGE_STATE",      "WM_STATE",              "_NET_WM_PING",
                           "_NET_WM_WINDOW_TYPE",  "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WM_STATE",        "_NET_WM_STATE_HIDDEN",  "_NET_WM_ALLOWED_ACTIONS",
                           "_MOTIF_WM_HINTS",      "_NET_FRAME_EXTENTS",    "_NET_WORKAREA"};
    for (const auto* name : names)
        XInternAtom (display, name, False);

    XSync (display, False);
    XCloseDisplay (display);
    return 0;
}
