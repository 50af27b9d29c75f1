/*
 * Tests the live settings panel, a strip of 426 by 45 pixels that holds an articulation selector,
 * four toggles and their blocks. Input takes two routes: picks and clicks on the panel write to
 * the shared state, and direct writes to the state flow back into the panel. Both need pump before
 * the controls can be read. Arpeggio, strumming and expressions exclude each other, and the stored
 * panel choice remembers which of them the perform toggle brings back. Keys lock, voice grouping
 * and humanize are independent of that choice and of one another.
 */
#include "ui/menus/LiveSettingsPanel.h"
#include "MenusFixtures.h"
#include "data/ExpressionLibrary.h"
#include "support/ui/RecordingContext.h"
#include "ui/menus/ExpressionModes.h"
#include "ui/menus/LiveBlockStyle.h"

namespace harvex::test
{
namespace
{
    // Keeps one panel alive on the fixture's hub for each test. The panel is built after the base
    // fixture is set up and destroyed before it is torn down, because it works on the hub
    // throughout its life.
    class LiveSettingsPanelTest : public MenuBlockTest
    {
    protected:
        void SetUp() override
        {
            MenuBlockTest::SetUp();
            panel = std::make_unique<LiveSettingsPanel> (hub);
            panel->setBounds (0, 0, 426, 45);
            // Lets the updates triggered by construction and sizing run, so that tests start from
            // a settled panel.
            pump (5);
        }

        void TearDown() override
        {
            panel.reset();
            MenuBlockTest::TearDown();
        }

        /** How often the bass sound was advised since the last call; the queue drops repeats, so
            each call empties it. */
        int takeBassAdvice()
        {
            int n = 0;
            while (! hub.getPendingNotifications().empty())
            {
                // The comparison adds 1 or 0. Other messages are removed as well without being
                // counted, so a test that wants to see them cannot call this first.
                n += hub.getPendingNotifications().front().text == "Select a Bass sound for optimal results";
                hub.removeOldestNotification();
            }
            return n;
        }

        /** A user's pick in the mode selector, then the refresh it triggers. */
        void chooseMode (int id)
        {
            choose (panel->modeSelector, id);
            pump (5);
        }

        void clickToggle (juce::Button& toggle)
        {
            // triggerClick only posts the click, so nothing has changed in the state until the
            // pump below delivers it.
            toggle.triggerClick();
            pump (5);
        }

        std::unique_ptr<LiveSettingsPanel> panel;
    };

    TEST_F (LiveSettingsPanelTest, ChoosingStrummingWhileArpeggioPlaysSwitchesOverAndShowsItsBlock)
    {
        state.arpState.isArpOn = true;
        pump (5);
        // Turning the arpeggio on directly in the state also moves the stored panel choice, with
        // no pick in the selector.
        EXPECT_EQ (state.displayState.selectedArticulationPanel.get(), LiveSettingsPanel::arpeggioPanel);
        EXPECT_TRUE (panel->arpeggioBlock.isVisible());
        EXPECT_EQ (panel->modeSelector.getSelectedId(), LiveSettingsModeSelector::arpeggioId);

        chooseMode (LiveSettingsModeSelector::strummingId);
        EXPECT_FALSE (state.arpState.isArpOn.get());
        EXPECT_TRUE (state.strumState.isStrumOn.get());
        EXPECT_FALSE (state.expressionState.isExpressionOn.get());
        EXPECT_EQ (state.displayState.selectedArticulationPanel.get(), LiveSettingsPanel::strummingPanel);
        EXPECT_TRUE (panel->strummingBlock.isVisible());
        EXPECT_FALSE (panel->arpeggioBlock.isVisible());
        EXPECT_FALSE (panel->expressionBlock.isVisible());
        EXPECT_TRUE (panel->performToggle.getToggleState());

        // An expression mode wins over both.
        chooseMode (expressionModes::rhythms);
        EXPECT_FALSE (state.strumState.isStrumOn.get());
        EXPECT_TRUE (state.expressionState.isExpressionOn.get());
        EXPECT_EQ (getExpressionCategoryId (getExpressionSetByUuid (state.expressionState.expressionSetUuid.get())),
                   expressionModes::rhythms);
        EXPECT_TRUE (panel->expressionBlock.isVisible());
    }

