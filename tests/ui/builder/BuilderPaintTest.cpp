/*
 * Paints the builder and single slots into a recording context and compares the recorded fills
 * with expected colours and rectangles, so no window or pixel image is involved. Tests change
 * state through the builder, the hub or the model and then paint again, because a recording shows
 * only the state at the moment of the call. The expected rectangles are local to the painted
 * component and depend on the size it has at that time.
 */
#include "BuilderFixtures.h"
#include "support/ui/RecordingContext.h"

namespace harvex::test
{
namespace
{
    using F = juce::Rectangle<float>;

    // Calls paint() directly, so the list holds the component's own drawing and nothing its
    // children draw. To check a child, pass that child.
    std::vector<RecordingContext::Operation> paintOf (juce::Component& c)
    {
        RecordingContext context (c.getLocalBounds());
        juce::Graphics g (context);
        c.paint (g);
        return context.operations;
    }

    /** The accent-coloured fills, by their bounds. */
    std::vector<F> accentFills (juce::Component& c)
    {
        std::vector<F> out;
        const auto accent = c.findColour (100);
        for (const auto& op : paintOf (c))
            if ((op.kind == RecordingContext::Operation::Kind::fillRect ||
                 op.kind == RecordingContext::Operation::Kind::fillPath) &&
                ! op.isGradient() && op.colour() == accent)
                out.push_back (op.bounds);
        return out;
    }

    TEST_F (BuilderTest, TheCaptureHighlightsSitBehindMidiCaptureAndDragInTheirStates)
    {
        EXPECT_TRUE (accentFills (*builder).empty()) << "idle: no patch";

        builder->startMidiCapture();
        const auto recording = accentFills (*builder);
        // Recording paints a ground of 84 by 24 and a line one pixel wide. The list keeps paint
        // order, so the indices below rely on the ground coming first.
        ASSERT_EQ (recording.size(), 2u);
        EXPECT_EQ (recording[0], F (861, 53, 84, 24));
        EXPECT_EQ (recording[1], F (880, 70, 1, 13));

        // A note-on on channel 1 for key 60 at velocity 100. Captured twice, it leaves something
        // to hold after the stop, and the held state then adds a second ground and line at indices
        // 2 and 3.
        const juce::uint8 on[] = {0x90, 60, 100};
        hub.getMidiCapture().add (10.0, on, 3);
        hub.getMidiCapture().add (900.0, on, 3);
        builder->stopMidiCapture();
        const auto held = accentFills (*builder);
        ASSERT_EQ (held.size(), 4u);
        EXPECT_EQ (held[2], F (905, 84, 40, 24));
        EXPECT_EQ (held[3], F (924, 70, 1, 15));

        builder->clearMidiCapture();
        EXPECT_TRUE (accentFills (*builder).empty());
    }

    TEST_F (BuilderTest, AnEmptySlotShowsItsDropGroundOnlyWhileAChordDragRuns)
    {
        auto& empty = slot (0, 0);
        // Colours are compared exactly, so the blends are stacked in a fixed order: the slot
        // colour, 30 % black (0x4c of 255), then either 12 % black for the ground or 4 % white for
        // the highlight.
        const auto base = empty.findColour (72).overlaidWith (juce::Colour (0x4c000000));
        const auto ground = base.overlaidWith (juce::Colour (0x1f000000));
        const auto lit = base.overlaidWith (juce::Colour (0x0affffff));

        const auto has = [&] (juce::Colour colour, F bounds)
        {
            for (const auto& op : paintOf (empty))
                if (op.colour() == colour && op.bounds == bounds)
                    return true;
            return false;
        };

        EXPECT_FALSE (has (ground, F (13, 3, 76, 52)));
        builder->setChordDragActive (true);
        bool strip = false, children = false;
        empty.getInsertStrip().getInterceptsMouseClicks (strip, children);
        EXPECT_TRUE (strip) << "the insert strip takes drops while a chord drag runs";
        EXPECT_TRUE (has (ground, F (13, 3, 76, 52)));
        // The drag alone does not light the slot; dropHighlight does. The lit rectangle is the
        // ground inset by one pixel: 13 + 1 = 14 and 76 - 2 = 74.
        EXPECT_FALSE (has (lit, F (14, 4, 74, 50)));
        empty.dropHighlight = true;
        EXPECT_TRUE (has (lit, F (14, 4, 74, 50)));

        builder->setChordDragActive (false);
        empty.getInsertStrip().getInterceptsMouseClicks (strip, children);
        EXPECT_FALSE (strip);
        EXPECT_FALSE (has (ground, F (13, 3, 76, 52)));
    }

    TEST_F (BuilderTest, ThePlusOfAnEmptySlotOpensTheChordEditorOnThatSlot)
    {
        model().addSlot (chord ("C maj"), 0, 0, false, false);
        builder->getMatrixList().refreshTab (0);
        state.progressionState.isMatrixOpen = true;

        // A slot of a pattern that does not exist yet creates the pattern first.
        slot (2, 0).getPlusButton().onClick();
        EXPECT_EQ (model().isEditingIndex.load(), 0);
        EXPECT_EQ (model().isEditingTabNum.load(), 2);
        EXPECT_EQ (model().getNumTabs(), 3);
        EXPECT_FALSE (state.progressionState.isMatrixOpen.get()) << "the matrix closes for the editor";
        EXPECT_EQ (host.editorOpenRequests, std::vector<bool> ({true}));
        // Jumps running animations to their final positions, so none is still moving components
        // during the paint checks below.
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);

        // The slot being edited is outlined in orange.
        EXPECT_TRUE (state.displayState.isEditingChord.get());
        const auto outlined = [] (ChordHolder2& holder)
        {
            holder.setSize (92, 58); // a pattern that is not selected lays out no slot
            for (const auto& op : paintOf (holder))
                if (op.colour() == juce::Colour (0xffffa500))
                    return true;
            return false;
        };
        EXPECT_TRUE (outlined (slot (2, 0)));
        EXPECT_FALSE (outlined (slot (2, 1)));
    }
} // namespace
} // namespace harvex::test
