#include "support/ui/EditorStressSession.h"

#include <gtest/gtest.h>

// The stress run of the real-time test as a whole session: the expression player on a melody set
// with its chord voiced, voice grouping, the editor open at its defaults with its tiles clicked and
// painted, and the header's panic once a second. No block after the warm-up calls the heap, waits
// for a lock or asks JUCE which thread it is.
TEST (HarvexAudioProcessorRealTime, AWholeSessionWithTheEditorOpenAndClickedNeitherAllocatesNorWaits)
{
    harvex::test::EditorStressSession editor;
    const auto figures = harvex::test::runProcessorStress (2.5, true, 4, false, &editor.session);

    ASSERT_GT (figures.countedBlocks, 300u);
    // A tile was there to click after every edit (slow builds make fewer edits, not fewer clicks).
    ASSERT_GT (figures.edits, 0);
    EXPECT_EQ (editor.tileClicks, figures.edits);
    EXPECT_GT (editor.paints, 0);
    EXPECT_GE (editor.panicClicks, 2);
    EXPECT_EQ (figures.allocations, 0u) << figures.allocatingBlocks << " of " << figures.countedBlocks
                                        << " blocks called the heap";
    if (harvex::test::ScopedLockWaitCounter::isAvailable())
    {
        EXPECT_EQ (figures.waits, 0u) << figures.waitingBlocks << " of " << figures.countedBlocks
                                      << " blocks waited for a lock";
        EXPECT_EQ (figures.messageThreadMutexLocks, 0u);
    }
}
