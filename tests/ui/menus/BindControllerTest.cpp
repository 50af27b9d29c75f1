/*
 * Exercises the block that binds incoming MIDI notes to a source of chords. A click on one of its
 * toggles changes the shared mapping state, where a source number stands for the bound section,
 * pad or modulation row. Bindings made elsewhere reach the block as change messages, so those
 * tests pump the message loop before they read the toggles. Open views, tools and editing flags
 * are written straight into the state, and tests that change them on a living block call
 * refreshTargets() before reading which toggles are enabled or visible.
 */
#include "ui/menus/BindController.h"

#include "MenusFixtures.h"

namespace harvex::test
{
namespace
{
    class BindControllerTest : public MenuBlockTest
    {
    protected:
        /** Three patterns of chords: 20 chords, eight to a pattern. */
        void fillThreePatterns() { hub.getProgressionModel().addParallelHarmonyToNewTabs (chords (20), true); }

        /** Change messages from the mapping controller arrive on the message loop. */
        void deliver() { pump (10); }

        // Writes one digit per row, so a single comparison covers all seven toggles and a failure
        // shows which one differs: "0010000" means that only index 2 is on.
        juce::String onToggles (std::array<BasicHarvexToggleButton, BindController::rows>& toggles)
        {
            juce::String flags;
            for (auto& t : toggles)
                flags << (t.getToggleState() ? "1" : "0");
            return flags;
        }

        // Same format for the enabled flags, which are separate from the on states: a pad that can
        // be bound reads 1 here even while it is off.
        juce::String enabledToggles (std::array<BasicHarvexToggleButton, BindController::rows>& toggles)
        {
            juce::String flags;
            for (auto& t : toggles)
                flags << (t.isEnabled() ? "1" : "0");
            return flags;
        }

        // Refers into the fixture's state, so a read after a click sees the current values.
        MappingState& mapping{state.mappingState};
    };

    TEST_F (BindControllerTest, EveryMappingSourceNamesItsTarget)
    {
        // Sources 5 to 11 are pads numbered source - 4, and 12 to 18 are modulation rows numbered
        // source - 11: 7 gives Pad3 and 18 gives Mod7. Sources 1 and 2 share a name, so a name
        // cannot be turned back into one source. 0, 19 and -1 fall outside and give an empty name.
        const std::vector<std::pair<int, const char*>> cases{
            {0, ""},     {1, "browser"}, {2, "browser"}, {3, "scaleExplorer"}, {4, "progressionBuilder"},
            {5, "Pad1"}, {7, "Pad3"},    {11, "Pad7"},   {12, "Mod1"},         {18, "Mod7"},
            {19, ""},    {-1, ""}};
        for (const auto& [source, target] : cases)
        {
            EXPECT_EQ (BindController::targetOfSource (true, source), target) << source;
            // The first argument outranks the source: with false, even source 5 names nothing.
            EXPECT_EQ (BindController::targetOfSource (false, source), "") << source;
        }
    }

    TEST_F (BindControllerTest, SectionAOnBindsTheBrowserAndOffUnbinds)
    {
        hub.setDetectedItems (chords (3));
        BindController bind (hub);
        EXPECT_TRUE (bind.sectionA.isEnabled()) << "detected chords can be bound";
        EXPECT_FALSE (bind.sectionB.isEnabled()) << "the scale explorer is closed";
        EXPECT_FALSE (bind.isBindingActive());

        click (bind.sectionA);
        EXPECT_TRUE (mapping.isMapped.get());
        EXPECT_EQ (mapping.source.get(), 1);
        EXPECT_EQ (bind.getTarget(), "browser");
        EXPECT_TRUE (bind.isBindingActive());
        EXPECT_EQ (bind.getTooltipText(), "Unbind incoming MIDI notes from chord triggers");

        // Mapping and target are already clear when this click returns. The toggle and the tooltip
        // are read after the change message has been delivered.
        click (bind.sectionA);
        EXPECT_FALSE (mapping.isMapped.get());
        EXPECT_EQ (bind.getTarget(), "");
        deliver();
        EXPECT_FALSE (bind.sectionA.getToggleState());
        EXPECT_EQ (bind.getTooltipText(), "Bind incoming MIDI notes to chord triggers");
    }

