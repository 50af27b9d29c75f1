/*
 * Exercises the menu's play-setting blocks against the shared state they edit, in both directions:
 * a choice or click must arrive in the state, and a value written straight to the state must show
 * in the block. Menu item ids and stored values are not always the same number, so several tests
 * run through tables that pair them. Some displays follow the state through a deferred update,
 * which the tests force before reading them. Layout depends on the size given and, for some
 * blocks, on whether the block is switched on, so the switch is set before the bounds.
 */
#include "ui/menus/Arpeggio.h"
#include "ui/menus/Expressions.h"
#include "ui/menus/Humanize.h"
#include "ui/menus/ScaleLock.h"
#include "ui/menus/Strumming.h"
#include "ui/menus/VoicingLock.h"

#include "MenusFixtures.h"

namespace harvex::test
{
namespace
{
    // One row of a table: the id in the selector's menu, the number kept in the state, and the
    // text shown or used to label a failure. The two numbers can differ, as in {103, 3, "Up"}, and
    // item id 0 stands for no selection.
    struct IdCase
    {
        int itemId, storedValue;
        const char* text;
    };

    //==============================================================================
    // A click on one of the three play-mode toggles first switches the other two off.
    TEST_F (MenuBlockTest, ArpeggioStrummingAndExpressionsExcludeEachOther)
    {
        // The blocks share one hub and so one state; that is the path by which a click in one
        // block switches off another.
        Arpeggio arpeggio (hub);
        Strumming strumming (hub);
        Expressions expressions (hub);
        Humanize humanize (hub);
        auto& arp = state.arpState.isArpOn;
        auto& strum = state.strumState.isStrumOn;
        auto& expression = state.expressionState.isExpressionOn;

        // Gives one digit each for arpeggio, strumming and expressions, in that order, read from
        // the state and not from the buttons. "010" is strumming alone.
        const auto onOff = [&]
        {
            juce::String flags;
            for (auto* v : {&arp, &strum, &expression})
                flags << (v->get() ? "1" : "0");
            return flags;
        };

        // Arpeggio starts on, so the next click has something to replace: "100" becomes "010".
        arp = true;
        click (strumming.headerToggle);
        EXPECT_EQ (onOff(), "010") << "strumming replaces arpeggio";
        click (strumming.headerToggle);
        EXPECT_EQ (onOff(), "000") << "and switching it off again leaves the others off";

        expression = true;
        click (arpeggio.headerToggle);
        EXPECT_EQ (onOff(), "100");

        // A direct write does not go through a click, so two modes can be on together, "110". The
        // click that follows must clear both of them, not just one.
        strum = true; // set elsewhere, beside arpeggio
        click (expressions.headerToggle);
        EXPECT_EQ (onOff(), "001");
        // The expressions toggle follows the state through a deferred update, so it is forced
        // here; the other two toggles are read without that step.
        expressions.handleUpdateNowIfNeeded();
        EXPECT_TRUE (expressions.headerToggle.getToggleState());
        EXPECT_FALSE (arpeggio.headerToggle.getToggleState()) << "each block shows what came back";
        EXPECT_FALSE (strumming.headerToggle.getToggleState());

        click (humanize.headerToggle);
        EXPECT_TRUE (state.humanizeState.isHumanizeOn.get());
        EXPECT_EQ (onOff(), "001") << "humanize has no part in the rule";
    }

