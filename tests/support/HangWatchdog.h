#pragma once

#include <gtest/gtest.h>

namespace harvex::test
{

/**
    CTest kills a test that hangs and shows nothing of where it stood. Before that, this prints
    the stacks of every thread of the process (through gdb, when the machine has it), once per
    test that runs longer than HARVEX_TEST_WATCHDOG_SECONDS (100 unless set; 0 turns it off).
*/
void installHangWatchdog();

} // namespace harvex::test
