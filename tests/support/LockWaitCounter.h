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

    static bool isAvailable() noexcept;

private:
    std::size_t startLocks, startWaits;
    bool wasCounting;
};

} // namespace harvex::test