    // Recording disables every block; editing a chord disables the keys-lock block alone. A block
    // built while recording runs starts disabled.
    TEST_F (MenuBlockTest, RecordingDisablesEveryBlockAndEditingOnlyTheKeysLock)
    {
        VoicingLock voicing (hub);
        ScaleLock keysLock (hub);
        Strumming strumming (hub);
        Humanize humanize (hub);
        Arpeggio arpeggio (hub);
        Expressions expressions (hub);
        // The order here fixes the digit positions below. The keys lock is second, so "101111"
        // means that it alone is disabled.
        const std::vector<InstrumentPlaySettingBlock*> blocks{&voicing,  &keysLock, &strumming,
                                                              &humanize, &arpeggio, &expressions};
        const auto enabled = [&]
        {
            // The expressions block takes up a change late, so its update has to run before its
            // flag is read.
            expressions.handleUpdateNowIfNeeded();
            juce::String flags;
            for (auto* b : blocks)
                flags << (b->isEnabled() ? "1" : "0");
            return flags;
        };

        EXPECT_EQ (enabled(), "111111");
        state.analyserState.isRecording = true;
        EXPECT_EQ (enabled(), "000000");
        // The selectors inside are checked too, since disabling a block must also reach the
        // controls it holds.
        EXPECT_FALSE (arpeggio.timingSelector.isEnabled());
        EXPECT_FALSE (arpeggio.octaveRangeSelector.isEnabled());

        click (arpeggio.headerToggle);
        EXPECT_FALSE (state.arpState.isArpOn.get()) << "a disabled block takes no click";

        {
            // The flag was set before this block existed, so no change will announce it; the block
            // has to read the state while it is being built.
            Strumming builtWhileRecording (hub);
            EXPECT_FALSE (builtWhileRecording.isEnabled());
        }

        state.analyserState.isRecording = false;
        EXPECT_EQ (enabled(), "111111");
        EXPECT_TRUE (arpeggio.patternSelector.isEnabled());

        state.displayState.isEditingChord = true;
        EXPECT_EQ (enabled(), "101111");
        state.displayState.isEditingChord = false;
        EXPECT_EQ (enabled(), "111111");
    }

    TEST_F (MenuBlockTest, TheFrameIsTheWholeBlockThenTheHeaderBandAndItsInside)
    {
        Humanize humanize (hub);
        // The context has the size of the block, so no fill is cut off before it is recorded.
        RecordingContext context ({0, 0, 260, 55});
        juce::Graphics g (context);
        humanize.setBounds (0, 0, 260, 55);
        humanize.paint (g);

        const auto fills = context.fills();
        // Fills come in drawing order, each over the ones before. The leading hex pair is the
        // alpha: white at 10/255, white at 20/255, then black at 8/255. All are nearly
        // transparent, so they tint what lies beneath. The third is the band less one pixel on
        // every side: 260 by 20 becomes 258 by 18 at (1, 1).
        ASSERT_EQ (fills.size(), 3u);
        EXPECT_EQ (fills[0]->bounds, juce::Rectangle<float> (0, 0, 260, 55));
        EXPECT_EQ (fills[0]->colour(), juce::Colour (0x0affffff));
        EXPECT_EQ (fills[1]->bounds, juce::Rectangle<float> (0, 0, 260, 20));
        EXPECT_EQ (fills[1]->colour(), juce::Colour (0x14ffffff));
        EXPECT_EQ (fills[2]->bounds, juce::Rectangle<float> (1, 1, 258, 18));
        EXPECT_EQ (fills[2]->colour(), juce::Colour (0x08000000));

        RecordingContext small ({0, 0, 260, 12});
        juce::Graphics gs (small);
        // The frame is drawn here without a block, from a width and height alone. At a height of
        // 12 the usual band of 20 has to shrink to 12.
        InstrumentPlaySettingBlock::paintFrame (gs, 260, 12);
        ASSERT_EQ (small.fills().size(), 3u);
        EXPECT_EQ (small.fills()[1]->bounds.getHeight(), 12.0f) << "the band is never taller than the block";
    }

    //==============================================================================
    TEST_F (MenuBlockTest, VoiceGroupingWritesTheProfileAndItsRange)
    {
        // Grouping starts on, so the single click at the end of the test is the one that switches
        // it off.
        state.voicingState.isVoicingPreviewOn = true;
        VoicingLock block (hub);
        block.setBounds (0, 0, 260, 55);
        EXPECT_EQ (block.headerToggle.getButtonText(), "VOICE GROUPING");
        EXPECT_EQ (block.profileSelector.getBounds(), juce::Rectangle<int> (5, 25, 250, 26));
        EXPECT_EQ (shownText (block.profileSelector), "Dynamic");

        // One choice writes three values: the id and both ends of its range. Profile 8 spans 48 to
        // 71, which is 24 notes; profile 9, used below, lies twelve higher at 60 to 83.
        choose (block.profileSelector, 8);
        EXPECT_EQ (state.voicingState.voicingProfileId.get(), 8);
        EXPECT_EQ (state.voicingState.lowestNote.get(), 48);
        EXPECT_EQ (state.voicingState.highestNote.get(), 71);

        // These ids are written to the state, so the selector has to follow. 42 matches no item:
        // the selection becomes 0 and the shown text is empty.
        for (const auto& c : {IdCase{110, 110, "Open Voicing"}, IdCase{102, 102, "Dynamic +2 Oct"},
                              IdCase{7, 7, "Grouping C1-B2"}, IdCase{0, 42, ""}})
        {
            state.voicingState.voicingProfileId = c.storedValue;
            EXPECT_EQ (shownText (block.profileSelector), c.text) << c.storedValue;
            EXPECT_EQ (block.profileSelector.getSelectedId(), c.itemId);
        }

        // Switching grouping off applies the profile's range again.
        state.voicingState.voicingProfileId = 9;
        // 10 lies outside the range of profile 9, so finding 60 afterwards shows that the click
        // wrote the range again.
        state.voicingState.lowestNote = 10;
        click (block.headerToggle);
        EXPECT_FALSE (state.voicingState.isVoicingPreviewOn.get());
        EXPECT_EQ (state.voicingState.lowestNote.get(), 60);
        EXPECT_EQ (state.voicingState.highestNote.get(), 83);
    }

