/*
 * Drives the matrix's tuner controls inside a progression builder and checks both ends: what the
 * model stores and what the controls show. A test fills the first pattern, changes a value through
 * the model or through a control, calls settle() and then reads slots, labels, visibility or
 * bounds. That call stands between cause and check because a click or a model change can reach the
 * other side later than the statement that made it. Several selection tests also undo once, so
 * that one gesture on several slots must come back as one step. The rest pin painting, section
 * layout and the reset dialogs.
 */
#include "BuilderFixtures.h"
#include "support/ui/RecordingContext.h"
#include "theory/MusicDatabase.h"
#include "theory/Note.h"
#include "theory/ScaleType.h"
#include "ui/menus/ExpressionModes.h"
#include "ui/shell/kit/HarvexPopup.h"

namespace harvex::test
{
namespace
{
    /** The open matrix's tuner over a filled first pattern. */
    class MatrixTunerTest : public BuilderTest
    {
    protected:
        void SetUp() override
        {
            BuilderTest::SetUp();
            builder->setBounds (ProgressionBuilder2::getOpenBounds());
        }

        MatrixTuner& tuner() { return builder->matrixPanel.tuner; }
        // These helpers take the pattern first and the slot second, while the model's calls in
        // these tests take the slot first: voicing (1, 0) is the first column of the second
        // pattern. The pointer found is dereferenced unchecked, so both indexes must name a tuner
        // that exists.
        VoicingTuner& voicing (int tab, int s) { return *tuner().getVoicing().list.getTunerOf (tab, s); }
        TimingTuner& timing (int tab, int s) { return *tuner().getTiming().list.getTunerOf (tab, s); }
        StyleTuner& style (int tab, int s) { return *tuner().getStyle().list.getTunerOf (tab, s); }

        // Inserts the chords from slot 0 of the first pattern on; a count above eight runs over
        // into the next pattern, which the ten-chord test relies on. It settles before returning
        // so that the tuners have caught up.
        void fill (int count)
        {
            model().insertChordsAt (chords (count), 0, true);
            settle();
        }

        // Replaces the selection instead of adding to it, and takes slots of the first pattern. An
        // empty list just clears it, which is how a test returns to editing a single slot.
        void select (std::initializer_list<int> slots)
        {
            auto& items = LassoableSelection::of (hub);
            items.deselectAll();
            for (auto s : slots)
                items.addToSelection (slot (0, s).getTile());
            settle();
        }

        ProgressionModel::SlotPtr slotOf (int s) { return model().getSlot (s, 0); }
    };