    TEST_F (LiveSettingsPanelTest, BassIsAdvisedOnlyWhenTheModeSwitchesToBassOrThePerformToggleTurnsOnOverIt)
    {
        // Discards whatever was queued before, so that the counts below belong to this test's own
        // actions.
        takeBassAdvice();
        chooseMode (expressionModes::bass);
        EXPECT_EQ (takeBassAdvice(), 1) << "from another category";
        const auto bassSet = state.expressionState.expressionSetUuid.get();
        EXPECT_EQ (bassSet, getFirstExpressionSetOfCategory (expressionModes::bass));

        // Choosing it again keeps the set and says nothing.
        panel->modeSelector.setSelectedId (expressionModes::phrases, juce::dontSendNotification);
        chooseMode (expressionModes::bass);
        EXPECT_EQ (takeBassAdvice(), 0);
        EXPECT_EQ (state.expressionState.expressionSetUuid.get(), bassSet);

        clickToggle (panel->performToggle);
        EXPECT_FALSE (state.expressionState.isExpressionOn.get());
        EXPECT_EQ (takeBassAdvice(), 0) << "turning off";
        // The bass set survived switching off, so switching on again lands on bass and counts as a
        // new occasion for the advice.
        clickToggle (panel->performToggle);
        EXPECT_TRUE (state.expressionState.isExpressionOn.get());
        EXPECT_EQ (takeBassAdvice(), 1);
    }

    TEST_F (LiveSettingsPanelTest, ThePerformToggleSwitchesEverythingOffAndRestoresThePanelsArticulation)
    {
        chooseMode (LiveSettingsModeSelector::arpeggioId);
        ASSERT_TRUE (state.arpState.isArpOn.get());

        clickToggle (panel->performToggle);
        EXPECT_FALSE (state.arpState.isArpOn.get() || state.strumState.isStrumOn.get() ||
                      state.expressionState.isExpressionOn.get());
        EXPECT_EQ (panel->modeSelector.getSelectedId(), LiveSettingsModeSelector::arpeggioId)
            << "with nothing on, the stored panel choice";
        EXPECT_FLOAT_EQ (panel->modeSelector.getAlpha(), liveblock::inactiveAlpha);

        // Nothing is on at this point, so the panel has to take the arpeggio from the stored
        // choice.
        clickToggle (panel->performToggle);
        EXPECT_TRUE (state.arpState.isArpOn.get());
        EXPECT_FLOAT_EQ (panel->modeSelector.getAlpha(), 1.0f);

        // With nothing on and the expressions panel stored, the current set's category shows.
        clickToggle (panel->performToggle);
        state.expressionState.expressionSetUuid = getFirstExpressionSetOfCategory (expressionModes::melody);
        state.displayState.selectedArticulationPanel = LiveSettingsPanel::expressionPanel;
        // Called directly, so the selector can be read on the next line without pumping.
        panel->refresh();
        EXPECT_EQ (panel->modeSelector.getSelectedId(), expressionModes::melody);
    }

    TEST_F (LiveSettingsPanelTest, TheIndependentTogglesWriteOnlyTheirOwnProperty)
    {
        chooseMode (LiveSettingsModeSelector::strummingId);
        // Pairs a toggle with the one property it may write. Both are pointers, so copying a case
        // in the loop still acts on the panel's toggle and the live state.
        struct Case
        {
            juce::Button* toggle;
            juce::CachedValue<bool>* property;
        };

        for (auto c : {Case{&panel->keysLockToggle, &state.triggerState.scaleLock},
                       Case{&panel->voiceGroupingToggle, &state.voicingState.isVoicingPreviewOn},
                       Case{&panel->humanizeToggle, &state.humanizeState.isHumanizeOn}})
        {
            clickToggle (*c.toggle);
            EXPECT_TRUE (c.property->get()) << c.toggle->getButtonText();
            EXPECT_TRUE (state.strumState.isStrumOn.get()) << "the articulation stays";
        }

        // The loop never switched anything back, so all three being on together shows that no
        // toggle clears another.
        EXPECT_TRUE (state.triggerState.scaleLock.get() && state.voicingState.isVoicingPreviewOn.get() &&
                     state.humanizeState.isHumanizeOn.get());
        clickToggle (panel->voiceGroupingToggle);
        EXPECT_FALSE (state.voicingState.isVoicingPreviewOn.get());
        EXPECT_TRUE (state.triggerState.scaleLock.get() && state.humanizeState.isHumanizeOn.get());
    }