    TEST_F (MenuBlockTest, VoiceGroupingOffersExtractedOnlyOnceAVoicingWasExtracted)
    {
        state.voicingState.voicingProfileId = 9;
        VoicingLock block (hub);
        // The entry is in the menu from the start, only disabled. The assertion also guards the
        // next line, which dereferences the result.
        ASSERT_NE (findItem (block.profileSelector, VoicingLock::extractedProfileId), nullptr);
        EXPECT_FALSE (findItem (block.profileSelector, VoicingLock::extractedProfileId)->isEnabled);

        IntList notes;
        for (auto n : {48, 55, 64, 67})
            notes.values.add (n);
        // The list is filled first and assigned once, so the state changes a single time with all
        // four notes in place.
        state.voicingState.originalChordMidiNotes = notes;
        ASSERT_TRUE (hub.getVoicingModel().hasShape());
        // The entry is looked up afresh, because one found earlier would belong to the menu as it
        // was before the rebuild.
        EXPECT_TRUE (findItem (block.profileSelector, VoicingLock::extractedProfileId)->isEnabled);
        EXPECT_EQ (block.profileSelector.getSelectedId(), 9) << "the rebuilt list keeps the selection";
        // A rebuild that appended to the old entries instead of replacing them would raise this
        // count.
        EXPECT_EQ (block.profileSelector.display.comboBox.getNumItems(), 9);
    }

    //==============================================================================
    TEST_F (MenuBlockTest, KeysLockFollowsTheSelectedScaleAndWritesModeAndChordMute)
    {
        ScaleLock block (hub);
        block.setBounds (0, 0, 260, 85);
        EXPECT_FALSE (block.headerToggle.isEnabled()) << "no scale is selected";
        // This has to come before the click, as a disabled toggle ignores it.
        hub.setSelectedScale (getScaleByName ("C Major scale"));
        EXPECT_TRUE (block.headerToggle.isEnabled());
        click (block.headerToggle);
        EXPECT_TRUE (state.triggerState.scaleLock.get());

        // Each id differs from the one before it. A combo box reports only a real change, so
        // repeating an id would write nothing and test nothing.
        for (const auto& c :
             {IdCase{5, 5, "Scale Notes Only"}, IdCase{2, 2, "Scale White Keys"}, IdCase{4, 4, "Chord Extensions"}})
        {
            choose (block.modeSelector, c.itemId);
            EXPECT_EQ (state.triggerState.scaleLockMode.get(), c.storedValue);
        }
        state.triggerState.scaleLockMode = 3;
        EXPECT_EQ (shownText (block.modeSelector), "Chord Notes");
        // No item stands for 9, so the selection must become empty and not stay on the 3 shown
        // before.
        state.triggerState.scaleLockMode = 9;
        EXPECT_EQ (block.modeSelector.getSelectedId(), 0);

        // A combo box keeps id 0 for "nothing selected", so the two states of this bool each have
        // an item id of their own.
        choose (block.chordMuteSelector, ScaleLock::mutedId);
        EXPECT_TRUE (state.triggerState.scaleLockChordMuted.get());
        choose (block.chordMuteSelector, ScaleLock::unmutedId);
        EXPECT_FALSE (state.triggerState.scaleLockChordMuted.get());

        // A change made elsewhere shows only after the deferred refresh.
        state.triggerState.scaleLockChordMuted = true;
        // The last choice was unmuted, and that text stays until the pending update is run.
        EXPECT_EQ (shownText (block.chordMuteSelector), "Unmuted");
        block.handleUpdateNowIfNeeded();
        EXPECT_EQ (shownText (block.chordMuteSelector), "Muted");

        EXPECT_EQ (block.chordMuteSelector.getBounds(), juce::Rectangle<int> (5, 55, 250, 26));
    }