    // The tuners (hundreds of selectors) are built once the matrix first shows, from the model as it
    // is then; the phrase scales (twelve roots by every scale type) only for a tuner that shows or
    // holds one.
    TEST_F (MatrixTunerTest, TunersAreBuiltWhenTheMatrixFirstShowsFromTheModelAsItIsThen)
    {
        fill (3);
        const auto& notes = allNotes();
        const auto& types = MusicDatabase::get().scaleTypes;
        // Finds the position of D among the notes and of the first usable scale type. Both
        // searches step over null entries, so the null test has to come before the name is read.
        size_t n = 0, t = 0;
        while (n < notes.size() && (notes[n] == nullptr || notes[n]->getSharpSpelledName() != "D"))
            ++n;
        while (t < types.size() && types[t] == nullptr)
            ++t;
        // A search that finds nothing stops at size(), so these must pass before n and t are used
        // as indexes.
        ASSERT_LT (n, notes.size());
        ASSERT_LT (t, types.size());
        model().setSlotGroupId (0, 0, 2);
        model().setSlotExpression (0, 0, getFirstExpressionSetOfCategory (11), 100, 1, 2,
                                   ScaleId{notes[n]->uuid, types[t]->uuid});
        settle();
        // The model is already set and settled, yet no list exists: opening the panel is what
        // builds them, and they must then pick up the group and scale set above.
        EXPECT_FALSE (tuner().hasLists());

        builder->matrixPanel.openPanel();
        ASSERT_TRUE (tuner().hasLists());
        auto& leader = style (0, 0);
        EXPECT_TRUE (leader.hasPhraseScaleMenu());
        EXPECT_TRUE (leader.phraseScaleSelector.isVisible());
        // Menu ids run through the scale types root by root and start at 1, because a combo box
        // uses 0 for no choice. With 20 scale types, n = 2 and t = 0 would give 2 * 20 + 0 + 1 =
        // 41.
        EXPECT_EQ (leader.phraseScaleSelector.getSelectedId(), (int) (n * types.size() + t + 1));
        EXPECT_EQ (leader.phraseScaleSelector.display.comboBox.getText(), "D " + types[t]->name);
        EXPECT_FALSE (style (0, 1).hasPhraseScaleMenu());
        EXPECT_FALSE (style (1, 0).hasPhraseScaleMenu());

        // A slot switched to phrases later gets its menu when it shows it, and keeps the scale it held.
        model().setSlotGroupId (2, 0, 3);
        model().setSlotExpression (2, 0, getFirstExpressionSetOfCategory (11), 100, 1, 2,
                                   ScaleId{notes[n]->uuid, types[t]->uuid});
        // The strum comes after the expression, so the slot ends in mode 3 while still holding a
        // scale id. The checks below need that state: a scale in the model with no phrase scale
        // menu for it.
        model().setSlotStrum (2, 0, 1, 101);
        settle();
        ASSERT_EQ (slotOf (2)->getPlaybackPerformanceMode(), 3);
        const auto held = slotOf (2)->getExpressionScaleId().toString();
        EXPECT_FALSE (style (0, 2).hasPhraseScaleMenu());
        style (0, 2).articulationSelector.setSelectedId (11, juce::sendNotificationSync);
        settle();
        EXPECT_EQ (slotOf (2)->getPlaybackPerformanceMode(), 1);
        EXPECT_EQ (slotOf (2)->getExpressionScaleId().toString(), held);
        EXPECT_TRUE (style (0, 2).hasPhraseScaleMenu());
        // A lower bound, not an exact count: more than 120 items means the twelve roots come with
        // more than ten scale types each.
        EXPECT_GT (style (0, 2).phraseScaleSelector.display.comboBox.getNumItems(), 12 * 10);
    }

    TEST_F (MatrixTunerTest, ColumnsShadeRunsOfOneGroupAndMarkEveryFourthColumn)
    {
        fill (6);
        for (int s : {2, 3, 4})
            model().setSlotGroupId (s, 0, 2);
        settle();
        ASSERT_EQ (slotOf (5)->getGroupId(), 1);

        auto& list = tuner().getTiming().list;
        // Calling paint() directly records the list's own fills without its child tuners, so the
        // widths tested below can't be confused with fills from the controls.
        RecordingContext context (list.getLocalBounds());
        juce::Graphics g (context);
        list.paint (g);

        std::vector<juce::uint8> shades;
        std::vector<float> separators;
        for (const auto* op : context.fills())
        {
            if (op->bounds.getWidth() == 88.0f)
                shades.push_back (op->colour().getAlpha());
            else if (op->bounds.getWidth() == 4.0f && op->colour().getAlpha() == 0x26)
                separators.push_back (op->bounds.getX());
        }
        // Slots 6 and 7 are empty and keep the group their records carry (1).
        EXPECT_EQ (shades, (std::vector<juce::uint8>{0x05, 0x05, 0x0A, 0x0A, 0x0A, 0x05, 0x05, 0x05}));
        // Columns repeat every 92 pixels, 88 wide plus a gap of 4, so the marks sit in the gaps
        // after the fourth and eighth columns, at x = 364 and x = 732.
        EXPECT_EQ (separators, (std::vector<float>{3 * 92 + 88, 7 * 92 + 88}));
    }