    // The block itself: a click ends the binding of a section, and with the pads view open renews it.
    TEST_F (BindControllerTest, AClickOnTheBlockUnbindsASectionAndRebindsInThePadsView)
    {
        hub.setSelectedScale (getScaleByName ("C Major scale"));
        state.scaleExplorerState.isOpen = true;
        BindController bind (hub);
        ASSERT_TRUE (bind.sectionB.isEnabled());
        click (bind.sectionB);
        ASSERT_EQ (mapping.source.get(), 3);
        deliver();
        EXPECT_TRUE (bind.sectionB.getToggleState());

        bind.clicked();
        EXPECT_FALSE (mapping.isMapped.get());
        deliver();
        EXPECT_EQ (bind.getTarget(), "");

        fillThreePatterns();
        state.scaleExplorerState.isOpen = false;
        state.progressionState.isPadOpen = true;
        // The views were switched by writing the state, so the block has to look again before the
        // second pad can be clicked.
        bind.refreshTargets();
        // Index 1 is the second pad, so the source is 5 + 1 = 6, and the click also selects tab 1
        // in the progression model.
        click (bind.padToggles[1]);
        EXPECT_EQ (mapping.source.get(), 6);
        EXPECT_EQ (hub.getProgressionModel().selectedTabNum.load(), 1);
        // No deliver() follows, so the block still names Pad2 although nothing is mapped. The
        // click on the block then maps source 6 again.
        hub.getMappingController().unmapAll();
        EXPECT_EQ (bind.getTarget(), "Pad2") << "until the change message arrives";

        bind.clicked();
        EXPECT_TRUE (mapping.isMapped.get()) << "the pads view renews the binding";
        EXPECT_EQ (mapping.source.get(), 6);
    }

    // The pads view binds the pattern it selects; the block follows without binding a second time.
    TEST_F (BindControllerTest, ABindingMadeElsewhereOnlyUpdatesTheToggles)
    {
        fillThreePatterns();
        state.progressionState.isPadOpen = true;
        BindController bind (hub);
        EXPECT_EQ (enabledToggles (bind.padToggles), "1110000") << "three patterns hold chords";

        // Counts the controller's change messages, which would reveal a binding made by the block
        // itself.
        struct Counter : juce::ChangeListener
        {
            int messages = 0;
            void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
        } counter;
        auto& controller = hub.getMappingController();
        controller.addChangeListener (&counter);

        // Tabs are selected from zero but mapped from one: 2 and 3 both mean the third pattern,
        // whose source is 4 + 3 = 7.
        hub.getProgressionModel().selectTab (2);
        controller.mapProgressionTab (3);
        ASSERT_EQ (mapping.source.get(), 7);
        deliver();
        EXPECT_EQ (bind.getTarget(), "Pad3");
        EXPECT_EQ (onToggles (bind.padToggles), "0010000");
        // Taken after the block has reacted to the first message, so a further binding still
        // waiting to be announced would raise the count in the second deliver().
        const auto messages = counter.messages;
        deliver();
        EXPECT_EQ (counter.messages, messages) << "the block bound nothing again";

        click (bind.padToggles[2]);
        EXPECT_TRUE (bind.padToggles[2].getToggleState()) << "a click on the bound pad keeps it bound";
        EXPECT_EQ (mapping.source.get(), 7);
        // The counter is a local, while the controller belongs to the fixture's hub and outlives
        // it. The controller keeps a plain pointer to its listeners, so leaving this out would let
        // it call a destroyed object.
        controller.removeChangeListener (&counter);
    }

    TEST_F (BindControllerTest, OctaveButtonsNeedABindingAndStopAtTheHighestOctave)
    {
        hub.setDetectedItems (chords (3));
        BindController bind (hub);
        auto& octave = state.triggerState.mappedOctave;
        click (bind.octaveUpButton);
        EXPECT_EQ (octave.get(), 2) << "nothing bound";

        // With a section bound the same buttons work: 2 goes up to 3, then two steps down give 1.
        click (bind.sectionA);
        click (bind.octaveUpButton);
        EXPECT_EQ (octave.get(), 3);
        click (bind.octaveDownButton);
        click (bind.octaveDownButton);
        EXPECT_EQ (octave.get(), 1);

        // The limits are written directly instead of being clicked to: a step up from 8 and a step
        // down from -2 both leave the value alone.
        octave = 8;
        click (bind.octaveUpButton);
        EXPECT_EQ (octave.get(), 8);
        octave = -2;
        click (bind.octaveDownButton);
        EXPECT_EQ (octave.get(), -2);
        EXPECT_EQ (bind.octaveUpButton.getTooltip(), "Change MIDI binding octave");
    }