    TEST_F (MenuBlockTest, KeysLockMenuTicksTheStoredChordMuteAtConstruction)
    {
        // The state is set before the block exists, so the ticks and the text must come from what
        // the constructor reads; no update is forced here.
        state.triggerState.scaleLockChordMuted = true;
        ScaleLock block (hub);
        EXPECT_TRUE (findItem (block.chordMuteSelector, ScaleLock::mutedId)->isTicked);
        EXPECT_FALSE (findItem (block.chordMuteSelector, ScaleLock::unmutedId)->isTicked);
        EXPECT_EQ (shownText (block.chordMuteSelector), "Muted");
    }

    //==============================================================================
    TEST_F (MenuBlockTest, StrummingWritesProfileAndDirectionAndLaysThemOutOnlyWhileOn)
    {
        Strumming block (hub);
        block.setBounds (0, 0, 260, 20);
        EXPECT_TRUE (block.profileSelector.getBounds().isEmpty()) << "off: only the band";

        // The block is still off and its selectors have no area, yet a choice must reach the
        // state: writing does not depend on layout.
        for (const auto& c :
             {IdCase{4, 4, "Slow"}, IdCase{3, 3, "Faster"}, IdCase{5, 5, "Slower"}, IdCase{6, 6, "Random"}})
        {
            choose (block.profileSelector, c.itemId);
            EXPECT_EQ (state.strumState.strumProfileId.get(), c.storedValue) << c.text;
        }
        // Direction items carry 100 plus the stored value, so item 103 is stored as 3. The profile
        // ids above are stored as they are.
        for (const auto& c : {IdCase{103, 3, "Up"}, IdCase{101, 1, "Alternate"}, IdCase{102, 2, "Down"}})
        {
            choose (block.directionSelector, c.itemId);
            EXPECT_EQ (state.strumState.strumDirectionId.get(), c.storedValue) << c.text;
        }

        // The reverse path: the stored value picks the item to show, and a value without an item
        // falls back to the selector's name.
        state.strumState.strumDirectionId = 4;
        EXPECT_EQ (shownText (block.directionSelector), "Random");
        state.strumState.strumDirectionId = 7;
        EXPECT_EQ (shownText (block.directionSelector), "Direction") << "an unknown id shows the name";
        state.strumState.strumProfileId = 0;
        EXPECT_EQ (shownText (block.profileSelector), "Profile");
        state.strumState.strumProfileId = 1;
        EXPECT_EQ (shownText (block.profileSelector), "Medium");

        // The block must be on before it is laid out, since the layout depends on it. The change
        // in height from 20 to 85 is also what makes JUCE call for a new layout.
        click (block.headerToggle);
        block.setBounds (0, 0, 260, 85);
        // The rows are 26 high and 30 apart: 25 + 30 = 55, and the second ends at 81, 4 pixels
        // above the bottom of the block.
        EXPECT_EQ (block.profileSelector.getBounds(), juce::Rectangle<int> (5, 25, 250, 26));
        EXPECT_EQ (block.directionSelector.getBounds(), juce::Rectangle<int> (5, 55, 250, 26));
        EXPECT_EQ (block.directionSelector.display.label, "Direction: ");
        EXPECT_EQ (block.profileSelector.previousButton.getTooltip(), "Previous strumming profile");
    }