    TEST_F (MatrixTunerTest, AnotherPatternShowsItsOwnColumnsInTheSamePlaceWithoutRebuilding)
    {
        fill (10);
        const auto& tuners = tuner().getVoicing().list.getTuners();
        // Eight columns for seven patterns, all present at once: switching patterns changes which
        // tuners are visible, not the set of tuners.
        ASSERT_EQ (tuners.size(), 56u);
        std::vector<SlotTuner*> before;
        for (const auto& t : tuners)
            before.push_back (t.get());

        model().selectTab (1);
        settle();
        for (size_t i = 0; i < tuners.size(); ++i)
        {
            EXPECT_EQ (tuners[i].get(), before[i]);
            EXPECT_EQ (tuners[i]->isVisible(), tuners[i]->tabIdx == 1) << i;
        }
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ (voicing (1, s).getBounds(), juce::Rectangle<int> (s * 92, 0, 88, 108)) << s;

        // Tab 1 holds the ninth and tenth chords; its empty slots show "-".
        EXPECT_EQ (voicing (1, 0).octaveControl.getLabel(), juce::String (slotOf (0)->getOctave()));
        EXPECT_EQ (voicing (1, 2).octaveControl.getLabel(), "-");
        EXPECT_TRUE (timing (1, 1).durationSelector.isEnabled());
        EXPECT_FALSE (timing (1, 2).durationSelector.isEnabled());
    }

    TEST_F (MatrixTunerTest, TheTimingColumnShowsTheStoredFactorsByTheirTableEntries)
    {
        // The thirds are stored as the nearest floats and shown with two decimals.
        EXPECT_EQ (TimingTuner::durationValues()[1], 0.33333334f);
        EXPECT_EQ (TimingTuner::durationValues()[21], 3.6666667f);

        fill (1);
        auto& t = timing (0, 0);
        EXPECT_EQ (t.durationSelector.display.comboBox.getText(), "x 1");
        EXPECT_EQ (t.repeatSelector.display.comboBox.getText(), "1");

        struct Case
        {
            float stored;
            int repeat;
            const char* duration;
            const char* repeats;
        };
        // 11/3 is 3.666... and shows as 3.66, so the decimals are cut and not rounded, while 4.0
        // shows none at all. 0.3 matches no table entry, which leaves the duration box blank
        // although the repeat still shows.
        for (const auto& c : {Case{1.0f / 3.0f, 2, "x 0.33", "2"}, Case{11.0f / 3.0f, 4, "x 3.66", "4"},
                              Case{0.3f, 1, "", "1"}, Case{4.0f, 3, "x 4", "3"}})
        {
            model().setSlotTiming (0, 0, c.stored, c.repeat, true);
            settle();
            EXPECT_EQ (t.durationSelector.display.comboBox.getText(), c.duration) << c.stored;
            EXPECT_EQ (t.repeatSelector.display.comboBox.getText(), c.repeats) << c.stored;
        }

        // An empty slot: "x 1" and "1", both disabled; a drop enables them.
        auto& empty = timing (0, 1);
        EXPECT_FALSE (empty.durationSelector.isEnabled());
        EXPECT_EQ (empty.durationSelector.display.comboBox.getText(), "x 1");
        model().addSlot (chord ("F maj"), 1, 0, false, false);
        settle();
        EXPECT_TRUE (empty.durationSelector.isEnabled());
    }

    TEST_F (MatrixTunerTest, TimingArrowsOnASelectionStepEachChordFromItsOwnValueInOneUndo)
    {
        fill (3);
        // Different start values tell a step from a copy: had the clicked slot's result been
        // copied, slot 1 would read 1.25 and not 3.25.
        model().setSlotTiming (1, 0, 3.0f, 1, true);
        settle();
        select ({0, 1});

        // triggerClick() posts the click instead of running it, so the model has to be read after
        // settle().
        timing (0, 0).durationSelector.nextButton.triggerClick();
        settle();
        EXPECT_EQ (slotOf (0)->getDurationCoefficient(), 1.25f);
        EXPECT_EQ (slotOf (1)->getDurationCoefficient(), 3.25f);
        EXPECT_EQ (slotOf (2)->getDurationCoefficient(), 1.0f) << "not selected";
        EXPECT_EQ (timing (0, 1).durationSelector.display.comboBox.getText(), "x 3.25");

        model().getUndoManager().undo();
        settle();
        EXPECT_EQ (slotOf (0)->getDurationCoefficient(), 1.0f);
        EXPECT_EQ (slotOf (1)->getDurationCoefficient(), 3.0f);

        // A menu choice on a selected tuner writes the factor and its repeat to every selected slot.
        timing (0, 1).repeatSelector.setSelectedId (2, juce::dontSendNotification);
        // The repeat above was set silently, so this one notification has to write both values. Id
        // 21 selects the factor 2.0; it is not a position in durationValues(), where index 21
        // holds 11/3.
        timing (0, 1).durationSelector.setSelectedId (21, juce::sendNotificationSync);
        settle();
        for (int s : {0, 1})
        {
            EXPECT_EQ (slotOf (s)->getDurationCoefficient(), 2.0f) << s;
            EXPECT_EQ (slotOf (s)->getRepeat(), 2) << s;
        }
        EXPECT_EQ (slotOf (2)->getDurationCoefficient(), 1.0f);

        // Without a selection the arrow moves its own slot only.
        select ({});
        timing (0, 2).durationSelector.previousButton.triggerClick();
        settle();
        EXPECT_EQ (slotOf (2)->getDurationCoefficient(), 0.75f);
        EXPECT_EQ (slotOf (0)->getDurationCoefficient(), 2.0f);
    }

