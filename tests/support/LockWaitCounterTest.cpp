#include "support/LockWaitCounter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <thread>

using harvex::test::ScopedLockWaitCounter;

// A proof of "never waits" is only as good as what the counter sees: a free lock is counted as
// taken, a held one as a wait, and so is a wait on a condition or an event.
TEST (LockWaitCounter, SeesLocksTakenAndWaits)
{
    if (! ScopedLockWaitCounter::isAvailable())
        GTEST_SKIP() << "a sanitizer owns the lock entry points";

    juce::CriticalSection section;
    std::mutex mutex;
    {
        ScopedLockWaitCounter counter;
        {
            const juce::ScopedLock sl (section);
        }
        {
            const std::lock_guard<std::mutex> guard (mutex);
        }
        EXPECT_EQ (counter.getLocks(), 2u);
        EXPECT_EQ (counter.getWaits(), 0u);
    }

    std::atomic<bool> held{false};
    std::thread holder (
        [&]
        {
            const juce::ScopedLock sl (section);
            held = true;
            juce::Thread::sleep (50);
        });
    while (! held.load())
        std::this_thread::yield();

    ScopedLockWaitCounter counter;
    {
        const juce::ScopedLock sl (section);
    }
    juce::WaitableEvent event;
    event.wait (1);
    EXPECT_EQ (counter.getWaits(), 2u);
    holder.join();
}