    TEST_F (LiveSettingsPanelTest, RecordingDimsEverythingAndEditingAChordDisablesTheKeysLock)
    {
        state.triggerState.scaleLock = true;
        state.humanizeState.isHumanizeOn = true;
        // The mode is chosen after the two flags are written, so its pump brings all three changes
        // into the panel.
        chooseMode (LiveSettingsModeSelector::arpeggioId);
        EXPECT_FLOAT_EQ (panel->arpeggioBlock.getAlpha(), 1.0f);
        EXPECT_FLOAT_EQ (panel->keysLockBlock.getAlpha(), 1.0f);

        state.analyserState.isRecording = true;
        pump (5);
        for (auto* toggle :
             {&panel->performToggle, &panel->keysLockToggle, &panel->voiceGroupingToggle, &panel->humanizeToggle})
            EXPECT_FALSE (toggle->isEnabled()) << toggle->getButtonText();

        // The element type is spelled out because the selector and the blocks are of different
        // classes and the list needs their common base. The list includes blocks whose feature is
        // off, since recording gives every block the same inactive alpha.
        for (juce::Component* c : std::initializer_list<juce::Component*>{
                 &panel->modeSelector, &panel->arpeggioBlock, &panel->keysLockBlock, &panel->voiceGroupingBlock,
                 &panel->humanizeBlock, &panel->expressionBlock, &panel->strummingBlock})
            EXPECT_FLOAT_EQ (c->getAlpha(), liveblock::inactiveAlpha);

        EXPECT_TRUE (state.arpState.isArpOn.get()) << "dimmed, not switched";
        EXPECT_TRUE (panel->arpeggioBlock.isEnabled()) << "the live blocks are dimmed, never disabled";

        // Swaps one condition for the other: recording ends and chord editing begins before a
        // single pump. Of the four toggles only the keys lock stays disabled, and the arpeggio
        // returns to full alpha.
        state.analyserState.isRecording = false;
        state.displayState.isEditingChord = true;
        pump (5);
        EXPECT_FALSE (panel->keysLockToggle.isEnabled());
        EXPECT_TRUE (panel->performToggle.isEnabled() && panel->humanizeToggle.isEnabled() &&
                     panel->voiceGroupingToggle.isEnabled());
        EXPECT_FLOAT_EQ (panel->arpeggioBlock.getAlpha(), 1.0f);
    }

    TEST_F (LiveSettingsPanelTest, TogglesShrinkToTheirLabelWhileOnAndCoverTheirColumnWhileOff)
    {
        // Expected bounds for both states. Off, a toggle reaches down over its block: 6 + 38 = 44
        // passes the block's bottom edge at 22 + 19 = 41, so it lies across the whole column. On,
        // it shrinks to 19 pixels in height and leaves most of the block free to use.
        struct Case
        {
            juce::Component* toggle;
            juce::Rectangle<int> on, off;
        };
        const Case cases[] = {
            {&panel->performToggle, {9, 6, 54, 19}, {9, 6, 184, 38}},
            {&panel->keysLockToggle, {196, 6, 83, 19}, {196, 6, 83, 38}},
            {&panel->voiceGroupingToggle, {285, 6, 80, 19}, {285, 6, 80, 38}},
            {&panel->humanizeToggle, {367, 6, 52, 19}, {367, 6, 52, 38}}, // clear of the right border
        };

        // The fixture starts with everything off, so these bounds can be checked before any
        // change.
        for (const auto& c : cases)
            EXPECT_EQ (c.toggle->getBounds(), c.off);

        chooseMode (LiveSettingsModeSelector::strummingId);
        state.triggerState.scaleLock = true;
        state.voicingState.isVoicingPreviewOn = true;
        state.humanizeState.isHumanizeOn = true;
        pump (5);

        for (const auto& c : cases)
            EXPECT_EQ (c.toggle->getBounds(), c.on);

        // The selector ends at 59 + 134 = 193, the same right edge as the perform toggle has while
        // off (9 + 184).
        EXPECT_EQ (panel->modeSelector.getBounds(), juce::Rectangle<int> (59, 3, 134, 19));
        // The four blocks join without gaps: 1 + 188 = 189, 189 + 90 = 279, 279 + 86 = 365 and 365
        // + 60 = 425. That leaves one pixel of the panel's 426 free at either end.
        EXPECT_EQ (panel->strummingBlock.getBounds(), juce::Rectangle<int> (1, 22, 188, 19));
        EXPECT_EQ (panel->keysLockBlock.getBounds(), juce::Rectangle<int> (189, 22, 90, 19));
        EXPECT_EQ (panel->voiceGroupingBlock.getBounds(), juce::Rectangle<int> (279, 22, 86, 19));
        EXPECT_EQ (panel->humanizeBlock.getBounds(), juce::Rectangle<int> (365, 22, 60, 19));

        // The toggles lie over the selector and the blocks.
        EXPECT_GT (panel->getIndexOfChildComponent (&panel->performToggle),
                   panel->getIndexOfChildComponent (&panel->modeSelector));
        EXPECT_GT (panel->getIndexOfChildComponent (&panel->humanizeToggle),
                   panel->getIndexOfChildComponent (&panel->humanizeBlock));
    }

