#pragma once

#include <juce_core/juce_core.h>

namespace harvex
{

/** A message for the user that waits in the hub until an editor shows it. */
struct PendingNotification
{
    juce::String text;
    int kind = 1;
    /** The hub's notification count when it was queued; the view removes the entry by it. */
    int id = 0;
};

} // namespace harvex
