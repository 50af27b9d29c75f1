#pragma once

#include <cstddef>

namespace harvex::test
{

/** Counts, on the calling thread while it lives, the mutexes it locks and the times it had to wait:
    a pthread_mutex_lock that found the mutex held, or a wait on a condition variable. A sanitizer
    owns these entry points, so there nothing is counted (isAvailable says so). */
class ScopedLockWaitCounter
{
public:
    ScopedLockWaitCounter();
    ~ScopedLockWaitCounter();

    std::size_t getLocks() const noexcept;
    std::size_t getWaits() const noexcept;

    /** The mutex this thread locked last while counting, or nullptr. */
    const void* getLastLocked() const noexcept;

    /** Counts, on every counting thread, the locks of this one mutex apart (nullptr stops it). */
    static void watch (const void* mutex) noexcept;
    std::size_t getWatchedLocks() const noexcept;

    static bool isAvailable() noexcept;

    /** The mutex behind JUCE's MessageManager::isThisTheMessageThread, found by calling it once
        on the calling thread; nullptr when it cannot be told (no hook, or not exactly one lock). */
    static const void* findMessageThreadIdMutex();

private:
    std::size_t startLocks, startWaits, startWatched;
    bool wasCounting;
};

} // namespace harvex::test
