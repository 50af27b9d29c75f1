#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

/**
    Whether the component and every parent up to one on the desktop are visible: isShowing()
    without its question whether the window is minimised, which on X is a round trip to the server.
    The views' polling timers ask it for every tile twenty times a second.
*/
inline bool isVisibleOnDesktop (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
    {
        if (! c->isVisible())
            return false;
        if (c->isOnDesktop())
            return true;
    }
    return false;
}

} // namespace harvex
