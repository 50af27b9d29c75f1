#pragma once

#include <juce_events/juce_events.h>

namespace harvex
{

/**
    Tells the message thread from the audio thread without JUCE's MessageManager, whose thread test
    locks a mutex the message thread shares. A thread inside an audio callback is marked in a small
    process-wide table of atomics, which an audio thread reads without locking; every other thread
    asks JUCE as before.
*/
class AudioCallbackThread
{
public:
    /** Marks the calling thread as running an audio callback while it lives; a nested mark on the
        same thread does nothing. Allocates nothing and takes no lock. */
    AudioCallbackThread() noexcept;
    ~AudioCallbackThread();

    /** True while the calling thread is inside a marked audio callback. */
    static bool isCurrentThread() noexcept;

private:
    int slot = -1;

    JUCE_DECLARE_NON_COPYABLE (AudioCallbackThread)
};

/** The message thread's test, false at once on a marked audio thread. */
bool isMessageThread() noexcept;

} // namespace harvex