    TEST_F (MatrixTunerTest, GlobalSpeedButtonNamesTheFactorInBeats)
    {
        for (const auto& [factor, text] :
             {std::pair{2.0f, "X GLOBAL: 2 BEATS"}, std::pair{0.75f, "X GLOBAL: 0.75 BEAT"},
              std::pair{1.0f, "X GLOBAL: 1 BEAT"}, std::pair{1.5f, "X GLOBAL: 1.5 BEATS"}})
        {
            state.triggerState.playbackSpeedFactor = factor;
            settle();
            EXPECT_EQ (tuner().getTiming().globalSpeedButton.getButtonText(), text);
        }
    }

    TEST_F (MatrixTunerTest, InversionLimitsFollowTheChordSizeAndEmptySlotsShowDashes)
    {
        model().insertChordsAt ({chord ("C maj"), chord ("C maj7")}, 0, true);
        // The slot gets a copy of the shared chord, which is then replaced by a rest. That leaves
        // slot 2 as a rest and slot 3 as empty for the checks at the end.
        model().addSlot (std::make_shared<Chord> (*getSharedChordByName ("C maj")), 2, 0, false, false);
        model().replaceSlotWithRest (2, 0);
        settle();

        // Moves the control to both ends of its list and returns the values found there. It is not
        // a pure read: the control is left at its top entry.
        const auto range = [] (TunerControl& c)
        {
            c.setIndex (c.getMinIndex());
            const auto low = c.getValue();
            c.setIndex (c.getMaxIndex());
            return std::pair{low, c.getValue()};
        };
        // The limit is one less than the number of chord notes: three notes give -2 to 2, four
        // give -3 to 3.
        EXPECT_EQ (range (voicing (0, 0).inversionControl), (std::pair{-2.0f, 2.0f}));
        EXPECT_EQ (range (voicing (0, 1).inversionControl), (std::pair{-3.0f, 3.0f}));

        // At the top the plus is off at half alpha; a value not in the list shows "-" with both off.
        auto& octave = voicing (0, 0).octaveControl;
        octave.selectValue (7.0f);
        EXPECT_FALSE (octave.plusButton.isEnabled());
        // JUCE keeps a component's alpha in eight bits, so 0.5 does not read back exactly and
        // needs the tolerance.
        EXPECT_NEAR (octave.plusButton.getAlpha(), 0.5f, 0.01f);
        EXPECT_TRUE (octave.minusButton.isEnabled());
        octave.selectValue (12.0f);
        EXPECT_EQ (octave.getLabel(), "-");
        EXPECT_FALSE (octave.minusButton.isEnabled() || octave.plusButton.isEnabled());

        for (int s : {2, 3}) // a rest and an empty slot
        {
            auto& t = voicing (0, s);
            EXPECT_EQ (t.octaveControl.getLabel(), "-") << s;
            EXPECT_EQ (t.inversionControl.getLabel(), "-") << s;
            EXPECT_EQ (t.semitoneControl.getText(), "-") << s;
            EXPECT_FALSE (t.semitoneControl.plusButton.isEnabled()) << s;
            EXPECT_NEAR (t.semitoneControl.getAlpha(), 0.5f, 0.01f) << s;
            // The model refuses a step on them and the control keeps its value.
            t.semitoneControl.stepUp (true);
            EXPECT_EQ (t.semitoneControl.getValue(), 0) << s;
        }
    }

