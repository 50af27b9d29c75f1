/*
 * Runs two queued groups of animation steps to the end and checks their order and what is left
 * afterwards. Component a moves in both groups, so its current destination tells which group is
 * playing. Component b fades only in the second, so it must keep its parent until then.
 */
#include "ui/builder/AnimationSequencer.h"
#include "support/ui/BrowserViewFixtures.h"

namespace harvex::test
{
namespace
{
    TEST (AnimationSequencer, GroupsRunOneAfterAnotherAndFadedStepsLeaveTheirParent)
    {
        juce::Component parent, a, b;
        parent.setSize (200, 100);
        parent.addAndMakeVisible (a);
        parent.addAndMakeVisible (b);
        a.setBounds (0, 0, 10, 10);
        b.setBounds (0, 0, 10, 10);

        AnimationSequencer sequencer;
        AnimationStep move;
        move.component = &a;
        move.durationMs = 60;
        move.targetBounds = {50, 0, 10, 10};
        sequencer.addGroup ({move});

        AnimationStep fade;
        fade.kind = AnimationStep::Kind::fadeOut;
        fade.component = &b;
        fade.durationMs = 0;
        fade.removeWhenFaded = true;
        AnimationStep second = move;
        second.targetBounds = {100, 0, 10, 10};
        sequencer.addGroup ({second, fade});

        // The running group still counts as queued.
        EXPECT_EQ (sequencer.getNumQueuedGroups(), 2);
        // The longest duration is taken over the groups, not summed: two moves of 60 give 60, not
        // 120.
        EXPECT_EQ (sequencer.getLongestDurationMs(), 60);
        EXPECT_EQ (sequencer.getAnimator().getComponentDestination (&a), juce::Rectangle<int> (50, 0, 10, 10))
            << "the second group waits for the first";
        EXPECT_EQ (b.getParentComponent(), &parent);

        // The bound turns a stuck queue into a failed check instead of a hang.
        for (int i = 0; i < 40 && sequencer.getNumQueuedGroups() > 0; ++i)
            pump (20);

        EXPECT_EQ (sequencer.getNumQueuedGroups(), 0);
        EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (100, 0, 10, 10));
        EXPECT_EQ (b.getParentComponent(), nullptr);
        EXPECT_FALSE (b.isVisible());
    }
} // namespace
} // namespace harvex::test