    //==============================================================================
    TEST_F (MenuBlockTest, HumanizeItemTextsAndIdsFollowTheirGroups)
    {
        // An id packs group and percentage into one number. Quantize uses group * 1000 +
        // percentage, so group 3 at 100 is 3100; swing adds 8 to the group first, so group 4 at 80
        // is 12 * 1000 + 80 = 12080. The highest quantize id here, 8100, stays below the lowest
        // swing id, 9020, so the two never meet. In the texts, groups from 5 up are triplets, and
        // shorter numbers are padded with a space to keep the columns aligned.
        struct Row
        {
            bool swing;
            int group, percentage, id;
            const char* text;
        };
        for (const auto& r :
             {Row{false, 1, 25, 1025, "QUANTIZE  4th  25%"}, Row{false, 3, 100, 3100, "QUANTIZE 16th 100%"},
              Row{false, 4, 50, 4050, "QUANTIZE 32th  50%"}, Row{false, 5, 25, 5025, "TRIPLET QUANTIZE  6th  25%"},
              Row{false, 8, 100, 8100, "TRIPLET QUANTIZE 48th 100%"}, Row{true, 1, 20, 9020, "SWING  4th 20%"},
              Row{true, 4, 80, 12080, "SWING 32th 80%"}, Row{true, 6, 40, 14040, "TRIPLET SWING 12th 40%"},
              Row{true, 7, 60, 15060, "TRIPLET SWING 24th 60%"}})
        {
            EXPECT_EQ (Humanize::itemText (r.swing, r.group, r.percentage), r.text);
            EXPECT_EQ (r.swing ? Humanize::swingId (r.group, r.percentage)
                               : Humanize::quantizeId (r.group, r.percentage),
                       r.id);
        }

        juce::PopupMenu menu;
        Humanize::addProfileItems (menu);
        juce::StringArray top;
        // Points into the menu above, which owns the sub-menu, so it is valid only while that menu
        // lives unchanged.
        const juce::PopupMenu* swing = nullptr;
        // Without the recursive flag the iterator stays on the top level, where each sub-menu
        // counts as one entry.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            top.add (it.getItem().text);
            if (it.getItem().text == "SWING")
                swing = it.getItem().subMenu.get();
        }
        EXPECT_EQ (top.joinIntoString ("|"), "VELOCITY|TIMING|BOTH|QUANTIZE|SWING");
        ASSERT_NE (swing, nullptr);
        juce::StringArray headers;
        int items = 0;
        for (juce::PopupMenu::MenuItemIterator it (*swing); it.next();)
            if (it.getItem().isSectionHeader)
                headers.add (it.getItem().text);
            else
                ++items;
        // Four percentages, 20 to 80 in steps of 20, for each of the eight groups make 32 items;
        // headers are counted apart.
        EXPECT_EQ (items, 32);
        EXPECT_EQ (headers.size(), 8);
        EXPECT_EQ (headers[7], "TRIPLET THIRTY SECOND NOTE [1/48]");
    }

    TEST_F (MenuBlockTest, HumanizeWritesTheChosenProfileAndTicksItsSubMenu)
    {
        Humanize block (hub);
        block.setBounds (0, 0, 260, 55);
        EXPECT_EQ (block.profileSelector.getBounds(), juce::Rectangle<int> (5, 25, 250, 26));

        // The packed id goes into the state unchanged, and so does a small id such as 3 that lies
        // outside the packed scheme.
        choose (block.profileSelector, 15060);
        EXPECT_EQ (state.humanizeState.humanizeProfileId.get(), 15060);
        choose (block.profileSelector, 3);
        EXPECT_EQ (state.humanizeState.humanizeProfileId.get(), 3);

        // 2050 is quantize group 2 at 50, so the tick belongs on the QUANTIZE heading. 10060 below
        // is swing, (2 + 8) * 1000 + 60, and moves the tick to SWING.
        state.humanizeState.humanizeProfileId = 2050;
        EXPECT_EQ (shownText (block.profileSelector), "QUANTIZE  8th  50%");
        EXPECT_EQ (tickedEntries (block.profileSelector).joinIntoString ("|"), "QUANTIZE");

        state.humanizeState.humanizeProfileId = 10060;
        EXPECT_EQ (tickedEntries (block.profileSelector).joinIntoString ("|"), "SWING");

        // 1999 lies among the numbers of quantize group 1, but no item has 99 percent. The tick
        // must therefore follow an item that exists and not just the number's range.
        state.humanizeState.humanizeProfileId = 1999;
        EXPECT_EQ (block.profileSelector.getSelectedId(), 0);
        EXPECT_TRUE (tickedEntries (block.profileSelector).isEmpty())
            << "nothing chosen: the sub-menus' headings lead to no choice";
    }

