/*
 * Each call opens its own display connection, checks for XTEST, sends one fake pointer event and
 * closes the connection, so no X state is kept between calls.
 */
#include "PointerClicks.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
template <class Action>
bool withXTest (Action&& action)
{
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    const bool ok = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0;

    if (ok)
    {
        action (display);
        // Flushes the buffered request and waits until the server has processed it.
        XSync (display, False);
    }

    XCloseDisplay (display);
    return ok;
}
} // namespace

bool movePointerTo (int x, int y)
{
    return withXTest ([x, y] (Display* d) { XTestFakeMotionEvent (d, -1, x, y, 0); });
}

bool setLeftButton (bool down)
{
    return withXTest ([down] (Display* d) { XTestFakeButtonEvent (d, 1, down ? True : False, 0); });
}
