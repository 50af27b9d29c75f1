/*
 * Replaces pthread's mutex lock and condition waits in the test binary, so that they add to
 * per-thread counters before they forward to glibc. The counters grow only while the thread's
 * counting flag is set; a ScopedLockWaitCounter sets it, remembers the values at its start and
 * returns differences. It therefore has to be created, read and destroyed on one thread. Under a
 * sanitizer the hooks are left out and the counts stay 0.
 */
#include "support/LockWaitCounter.h"

#include <juce_events/juce_events.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cerrno>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HARVEX_NO_LOCK_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HARVEX_NO_LOCK_HOOK 1
#endif
#endif

namespace
{
thread_local bool counting = false;
thread_local std::size_t locks = 0, waits = 0, watchedLocks = 0;
thread_local const void* lastLocked = nullptr;
// Shared by all threads, unlike the counters above: one thread picks the mutex, the others compare
// against it.
std::atomic<const void*> watched{nullptr};
} // namespace

#if ! HARVEX_NO_LOCK_HOOK

// The binary's own definitions take the place of glibc's; they forward to the versions found
// once at start-up. Until then (the look-up itself may lock) a lock spins on trylock.
namespace
{
using MutexLock = int (*) (pthread_mutex_t*);
using CondWait = int (*) (pthread_cond_t*, pthread_mutex_t*);
using CondTimedWait = int (*) (pthread_cond_t*, pthread_mutex_t*, const struct timespec*);
using CondClockWait = int (*) (pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*);

MutexLock realMutexLock = nullptr;
CondWait realCondWait = nullptr;
CondTimedWait realCondTimedWait = nullptr;
CondClockWait realCondClockWait = nullptr;

[[maybe_unused]] const bool resolved = []
{
    // RTLD_NEXT searches the libraries after this binary; otherwise the look-up could find the
    // replacements below, which would then call themselves without end.
    realMutexLock = reinterpret_cast<MutexLock> (dlvsym (RTLD_NEXT, "pthread_mutex_lock", "GLIBC_2.2.5"));
    realCondWait = reinterpret_cast<CondWait> (dlvsym (RTLD_NEXT, "pthread_cond_wait", "GLIBC_2.3.2"));
    realCondTimedWait = reinterpret_cast<CondTimedWait> (dlvsym (RTLD_NEXT, "pthread_cond_timedwait", "GLIBC_2.3.2"));
    realCondClockWait = reinterpret_cast<CondClockWait> (dlvsym (RTLD_NEXT, "pthread_cond_clockwait", "GLIBC_2.30"));
    return true;
}();
} // namespace

extern "C"
{
    __attribute__ ((visibility ("default"))) int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        if (counting)
        {
            ++locks;
            lastLocked = mutex;
            if (mutex == watched.load (std::memory_order_relaxed))
                ++watchedLocks;
            // Trying first tells a free mutex from a held one. Success is final and adds no wait,
            // also when a thread re-enters its own recursive mutex; after a failure the wait is
            // counted and the code below locks.
            if (pthread_mutex_trylock (mutex) == 0)
                return 0;
            ++waits;
        }

        if (realMutexLock != nullptr)
            return realMutexLock (mutex);

        int result;
        // Only EBUSY means try again; success or another error goes back to the caller.
        while ((result = pthread_mutex_trylock (mutex)) == EBUSY)
            sched_yield();
        return result;
    }

    __attribute__ ((visibility ("default"))) int pthread_cond_wait (pthread_cond_t* cond, pthread_mutex_t* mutex)
    {
        if (counting)
            ++waits;
        // Another static initialiser may wait before the start-up look-up has run, and a wait has
        // no trylock to fall back on.
        if (realCondWait == nullptr)
            realCondWait = reinterpret_cast<CondWait> (dlvsym (RTLD_NEXT, "pthread_cond_wait", "GLIBC_2.3.2"));
        return realCondWait (cond, mutex);
    }

    __attribute__ ((visibility ("default"))) int pthread_cond_timedwait (pthread_cond_t* cond, pthread_mutex_t* mutex,
                                                                         const struct timespec* until)
    {
        if (counting)
            ++waits;
        if (realCondTimedWait == nullptr)
            realCondTimedWait =
                reinterpret_cast<CondTimedWait> (dlvsym (RTLD_NEXT, "pthread_cond_timedwait", "GLIBC_2.3.2"));
        return realCondTimedWait (cond, mutex, until);
    }

    // What std::condition_variable's timed waits (and so juce::WaitableEvent) call.
    __attribute__ ((visibility ("default"))) int pthread_cond_clockwait (pthread_cond_t* cond, pthread_mutex_t* mutex,
                                                                         clockid_t clock, const struct timespec* until)
    {
        if (counting)
            ++waits;
        if (realCondClockWait == nullptr)
            realCondClockWait =
                reinterpret_cast<CondClockWait> (dlvsym (RTLD_NEXT, "pthread_cond_clockwait", "GLIBC_2.30"));
        return realCondClockWait (cond, mutex, clock, until);
    }
}

#endif

namespace harvex::test
{

// With locks at 5 here and 7 later, getLocks() gives 2, and an enclosing counter includes those 2
// as well. lastLocked has no saved value, so an inner counter clears it for the outer one too.
ScopedLockWaitCounter::ScopedLockWaitCounter()
    : startLocks (locks)
    , startWaits (waits)
    , startWatched (watchedLocks)
    , wasCounting (counting)
{
    lastLocked = nullptr;
    counting = true;
}

ScopedLockWaitCounter::~ScopedLockWaitCounter()
{
    // Restoring the earlier flag, not false, keeps an outer counter counting after an inner one
    // ends.
    counting = wasCounting;
}

std::size_t ScopedLockWaitCounter::getLocks() const noexcept
{
    return locks - startLocks;
}

std::size_t ScopedLockWaitCounter::getWaits() const noexcept
{
    return waits - startWaits;
}

const void* ScopedLockWaitCounter::getLastLocked() const noexcept
{
    return lastLocked;
}

void ScopedLockWaitCounter::watch (const void* mutex) noexcept
{
    watched.store (mutex);
}

std::size_t ScopedLockWaitCounter::getWatchedLocks() const noexcept
{
    return watchedLocks - startWatched;
}

const void* ScopedLockWaitCounter::findMessageThreadIdMutex()
{
    // Fetched before counting starts, as creating the manager may take locks that would spoil the
    // count of one.
    auto* messageManager = juce::MessageManager::getInstance();
    ScopedLockWaitCounter counter;
    [[maybe_unused]] const auto answer = messageManager->isThisTheMessageThread();
    return isAvailable() && counter.getLocks() == 1 ? counter.getLastLocked() : nullptr;
}

bool ScopedLockWaitCounter::isAvailable() noexcept
{
#if HARVEX_NO_LOCK_HOOK
    return false;
#else
    return true;
#endif
}

} // namespace harvex::test