    TEST_F (MatrixTunerTest, OctaveStepsOnASelectionMoveEveryChordFromItsOwnOctaveInOneUndo)
    {
        fill (4);
        // Slot 2 starts at 7, the top octave, so the step must leave it there without holding back
        // the other two. Slot 3 is filled as well but stays out of the selection.
        const int octaves[] = {3, 4, 7};
        for (int s = 0; s < 3; ++s)
            model().setSlotVoicing (s, octaves[s], 0, true);
        settle();
        select ({0, 1, 2});

        voicing (0, 0).octaveControl.plusButton.triggerClick();
        settle();
        EXPECT_EQ (slotOf (0)->getOctave(), 4);
        EXPECT_EQ (slotOf (1)->getOctave(), 5);
        EXPECT_EQ (slotOf (2)->getOctave(), 7) << "already at the top";
        EXPECT_EQ (slotOf (3)->getOctave(), model().getSlot (3, 0)->getOctave());
        EXPECT_EQ (voicing (0, 1).octaveControl.getLabel(), "5");

        model().getUndoManager().undo();
        settle();
        EXPECT_EQ (slotOf (0)->getOctave(), 3);
        EXPECT_EQ (slotOf (1)->getOctave(), 4);
        EXPECT_EQ (slotOf (2)->getOctave(), 7);
        EXPECT_EQ (voicing (0, 0).octaveControl.getLabel(), "3");

        // An unselected tuner moves its own chord only.
        voicing (0, 3).octaveControl.minusButton.triggerClick();
        settle();
        EXPECT_EQ (slotOf (0)->getOctave(), 3);
        EXPECT_EQ (slotOf (1)->getOctave(), 4);

        // Selected tuners show the accent; the others do not.
        EXPECT_TRUE (voicing (0, 1).octaveControl.isHighlighted());
        EXPECT_FALSE (voicing (0, 3).octaveControl.isHighlighted());
    }

    TEST_F (MatrixTunerTest, SemitoneStepsCarryIntoTheOctaveAndMirrorOnTheSelection)
    {
        fill (2);
        // Eleven steps up still fit without a carry, so the next click is the one that turns 12
        // semitones into an octave.
        for (int i = 0; i < 11; ++i)
            model().setSlotSemitone (0, "UP", true);
        settle();
        const auto octave = slotOf (0)->getOctave();
        EXPECT_EQ (voicing (0, 0).semitoneControl.getText(), "11");

        voicing (0, 0).semitoneControl.plusButton.triggerClick();
        settle();
        EXPECT_EQ (slotOf (0)->getOctave(), octave + 1);
        EXPECT_EQ (slotOf (0)->getSemitoneDelta(), 0);
        EXPECT_EQ (voicing (0, 0).semitoneControl.getText(), "0");

        select ({0, 1});
        // The click lands on slot 1's tuner and slot 0 follows. Going below zero gives a delta of
        // -1; it is not turned into 11 with a lower octave.
        voicing (0, 1).semitoneControl.minusButton.triggerClick();
        settle();
        EXPECT_EQ (slotOf (0)->getSemitoneDelta(), -1);
        EXPECT_EQ (slotOf (1)->getSemitoneDelta(), -1);
        model().getUndoManager().undo();
        settle();
        EXPECT_EQ (slotOf (0)->getSemitoneDelta(), 0);
        EXPECT_EQ (slotOf (1)->getSemitoneDelta(), 0);
    }

