#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace harvex
{

class HarvexManager;

/**
    Runs an action that rebuilds the editor's views from the message loop rather than inside the
    row's own change handler: the rebuild deletes the row, its selector and the whole menu, and
    nothing of them may still be running then. Nothing happens once the row is gone.
*/
void runOutsideChangeHandler (juce::Component& row, std::function<void()> action);

/** The open editor builds its views anew from the state; without one nothing happens. */
void rebuildEditor (HarvexManager& manager);

} // namespace harvex
