#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the program asks of the X server itself, where JUCE leaves a gap. Without an X display
    (or on another system) these do nothing. */
namespace x11
{

/** Creates the window-manager atoms that JUCE's windows use but only look up. On a server without
    a window manager they do not exist, and the first titled window dies of BadAtom. Call it before
    JUCE opens its own connection: JUCE looks the atoms up once, then. The connection made here stays
    open, so that a server which resets when its last client leaves keeps the atoms. */
void internWindowManagerAtoms();

/** Gives the window manager the window's size as its smallest and largest size. JUCE writes the
    size hints again without those limits each time it sets a window's bounds, so call this after
    every move and resize. */
void setFixedSizeHints (juce::ComponentPeer& peer);

} // namespace x11