    TEST_F (MatrixTunerTest, GroupMenuOffersUsedGroupsAndTheNextFreeOneMarkingTheEmpty)
    {
        fill (3);
        model().setSlotGroupId (1, 0, 3);
        settle();

        auto& box = style (0, 0).groupSelector.display.comboBox;
        std::vector<std::pair<int, juce::String>> items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.emplace_back (box.getItemId (i), box.getItemText (i));
        // Ids are one above the number in the text because id 1 is GLOBAL. With ids 1 and 3 in
        // use, the menu runs on to 4, the first id past the highest used one, and the star marks 2
        // and 4 as groups without slots.
        EXPECT_EQ (items, (std::vector<std::pair<int, juce::String>>{
                              {1, "GLOBAL"}, {2, "GROUP 1* "}, {3, "GROUP 2"}, {4, "GROUP 3* "}}));

        bool heading = false;
        // A section heading is not counted by getNumItems() and so is missing from the items
        // above; it has to be looked for in the box's menu itself.
        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
            heading = heading || (it.getItem().isSectionHeader && it.getItem().text == "*Empty Group");
        EXPECT_TRUE (heading);

        // Group 1 and an empty slot show placeholders; the group's leader shows its articulation.
        EXPECT_TRUE (style (0, 0).groupSelector.isVisible());
        EXPECT_EQ (style (0, 0).groupSelector.getSelectedId(), 1);
        EXPECT_FALSE (style (0, 0).articulationSelector.isVisible());
        EXPECT_TRUE (style (0, 0).placeholders[1].isVisible());
        EXPECT_EQ (style (0, 0).placeholders[1].display.getTooltip(), "Select a group to customize this setting");
        EXPECT_TRUE (style (0, 1).articulationSelector.isVisible());
        // placeholders[0] stands in for the group selector and placeholders[1] for the
        // articulation: an empty slot loses the group choice itself, while a slot in group 1 keeps
        // it.
        EXPECT_FALSE (style (0, 3).groupSelector.isVisible());
        EXPECT_TRUE (style (0, 3).placeholders[0].isVisible());
        EXPECT_EQ (style (0, 3).placeholders[0].display.getTooltip(), "Unavailable group selection on empty slot");

        // A second slot of the group is no leader: placeholders in its column.
        model().setSlotGroupId (2, 0, 3);
        settle();
        EXPECT_TRUE (style (0, 1).articulationSelector.isVisible());
        EXPECT_FALSE (style (0, 2).articulationSelector.isVisible());
    }

    TEST_F (MatrixTunerTest, StrummingOnALeaderShowsItsSelectorsAndSwitchesTheLabels)
    {
        fill (3);
        model().setSlotGroupId (0, 0, 2);
        settle();
        auto& leader = style (0, 0);
        leader.articulationSelector.setSelectedId (3, juce::sendNotificationSync);
        settle();
        EXPECT_EQ (slotOf (0)->getPlaybackPerformanceMode(), 3);
        EXPECT_EQ (slotOf (0)->getStrummingDirectionId(), leader.strumDirectionSelector.getSelectedId() - 100);
        EXPECT_TRUE (leader.strumProfileSelector.isVisible());
        EXPECT_TRUE (leader.strumDirectionSelector.isVisible());
        EXPECT_FALSE (leader.arpTimingSelector.isVisible());
        EXPECT_EQ (tuner().getStyle().getLabelView(), 2);
        EXPECT_EQ (StyleTunerListHolder::labelsOf (2)[2], "PROFILE");

        leader.strumDirectionSelector.setSelectedId (104, juce::sendNotificationSync);
        settle();
        EXPECT_EQ (slotOf (0)->getStrummingDirectionId(), 4);

        leader.articulationSelector.setSelectedId (2, juce::sendNotificationSync);
        settle();
        // Menu ids and stored values differ. Strum directions and arp timings sit 100 above what
        // is stored, so 104 became 4 and 118 becomes 18, but arp pattern 17 is stored as 8, so
        // that offset must not be applied to patterns.
        leader.arpPatternSelector.setSelectedId (17, juce::sendNotificationSync);
        leader.arpTimingSelector.setSelectedId (118, juce::sendNotificationSync);
        settle();
        EXPECT_EQ (slotOf (0)->getPlaybackPerformanceMode(), 2);
        EXPECT_EQ (slotOf (0)->getArpPatternId(), 8);
        EXPECT_EQ (slotOf (0)->getArpTiming(), 18);
        EXPECT_EQ (tuner().getStyle().getLabelView(), 1);
    }

