/*
 * Test events stamp the running test's start time and number into two atomics, and a detached
 * thread checks them against the clock once a second. At the limit it forks a child that becomes
 * gdb and attaches back to this process. Tests started before the install call leave no stamp.
 */
#include "support/HangWatchdog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <unistd.h>

namespace harvex::test
{
namespace
{
    using Clock = std::chrono::steady_clock;

    std::atomic<long long> testStartedAt{0};
    std::atomic<int> testNumber{0};

    long long now() { return std::chrono::duration_cast<std::chrono::seconds> (Clock::now().time_since_epoch()).count(); }

    struct StartTimes : testing::EmptyTestEventListener
    {
        void OnTestStart (const testing::TestInfo&) override
        {
            testStartedAt = now();
            ++testNumber;
        }
        void OnTestEnd (const testing::TestInfo&) override { testStartedAt = 0; }
    };

    void printStacks()
    {
        std::fprintf (stderr, "\n*** This test has not ended after its time: the stacks of every thread follow.\n");
        std::fflush (stderr);
        // Where the kernel lets a process trace only its descendants, the child could not attach
        // to its parent without this permission.
        prctl (PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        // Taken before the fork: in the child, getpid() would name the child.
        const auto pid = std::to_string (getpid());

        if (const auto child = fork(); child == 0)
        {
            dup2 (STDERR_FILENO, STDOUT_FILENO);
            execlp ("gdb", "gdb", "-p", pid.c_str(), "-batch", "-nx", "-ex", "thread apply all bt 40", (char*) nullptr);
            _exit (127);
        }
    }
} // namespace

void installHangWatchdog()
{
    const auto* setting = std::getenv ("HARVEX_TEST_WATCHDOG_SECONDS");
    // Text that does not begin with a number gives 0, which turns the watchdog off.
    const long long limit = setting != nullptr ? std::atoll (setting) : 100;

    if (limit <= 0)
        return;

    testing::UnitTest::GetInstance()->listeners().Append (new StartTimes);

    std::thread ([limit]
                 {
                     int reported = 0;
                     for (;;)
                     {
                         std::this_thread::sleep_for (std::chrono::seconds (1));
                         const auto started = testStartedAt.load();
                         const auto number = testNumber.load();
                         // Test numbers start at 1, so the initial 0 matches none. With a limit of
                         // 100, a test stamped 500 is reported once, from 600 on.
                         if (started != 0 && number != reported && now() - started >= limit)
                         {
                             reported = number;
                             printStacks();
                         }
                     }
                 })
        .detach();
}

} // namespace harvex::test