    //==============================================================================
    TEST_F (MenuBlockTest, ArpeggioShowsTheDefaultsAndWritesEachSelectorsValue)
    {
        Arpeggio block (hub);
        // Nothing has been written yet, so these texts show the values a fresh state starts with.
        EXPECT_EQ (shownText (block.timingSelector), "1/8");
        EXPECT_EQ (shownText (block.patternSelector), "Up");
        EXPECT_EQ (shownText (block.noteLengthSelector), "Full");
        EXPECT_EQ (shownText (block.octaveRangeSelector), "1");

        auto& arp = state.arpState;
        // Each selector has its own mapping. Timing items carry 100 plus the stored value, so 115
        // becomes 15; pattern item 17 is stored as 8; note length and octave range are stored as
        // chosen.
        choose (block.timingSelector, 115);
        EXPECT_EQ (arp.arpTimingId.get(), 15) << "1/16t";
        choose (block.timingSelector, 101);
        EXPECT_EQ (arp.arpTimingId.get(), 1);
        choose (block.patternSelector, 17);
        EXPECT_EQ (arp.arpPatternId.get(), 8) << "Doubled Down";
        choose (block.noteLengthSelector, 25);
        EXPECT_EQ (arp.arpNoteDurationPercentage.get(), 25);
        choose (block.octaveRangeSelector, 4);
        EXPECT_EQ (arp.arpOctaveRange.get(), 4);

        arp.arpTimingId = 18;
        EXPECT_EQ (shownText (block.timingSelector), "1/32t");
        // 18 still has an item, but 19 has none, so the selector shows its name instead of keeping
        // the old text.
        arp.arpTimingId = 19;
        EXPECT_EQ (shownText (block.timingSelector), "Timing");
        arp.arpPatternId = 4;
        EXPECT_EQ (shownText (block.patternSelector), "Up/Down Repeat");
        arp.arpNoteDurationPercentage = 50;
        EXPECT_EQ (shownText (block.noteLengthSelector), "Half");
        arp.arpOctaveRange = 0;
        EXPECT_EQ (shownText (block.octaveRangeSelector), "Octave Range");

        // The arrows step to the neighbouring item and tell the block a moment later.
        arp.arpTimingId = 10;
        click (block.timingSelector.nextButton);
        EXPECT_EQ (arp.arpTimingId.get(), 11) << "1/8d";
        // The pattern was left at 4 above, so one step back gives 3.
        click (block.patternSelector.previousButton);
        EXPECT_EQ (arp.arpPatternId.get(), 3);

        // Each click inverts its switch, so the expected results depend on the defaults: latch and
        // quantize start off, and the middle one starts on.
        for (auto* sw : {&block.latchSwitch, &block.chordsOnlySwitch, &block.quantizeSwitch})
            click (*sw);
        EXPECT_TRUE (arp.arpLatchOn.get());
        EXPECT_FALSE (arp.arpBoundNotesOnly.get()) << "on by default, so the click turns it off";
        EXPECT_TRUE (arp.arpQuantizeOn.get());
        // The opposite direction: the switch must follow a write to the state with no click on it.
        arp.arpLatchOn = false;
        EXPECT_FALSE (block.latchSwitch.getToggleState());
    }

    TEST_F (MenuBlockTest, ArpeggioLaysOutItsSelectorsOnlyWhileOn)
    {
        Arpeggio block (hub);
        block.setBounds (0, 0, 260, 20);
        EXPECT_EQ (block.headerToggle.getBounds(), juce::Rectangle<int> (0, 1, 120, 20));
        // The switches get their place even while the block is off. At y = 23 this one lies below
        // the block's height of 20, and a parent clips its children, so it is not seen.
        EXPECT_EQ (block.quantizeSwitch.getBounds(), juce::Rectangle<int> (165, 23, 90, 20));
        EXPECT_TRUE (block.timingSelector.getBounds().isEmpty());

        // Set before the bounds, because the layout reads it to decide whether the selectors get
        // any area.
        state.arpState.isArpOn = true;
        block.setBounds (0, 0, 260, 165);
        // Rows are 30 apart from y = 45, so the fourth starts at 45 + 3 * 30 = 135 and ends at
        // 161, 4 pixels above the bottom of the block.
        EXPECT_EQ (block.timingSelector.getBounds(), juce::Rectangle<int> (5, 45, 250, 26));
        EXPECT_EQ (block.octaveRangeSelector.getBounds(), juce::Rectangle<int> (5, 135, 250, 26));
        EXPECT_TRUE (block.headerToggle.getToggleState());
    }
} // namespace
} // namespace harvex::test