    TEST_F (BindControllerTest, PadsViewWithMultiTabsShowsTheListedPatterns)
    {
        fillThreePatterns();
        state.progressionState.isPadOpen = true;
        // The list holds pattern indices counted from zero, so {0, 2} lights the first and third
        // pads.
        state.progressionState.multiTabs = IntVectorList{{0, 2}};
        BindController bind (hub);
        bind.setTarget ("progressionBuilder");
        EXPECT_EQ (onToggles (bind.padToggles), "1010000");
        EXPECT_FALSE (bind.sectionC.getToggleState());

        state.progressionState.multiTabs = IntVectorList{};
        // The same target is set again with the list emptied: section C now takes the on state and
        // the pads lose it.
        bind.setTarget ("progressionBuilder");
        EXPECT_TRUE (bind.sectionC.getToggleState());
        EXPECT_EQ (onToggles (bind.padToggles), "0000000");
    }

    TEST_F (BindControllerTest, ModulationTogglesFollowTheToolAndTheEditedChord)
    {
        state.modulationState.isModulationOpen = true;
        state.modulationState.selectedToolId = 2;
        BindController bind (hub);
        EXPECT_EQ (enabledToggles (bind.modulationToggles), "1111111") << "modal interchange";
        EXPECT_EQ (bind.getTitle(), "BIND MIDI: MODULATION VIEW");

        // This test adds no chords, so the tool that works on the current pattern has nothing to
        // bind.
        state.modulationState.selectedToolId = 4;
        bind.refreshTargets();
        EXPECT_EQ (enabledToggles (bind.modulationToggles), "0000000") << "the progression tool on an empty pattern";

        state.modulationState.selectedToolId = 3;
        state.modulationState.mediants1SelectedIndex = 0;
        bind.refreshTargets();
        // With mediant index 0 selected, this tool offers rows 0 and 2 only.
        EXPECT_EQ (enabledToggles (bind.modulationToggles), "1010000");

        state.modulationState.selectedToolId = 9;
        bind.refreshTargets();
        EXPECT_EQ (enabledToggles (bind.modulationToggles), "0000000");

        // Goes back to the tool that enabled all seven rows at the start, so the zeros that follow
        // can only come from the editing flag.
        state.modulationState.selectedToolId = 2;
        state.displayState.isEditingChord = true;
        bind.refreshTargets();
        EXPECT_EQ (enabledToggles (bind.modulationToggles), "0000000") << "while a chord is edited";
        EXPECT_FALSE (bind.isBindingActive());
    }

