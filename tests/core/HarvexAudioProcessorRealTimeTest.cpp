#include "support/ProcessorStress.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        // Not even uncontended: the message thread takes it all the time.
        EXPECT_EQ (figures.messageThreadMutexLocks, 0u) << "the audio thread asked JUCE which thread it is";
    }

    // Every kind of 64-sample block is met, and the p99 of them all lies among the kinds' own.
    const auto kinds = {figures.p99Us64ChordChange, figures.p99Us64AfterLongBlock, figures.p99Us64Plain};
    for (const auto p99 : kinds)
        EXPECT_GT (p99, 0.0);
    EXPECT_GE (figures.p99Us64, std::min (kinds));
    EXPECT_LE (figures.p99Us64, std::max (kinds));
    EXPECT_GT (figures.slowestInBusiestSecondPercent, 0.0);
    EXPECT_LE (figures.slowestInBusiestSecondPercent, 100.0);
}