    TEST_F (LiveSettingsPanelTest, TogglesPulseWhileOnAndARefreshNeverRegistersOneTwice)
    {
        auto& timer = BlinkableTimer::of (hub);
        // Other components may already be registered with the timer, so the test compares with
        // this count instead of a fixed number.
        const auto before = timer.getNumBlinkables();
        clickToggle (panel->humanizeToggle);
        EXPECT_TRUE (panel->humanizeToggle.isBlinking);
        EXPECT_EQ (timer.getNumBlinkables(), before + 1);

        // Each refresh sees the toggle still on and must not add it to the timer again.
        for (int i = 0; i < 5; ++i)
            panel->refresh();
        EXPECT_EQ (timer.getNumBlinkables(), before + 1);

        state.displayState.blinkActive = true;
        // Moving the test's clock on by one interval makes the timer tick once, after which the
        // toggle's alpha has to equal the timer's current level.
        clock.advance (BlinkableTimer::intervalMs);
        EXPECT_FLOAT_EQ (panel->humanizeToggle.getAlpha(), timer.getBlinkLevel());

        state.humanizeState.isHumanizeOn = false;
        pump (5);
        EXPECT_FALSE (panel->humanizeToggle.isBlinking);
        EXPECT_EQ (timer.getNumBlinkables(), before);
        // Leaving the timer also restores full alpha; otherwise the toggle would stay at the level
        // of its last pulse.
        EXPECT_FLOAT_EQ (panel->humanizeToggle.getAlpha(), 1.0f);
    }

    TEST_F (LiveSettingsPanelTest, TheModeMenuListsArticulationsThenExpressionModes)
    {
        juce::StringArray lines;
        for (juce::PopupMenu::MenuItemIterator it (*panel->modeSelector.display.comboBox.getRootMenu()); it.next();)
        {
            const auto& item = it.getItem();
            lines.add (item.isSectionHeader ? "[" + item.text + "]" : item.text + "#" + juce::String (item.itemID));
        }

        // Articulations and expression modes share one selector, so their ids must not collide: 2
        // and 3 for the first group, 10 to 14 for the second.
        EXPECT_EQ (lines, juce::StringArray ({"[ARTICULATIONS]", "ARPEGGIO#2", "STRUMMING#3", "[EXPRESSIONS]",
                                              "PERFORMANCES#10", "PHRASES#11", "RHYTHMS#12", "BASS#13", "MELODY#14"}));
        EXPECT_EQ (panel->modeSelector.display.getTooltip(), "Select articulation");
        EXPECT_EQ (panel->performToggle.getTooltip(), "Enable/Disable articulation");
    }

    TEST_F (LiveSettingsPanelTest, ThePanelDrawsItsWellAndThreeSeparators)
    {
        // The context records drawing operations instead of pixels, so paint can be checked by
        // exact bounds and colours. Calling paint directly leaves the child components out of the
        // record.
        RecordingContext context (panel->getLocalBounds());
        juce::Graphics g (context);
        panel->paint (g);

        int separators = 0;
        // Separators are recognised by shape alone: one pixel wide, from y 8 down to 8 + 29 = 37.
        // Their x positions are the left edges of the second, third and fourth columns, as in the
        // layout test.
        for (const auto* op : context.fills())
            if (op->bounds.getWidth() == 1.0f && op->bounds.getY() == 8.0f && op->bounds.getHeight() == 29.0f)
            {
                ++separators;
                EXPECT_TRUE (op->bounds.getX() == 189.0f || op->bounds.getX() == 279.0f || op->bounds.getX() == 365.0f)
                    << op->bounds.getX();
            }
        EXPECT_EQ (separators, 3);

        // Gives the bounds of the first fill in that colour, or an empty rectangle if there is
        // none, which then fails the comparison below.
        const auto fillOf = [&] (juce::Colour colour)
        {
            for (const auto* op : context.fills())
                if (op->colour() == colour)
                    return op->bounds;
            return juce::Rectangle<float>();
        };
        // Three pixels of inset on all sides: 426 - 6 = 420 and 45 - 6 = 39.
        EXPECT_EQ (fillOf (look->findColour (71)), juce::Rectangle<float> (3.0f, 3.0f, 420.0f, 39.0f));
    }