    // Every row label of the three sections shows whole, in each typeface, inside the label column
    // left of the first tuner column.
    TEST_F (MatrixTunerTest, RowLabelsShowWholeInEveryTypeface)
    {
        auto& style = tuner().getStyle();
        // One holder with the labels it should paint. A view of -1 marks a holder whose labels are
        // not switched; the style holder is listed once for each of its three views.
        struct Section
        {
            juce::Component* holder;
            int view;
            juce::StringArray labels;
        };
        const Section sections[] = {
            {&tuner().getVoicing(), -1, {"OCTAVE", "INVERSION", "SEMITONE"}},
            {&tuner().getTiming(), -1, {"DURATION", "REPEAT"}},
            {&style, 0, StyleTunerListHolder::labelsOf (0)},
            {&style, 1, StyleTunerListHolder::labelsOf (1)},
            {&style, 2, StyleTunerListHolder::labelsOf (2)},
        };

        for (const auto* family : {"Saira", "Ubuntu", "Poppins"})
        {
            look->setDefaultFont (family);
            for (const auto& section : sections)
            {
                if (section.view >= 0)
                    style.setLabelView (section.view);
                section.holder->setSize (853, section.holder == &style ? 288 : 108);
                const auto recording = recordPaint (*section.holder);
                for (const auto& label : section.labels)
                {
                    if (label.isEmpty())
                        continue;
                    // The text must match in full, so a label cut short with an ellipsis is not
                    // found and fails the assertion.
                    const auto runs = recording.textRuns();
                    const auto run =
                        std::find_if (runs.begin(), runs.end(), [&] (const auto& r) { return r.text == label; });
                    ASSERT_NE (run, runs.end()) << family << ": " << label << " in " << recording.allText();
                    EXPECT_LE (run->bounds.getRight(), 121.0f) << family << ": " << label;
                }
            }
        }
        look->setDefaultFont ("Saira");
    }

    TEST_F (MatrixTunerTest, OffOnASelectionWritesEverySlotInOneUndo)
    {
        fill (3);
        for (int s = 0; s < 3; ++s)
            model().setSlotGroupId (s, 0, 2);
        model().setSlotStrum (0, 0, 1, 1);
        settle();
        ASSERT_EQ (slotOf (0)->getPlaybackPerformanceMode(), 3);
        const auto before = slotOf (1)->getPlaybackPerformanceMode();
        select ({0, 1, 2});

        // Id 4 is the off entry and is stored as mode 4. It is chosen on the group leader's tuner
        // but must reach slots 1 and 2 through the selection.
        style (0, 0).articulationSelector.setSelectedId (4, juce::sendNotificationSync);
        settle();
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ (slotOf (s)->getPlaybackPerformanceMode(), 4) << s;

        model().getUndoManager().undo();
        settle();
        EXPECT_EQ (slotOf (0)->getPlaybackPerformanceMode(), 3);
        EXPECT_EQ (slotOf (1)->getPlaybackPerformanceMode(), before);
    }

    TEST_F (MatrixTunerTest, ResetButtonsAskFirstAndNoLeavesThePatternAsItWas)
    {
        fill (2);
        model().setSlotVoicing (0, 6, 1, true);
        model().setSlotTiming (1, 0, 2.0f, 3, true);
        settle();

        struct Case
        {
            TunerCollapsiblePanel& panel;
            const char* question;
        };
        for (const auto& c : {Case{tuner().voicingPanel, "Reset all VOICING values to default?"},
                              Case{tuner().timingPanel, "Reset all TIMING values to default?"},
                              Case{tuner().performancePanel, "Reset all PLAYBACK PERFORMANCES values to default?"}})
        {
            // Drops the popup of the previous round; otherwise a button that opened nothing would
            // be checked against the old one.
            host.shownPopup.reset();
            c.panel.resetButton.triggerClick();
            settle();
            auto* confirm = dynamic_cast<ConfirmPopup*> (host.shownPopup.get());
            ASSERT_NE (confirm, nullptr) << c.question;
            EXPECT_EQ (confirm->message, c.question);
            EXPECT_EQ (host.popupPlacement, harvex::PopupPlacement::wholeView);
            confirm->noCallback();
            settle();
            EXPECT_EQ (slotOf (0)->getOctave(), 6);
            EXPECT_EQ (slotOf (1)->getDurationCoefficient(), 2.0f);
        }

        tuner().timingPanel.resetButton.triggerClick();
        settle();
        // The cast to a reference throws when the popup is of another type, so the test cannot go
        // on with the wrong one.
        dynamic_cast<ConfirmPopup&> (*host.shownPopup).yesCallback();
        settle();
        EXPECT_EQ (slotOf (1)->getDurationCoefficient(), 1.0f);
        EXPECT_EQ (slotOf (1)->getRepeat(), 1);
        EXPECT_EQ (slotOf (0)->getOctave(), 6) << "the voicings stay";
        EXPECT_EQ (timing (0, 1).durationSelector.display.comboBox.getText(), "x 1");

        tuner().voicingPanel.resetButton.triggerClick();
        settle();
        dynamic_cast<ConfirmPopup&> (*host.shownPopup).yesCallback();
        settle();
        EXPECT_NE (slotOf (0)->getOctave(), 6);
    }