    // In the settings menu's 260 x 44: the sections in the lower band, or seven toggles of 37.
    TEST_F (BindControllerTest, LayoutShowsTheTogglesOfTheOpenView)
    {
        BindController bind (hub);
        bind.setBounds (0, 0, 260, 44);
        // The sections span 5 to 80, 92 to 174 and 184 to 260, so the last one ends at the right
        // edge, directly below the octave buttons that end there too.
        EXPECT_EQ (bind.sectionA.getBounds(), juce::Rectangle<int> (5, 24, 75, 20));
        EXPECT_EQ (bind.sectionB.getBounds(), juce::Rectangle<int> (92, 24, 82, 20));
        EXPECT_EQ (bind.sectionC.getBounds(), juce::Rectangle<int> (184, 24, 76, 20));
        EXPECT_EQ (bind.octaveDownButton.getBounds(), juce::Rectangle<int> (210, 0, 25, 20));
        EXPECT_EQ (bind.octaveUpButton.getBounds(), juce::Rectangle<int> (235, 0, 25, 20));
        EXPECT_TRUE (bind.sectionA.isVisible());
        EXPECT_FALSE (bind.padToggles[0].isVisible());
        EXPECT_FALSE (bind.modulationToggles[0].isVisible());
        EXPECT_EQ (bind.getTitle(), "BIND MIDI");

        state.progressionState.isPadOpen = true;
        bind.refreshTargets(); // places the toggles of the view that opened, at the same size
        EXPECT_FALSE (bind.sectionA.isVisible());
        EXPECT_TRUE (bind.padToggles[6].isVisible());
        // Seven toggles of 37 take 259 of the 260 pixels, leaving one unused at the right.
        for (int n = 0; n < BindController::rows; ++n)
            EXPECT_EQ (bind.padToggles[(size_t) n].getBounds(), juce::Rectangle<int> (37 * n, 24, 37, 20)) << n;
        EXPECT_EQ (bind.getTitle(), "BIND MIDI: PADS VIEW");
        EXPECT_EQ (bind.padToggles[4].getTooltip(), "Bind incoming MIDI notes to Pad 5");

        // The toggles are not squeezed evenly into 100: the first two keep 37 each, the third gets
        // the remaining 26 and the fourth nothing.
        bind.setSize (100, 44);
        EXPECT_EQ (bind.padToggles[2].getBounds(), juce::Rectangle<int> (74, 24, 26, 20)) << "what is left";
        EXPECT_EQ (bind.padToggles[3].getWidth(), 0);

        // The full width comes back while the pads view is still open, so the pads are laid out at
        // 37 once more before the views switch. The last check reads those bounds.
        bind.setSize (260, 44);
        state.progressionState.isPadOpen = false;
        state.modulationState.isModulationOpen = true;
        bind.refreshTargets();
        EXPECT_TRUE (bind.modulationToggles[0].isVisible());
        EXPECT_FALSE (bind.padToggles[0].isVisible());
        EXPECT_EQ (bind.modulationToggles[6].getBounds(), juce::Rectangle<int> (222, 24, 37, 20));
        EXPECT_EQ (bind.padToggles[6].getBounds(), juce::Rectangle<int> (222, 24, 37, 20))
            << "the pads keep their last bounds";
    }

    // The title's colour says whether the block binds; while a chord is edited only a section does.
    TEST_F (BindControllerTest, TheTitleIsDrawnInTheColourOfTheBindingState)
    {
        state.progressionState.isPadOpen = true;
        fillThreePatterns();
        BindController bind (hub);
        bind.setBounds (0, 0, 260, 44);
        // Paints the block into a recording context and returns the title's text with its colour,
        // so the check needs no pixels. The flag stands for the mouse being over the block.
        const auto title = [&bind] (bool over)
        {
            RecordingContext context ({0, 0, 260, 44});
            juce::Graphics g (context);
            bind.paintButton (g, over, false);
            for (const auto& run : context.textRuns())
                if (run.text.startsWith ("BIND MIDI"))
                    return std::make_pair (run.text, run.colour);
            // If no title was drawn, the empty text makes the comparison of the pair fail.
            return std::make_pair (juce::String(), juce::Colour());
        };

        const auto titleUnderMouse = [&title] { return title (true); };
        // The id ending in 1507 colours an active title under the mouse, 1506 an active title with
        // the mouse away, and 1505 an idle one.
        const auto activeOver = bind.findColour (0x0C011507), idle = bind.findColour (0x0C011505);
        // Were the two colours equal, the checks below could not tell a binding block from an idle
        // one.
        ASSERT_NE (activeOver, idle);
        // Bound reads differently from idle with the mouse away too.
        EXPECT_EQ (title (false).second, bind.findColour (0x0C011506));
        EXPECT_NE (title (false).second, idle);
        EXPECT_EQ (titleUnderMouse(), std::make_pair (juce::String ("BIND MIDI: PADS VIEW"), activeOver));
        EXPECT_EQ (bind.getTooltip(), "Bind incoming MIDI notes to chord triggers");

        state.displayState.isEditingChord = true;
        // No refresh comes between the flag and this paint, so the colour has to follow the
        // editing flag when the title is drawn.
        EXPECT_EQ (titleUnderMouse().second, idle);

        state.displayState.isEditingChord = false;
        state.progressionState.isPadOpen = false;
        hub.setDetectedItems (chords (3));
        bind.refreshTargets();
        click (bind.sectionA);
        // The flag that made the pads view idle is set again, this time with the browser section
        // bound, and the title has to stay active.
        state.displayState.isEditingChord = true;
        EXPECT_EQ (titleUnderMouse().second, activeOver) << "a section toggle keeps it active";
        EXPECT_EQ (bind.getTooltip(), "Unbind incoming MIDI notes from chord triggers");
    }
} // namespace
} // namespace harvex::test