    //==============================================================================
    TEST_F (LiveSettingsPanelTest, TheLiveArpeggioWritesWhatTheSideMenusBlockWritesAndShowsNoNoteLength)
    {
        // A second arpeggio block on the same hub, so that a pick in the live block has to travel
        // through the state to show up here.
        Arpeggio sideMenu (hub);
        chooseMode (LiveSettingsModeSelector::arpeggioId);
        auto& live = panel->arpeggioBlock;

        // Menu ids are shifted by patternIdOffset, while the state holds the plain pattern number,
        // hence the 2 expected below.
        choose (live.patternSelector, 2 + Arpeggio::patternIdOffset); // "Down"
        pump (5);
        EXPECT_EQ (state.arpState.arpPatternId.get(), 2);
        EXPECT_EQ (shownText (sideMenu.patternSelector), "Down");
        EXPECT_EQ (shownText (live.patternSelector), "Down");
        EXPECT_TRUE (live.patternSelector.display.label.isEmpty()) << "no prefix";
        EXPECT_EQ (live.patternSelector.nextButton.getTooltip(), "Next Arpeggio Pattern");

        // Not a property the panel follows: the next refresh takes it along.
        state.arpState.arpNoteDurationPercentage = 50;
        state.arpState.arpTimingId = 3;
        pump (5);
        EXPECT_EQ (live.noteLengthSelector.getSelectedId(), 50) << "kept in step";
        // The selector follows the state although it is hidden and has no size.
        EXPECT_FALSE (live.noteLengthSelector.isVisible());
        EXPECT_TRUE (live.noteLengthSelector.getBounds().isEmpty());
        // The two selectors overlap by six pixels, since the first ends at 124 and the second
        // starts at 118. The second ends at 118 + 70 = 188, the width of the block.
        EXPECT_EQ (live.patternSelector.getBounds(), juce::Rectangle<int> (0, 0, 124, 19));
        EXPECT_EQ (live.timingSelector.getBounds(), juce::Rectangle<int> (118, 0, 70, 19));
        EXPECT_TRUE (live.headerToggle.getBounds().isEmpty());
    }

    TEST_F (LiveSettingsPanelTest, APhraseSetMakesRoomForThePlayModeWhichOffersChordAndScaleOnly)
    {
        auto& live = panel->expressionBlock;
        chooseMode (expressionModes::grooves);
        EXPECT_FALSE (live.playModeSelector.isVisible());
        EXPECT_EQ (live.patternSelector.getBounds(), juce::Rectangle<int> (0, 0, 124, 19));
        EXPECT_EQ (live.resolutionSelector.getBounds(), juce::Rectangle<int> (118, 0, 70, 19));

        // Written before the phrases are chosen, so that the play mode selector has to show a
        // stored value when it appears.
        state.expressionState.expressionPhrasePlayMode = 2;
        chooseMode (expressionModes::phrases);
        ASSERT_TRUE (live.usesPhraseLayout());
        EXPECT_TRUE (live.playModeSelector.isVisible());
        EXPECT_TRUE (live.playModeSelector.isEnabled());
        // Three selectors now share the same 188 pixels. Neighbours overlap by eight: 100 against
        // 92, and 92 + 54 = 146 against 138.
        EXPECT_EQ (live.patternSelector.getBounds(), juce::Rectangle<int> (0, 0, 100, 19));
        EXPECT_EQ (live.playModeSelector.getBounds(), juce::Rectangle<int> (92, 0, 54, 19));
        EXPECT_EQ (live.resolutionSelector.getBounds(), juce::Rectangle<int> (138, 0, 50, 19));

        auto& box = live.playModeSelector.display.comboBox;
        ASSERT_EQ (box.getNumItems(), 2);
        EXPECT_EQ (box.getItemText (0), "CHORD");
        EXPECT_EQ (box.getItemText (1), "SCALE");
        EXPECT_EQ (live.playModeSelector.getSelectedId(), 2);

        // Back from 2 to 1, so the write to the state is a visible change.
        choose (live.playModeSelector, 1);
        EXPECT_EQ (state.expressionState.expressionPhrasePlayMode.get(), 1);
    }
} // namespace
} // namespace harvex::test