    TEST_F (MatrixTunerTest, OneSectionOpensAtATimeAndOnlyTheClickedFlagIsWritten)
    {
        auto& t = tuner();
        ASSERT_FALSE (t.voicingPanel.isCollapsed);
        // An open voicing section is 138 high and a closed section 30. The next one starts where
        // it ends: 16 + 138 = 154.
        EXPECT_EQ (t.voicingPanel.getBounds(), juce::Rectangle<int> (0, 16, 1000, 138));
        EXPECT_EQ (t.timingPanel.getBounds(), juce::Rectangle<int> (0, 154, 1000, 30));

        // The sections slide to their new bounds; finishing the slide lands them there.
        auto& animator = juce::Desktop::getInstance().getAnimator();
        // Calls the handler directly, so the slide has begun when the next line looks at it.
        // Destinations are compared while it runs; cancelAllAnimations (true) then moves the
        // panels to their ends, so final bounds can be checked without waiting.
        const auto clickHeader = [&] (TunerCollapsiblePanel& panel)
        {
            panel.headerButton.onClick();
            EXPECT_TRUE (animator.isAnimating (&panel)) << panel.title;
            const auto targets = t.getStackedBounds();
            for (size_t i = 0; i < t.panels.size(); ++i)
                EXPECT_EQ (animator.getComponentDestination (t.panels[i]), targets[i]) << t.panels[i]->title;
            animator.cancelAllAnimations (true);
        };

        clickHeader (t.timingPanel);
        // Being closed by another section changes isCollapsed but not the stored flag, so from
        // here on the two disagree for the voicing section.
        EXPECT_TRUE (t.voicingPanel.isCollapsed);
        EXPECT_FALSE (t.timingPanel.isCollapsed);
        EXPECT_FALSE (state.progressionState.isTimingPanelCollapsed.get());
        EXPECT_FALSE (state.progressionState.isVoicingPanelCollapsed.get()) << "closed by the other, not written";
        EXPECT_EQ (t.voicingPanel.getBounds(), juce::Rectangle<int> (0, 16, 1000, 30));
        EXPECT_EQ (t.timingPanel.getBounds(), juce::Rectangle<int> (0, 46, 1000, 102));

        clickHeader (t.performancePanel);
        // Two closed sections above put the top at 16 + 30 + 30 = 76. The height is 318 unless the
        // tuner is too short for it: at a tuner height of 400 it would be 400 - 106 = 294.
        EXPECT_EQ (t.performancePanel.getBounds(),
                   juce::Rectangle<int> (0, 76, 1000, juce::jmin (318, t.getHeight() - 106)));
        EXPECT_FALSE (state.progressionState.isPatternPanelCollapsed.get());
        // Clicking the section that is already open closes it and opens no other, so all of them
        // can be closed at once. This time the flag is written.
        clickHeader (t.performancePanel);
        EXPECT_TRUE (state.progressionState.isPatternPanelCollapsed.get());
        for (auto* p : t.panels)
            EXPECT_EQ (p->getHeight(), 30);

        // The play-chords glyph follows the property wherever it changes.
        auto& toggle = *t.voicingPanel.playChordsButton;
        EXPECT_EQ (toggle.getTooltip(), "Disable play chords on change");
        // The tooltip names what a click would do, the reverse of the current state. Assigning the
        // property updates it at once, so no settle() is needed here, unlike after the click
        // below.
        state.triggerState.playChordOnChange = false;
        EXPECT_EQ (toggle.getTooltip(), "Enable play chords on change");
        toggle.triggerClick();
        settle();
        EXPECT_TRUE (state.triggerState.playChordOnChange.get());
    }
} // namespace
} // namespace harvex::test
