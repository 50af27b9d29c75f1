#include "support/ProcessorStress.h"

#include <gtest/gtest.h>

// The audio callback of the default instrument, paced at real time for a second and a half, while
// the message thread does what a user does: after the warm-up and apart from the first block of a
// new sound, no block calls the heap or waits for a lock.
TEST (HarvexAudioProcessorRealTime, TheCallbackNeitherAllocatesNorWaitsWhileTheMessageThreadEdits)
{
    const auto figures = harvex::test::runProcessorStress (1.5, true);

    ASSERT_GT (figures.countedBlocks, 200u);
    EXPECT_GT (figures.edits, 100);
    EXPECT_GT (figures.soundChanges, 0);
    EXPECT_EQ (figures.allocations, 0u) << figures.allocatingBlocks << " of " << figures.countedBlocks
                                        << " blocks called the heap";
    if (harvex::test::ScopedLockWaitCounter::isAvailable())
    {
        EXPECT_EQ (figures.waits, 0u) << figures.waitingBlocks << " of " << figures.countedBlocks
                                      << " blocks waited for a lock";
    }
}
