/*
 * Checks the rows of the settings menu one at a time: the ON/OFF row, the option row, the MIDI
 * channel row and the plain button row. A pick or an arrow click goes through the message loop,
 * writes the session state and then runs the row's action, while a change of the state from
 * elsewhere moves the selector without running it. The later tests resize rows and paint them into
 * a recording context to check the positions of selector and buttons and the width and wrapping of
 * labels. The global setting changes when the default button is clicked, not when an item is
 * picked.
 */
#include "support/ui/KitFixtures.h"
#include "ui/menus/MidiChannelSetting.h"
#include "ui/menus/SettingRowFrame.h"
#include "ui/menus/SettingsItem.h"
#include "ui/menus/SettingsSimpleButton.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex::test
{
namespace
{
    // Triggered clicks and asynchronous combo box notices arrive as messages, so a check made
    // before this loop runs would see the old state.
    void settle()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    /** A user's pick of an item: the combo box tells its owner asynchronously, as a menu pick does. */
    void pick (HarvexSelector2& selector, int id)
    {
        selector.display.comboBox.setSelectedId (id, juce::sendNotificationAsync);
        settle();
    }

    class SettingRowsTest : public KitTest
    {
    protected:
        HarvexManager manager{nullptr};
        HarvexState& state = manager.getState();
        harvex_settings_data::SettingsSchema& schema = manager.getSchema();
        juce::StringArray log;

        // The actions record the state as they find it: "on:1" shows that the value was written
        // before the action ran, while "on:0" would mean the reverse order. They capture the
        // fixture, so a row must not outlive it.
        std::unique_ptr<SettingsItem> tooltipsRow()
        {
            return std::make_unique<SettingsItem> (
                &manager, schema.tooltipsOnMouseHover, state.displayState.tooltips,
                "Enable/Disable Tooltips. (Disable to improve UI performances)",
                [this] { log.add ("on:" + juce::String ((int) state.displayState.tooltips.get())); },
                [this] { log.add ("off:" + juce::String ((int) state.displayState.tooltips.get())); });
        }

        // Calls the row's own paint and not its children's, so the recorded text is the label
        // without the words on the buttons.
        RecordingContext paintOf (juce::Component& row)
        {
            RecordingContext context (row.getLocalBounds());
            juce::Graphics g (context);
            row.paint (g);
            return context;
        }
    };

    TEST_F (SettingRowsTest, AnOnOffRowWritesTheStateBeforeItsActionAndStepsWithItsArrows)
    {
        // Item 2 is ON and item 1 is OFF, so the next arrow leads from 1 to 2 and the previous one
        // back.
        state.displayState.tooltips = true;
        auto row = tooltipsRow();
        EXPECT_EQ (row->selector.getSelectedId(), 2);

        pick (row->selector, 1);
        EXPECT_EQ (log, juce::StringArray ({"off:0"}));
        EXPECT_FALSE (state.displayState.tooltips.get());

        row->selector.nextButton.triggerClick();
        settle();
        EXPECT_EQ (log, juce::StringArray ({"off:0", "on:1"}));
        EXPECT_TRUE (state.displayState.tooltips.get());

        row->selector.previousButton.triggerClick();
        settle();
        EXPECT_EQ (log, juce::StringArray ({"off:0", "on:1", "off:0"}));
    }

    TEST_F (SettingRowsTest, AChangeFromElsewhereMovesTheRowWithoutItsActions)
    {
        auto row = tooltipsRow();
        OptionSetting quantize (&manager, schema.playQuantizeTo, state.triggerState.quantizeMode);

        state.displayState.tooltips = false;
        state.triggerState.quantizeMode = 2;
        // Waits before the log is checked, since an action sent as a message would otherwise come
        // too late and an empty log would prove nothing.
        settle();
        EXPECT_EQ (row->selector.getSelectedId(), 1);
        EXPECT_EQ (quantize.selector.getSelectedId(), 2);
        EXPECT_TRUE (log.isEmpty());

        // A cleared state reads the defaults again.
        state.resetToDefaults();
        settle();
        EXPECT_EQ (row->selector.getSelectedId(), 2);
        EXPECT_EQ (quantize.selector.getSelectedId(), 1);
        EXPECT_TRUE (log.isEmpty());
    }

    TEST_F (SettingRowsTest, AnOptionRowShowsTheDefaultsChoiceForAnUnknownValueAndIgnoresOneArrivingLater)
    {
        struct Case
        {
            int value, id;
        };

        // Value 3, the default, is item 1 and value 2 is item 2. So value 1 shows item 1 because
        // it is unknown and falls back to the default, just as 77 does, and not because the
        // numbers agree.
        for (auto c : {Case{3, 1}, Case{2, 2}, Case{1, 1}, Case{77, 1}})
        {
            state.triggerState.groupPlaybackBehaviour = c.value;
            OptionSetting row (&manager, schema.performMode, state.triggerState.groupPlaybackBehaviour);
            EXPECT_EQ (row.selector.getSelectedId(), c.id) << c.value;
            EXPECT_EQ (state.triggerState.groupPlaybackBehaviour.get(), c.value) << "nothing is written back";
        }

        state.triggerState.groupPlaybackBehaviour = 2;
        OptionSetting row (&manager, schema.performMode, state.triggerState.groupPlaybackBehaviour);
        // When a row is built an unknown 1 falls back to item 1, but a row already showing a
        // choice keeps it, here item 2.
        state.triggerState.groupPlaybackBehaviour = 1;
        EXPECT_EQ (row.selector.getSelectedId(), 2);
    }

    TEST_F (SettingRowsTest, AnOptionRowsChoiceWritesTheSessionAndNeverTheGlobalSetting)
    {
        OptionSetting row (&manager, schema.performMode, state.triggerState.groupPlaybackBehaviour);
        EXPECT_EQ (row.selector.display.getTooltip(), "Select Perform Mode");
        EXPECT_EQ (row.selector.previousButton.getTooltip(), "Previous Perform Mode");
        EXPECT_EQ (row.selector.nextButton.getTooltip(), "Next Perform Mode");
        EXPECT_EQ (row.defaultButton.button.getButtonText(), "DEFAULT");

        // After the pick the session holds 2 and the global setting still 3, which flips the
        // button's label. Clicking that button is what copies the 2 into the setting.
        pick (row.selector, 2);
        EXPECT_EQ (state.triggerState.groupPlaybackBehaviour.get(), 2);
        EXPECT_EQ (schema.defaultGroupPlaybackBehaviour.getValue (manager), 3);
        EXPECT_EQ (row.defaultButton.button.getButtonText(), "SET AS DEFAULT");

        row.defaultButton.button.triggerClick();
        settle();
        EXPECT_EQ (schema.defaultGroupPlaybackBehaviour.getValue (manager), 2);
        EXPECT_EQ (row.defaultButton.button.getButtonText(), "DEFAULT");
    }

    TEST_F (SettingRowsTest, TheMidiChannelRowGreysOutWhileARecordingOrAChordEditRuns)
    {
        MidiChannelSetting row (&manager, schema.midiChannel, state.triggerState.outputMIDIChannel);
        EXPECT_TRUE (row.isEnabled());
        EXPECT_EQ (row.selector.display.comboBox.getItemText (15), "CHANNEL 16");
        EXPECT_EQ (row.selector.nextButton.getTooltip(), "Next Midi Channel");

        // No settling is needed here, because the row reacts within the assignment itself.
        state.analyserState.isRecording = true;
        EXPECT_FALSE (row.isEnabled());
        state.analyserState.isRecording = false;
        EXPECT_TRUE (row.isEnabled());

        // Whichever of the two changes last decides.
        state.analyserState.isRecording = true;
        state.displayState.isEditingChord = true;
        // The end of the chord edit enables the row although the recording flag is still true.
        state.displayState.isEditingChord = false;
        EXPECT_TRUE (row.isEnabled());

        pick (row.selector, 5);
        EXPECT_EQ (state.triggerState.outputMIDIChannel.get(), 5);
    }

    TEST_F (SettingRowsTest, TheMidiChannelRowLeavesItsCallbacksWhenItGoes)
    {
        const auto type = state.analyserState.tree.getType();
        const auto id = state.analyserState.isRecording.getPropertyID();
        const auto before = state.getNumPropertyCallbacks (type, id);

        {
            MidiChannelSetting row (&manager, schema.midiChannel, state.triggerState.outputMIDIChannel);
            EXPECT_EQ (state.getNumPropertyCallbacks (type, id), before + 1);
        }

        EXPECT_EQ (state.getNumPropertyCallbacks (type, id), before);
        state.analyserState.isRecording = true; // no callback of the gone row may run
    }

    TEST_F (SettingRowsTest, SelectorRowsLayOutFromTheRightAndGiveNarrowRowsAZeroWidthSelector)
    {
        struct Case
        {
            int width;
            // The button takes 64 from the right edge, then comes a gap of 1, then the selector
            // with up to 105. At 300 the button starts at 236 and the selector at 300 - 64 - 1 -
            // 105 = 130. At 150 just 85 remain, so the selector starts at 0 and is 85 wide. At 40
            // the button itself shrinks to the row.
            juce::Rectangle<int> onOff, option, button;
        };

        // ON/OFF and option selectors share one width, so their arrows line up from row to row.
        const Case cases[] = {
            {300, {130, 0, 105, 20}, {130, 0, 105, 20}, {236, 0, 64, 20}},
            {260, {90, 0, 105, 20}, {90, 0, 105, 20}, {196, 0, 64, 20}},
            {150, {0, 0, 85, 20}, {0, 0, 85, 20}, {86, 0, 64, 20}},
            {66, {0, 0, 1, 20}, {0, 0, 1, 20}, {2, 0, 64, 20}},
            {65, {0, 0, 0, 20}, {0, 0, 0, 20}, {1, 0, 64, 20}},
            {40, {0, 0, 0, 20}, {0, 0, 0, 20}, {0, 0, 40, 20}},
            {0, {0, 0, 0, 20}, {0, 0, 0, 20}, {0, 0, 0, 20}},
        };

        auto onOff = tooltipsRow();
        OptionSetting option (&manager, schema.playQuantizeTo, state.triggerState.quantizeMode);

        for (const auto& c : cases)
        {
            onOff->setBounds (0, 0, c.width, 20);
            option.setBounds (0, 0, c.width, 20);
            EXPECT_EQ (onOff->selector.getBounds(), c.onOff) << c.width;
            EXPECT_EQ (option.selector.getBounds(), c.option) << c.width;
            EXPECT_EQ (onOff->defaultButton.getBounds(), c.button) << c.width;
            EXPECT_EQ (option.defaultButton.getBounds(), c.button) << c.width;
        }

        // Negative sizes end as an empty rectangle and not as one with a negative width.
        EXPECT_EQ (settingrow::selectorBounds (-10, -5, 105), juce::Rectangle<int>());
    }

    TEST_F (SettingRowsTest, TheLabelNeverGrowsPastItsWidthAndShortensWithAnEllipsis)
    {
        auto onOff = tooltipsRow();
        OptionSetting option (&manager, schema.performMode, state.triggerState.groupPlaybackBehaviour);
        SettingsSimpleButton simple (&manager, "Import State and Everything Else Besides", "Import",
                                     "Import Harvex state", [] {});

        struct Case
        {
            juce::Component* row;
            // At 600 the label is held by a fixed limit of 120 or 140. At 60 the row is the limit:
            // 60 less 3 on each side leaves 54.
            int width, labelWidth;
        };

        for (auto c :
             {Case{onOff.get(), 600, 120}, Case{&option, 600, 140}, Case{&simple, 600, 120}, Case{&option, 60, 54}})
        {
            c.row->setBounds (0, 0, c.width, 24);
            const auto runs = paintOf (*c.row).textRuns();
            // Taking the front or back of an empty list is undefined, so the test stops here if
            // nothing was drawn.
            ASSERT_FALSE (runs.empty());
            EXPECT_GE (runs.front().bounds.getX(), 3.0f);
            EXPECT_LE (runs.back().bounds.getRight(), 3.0f + (float) c.labelWidth) << c.width;
            EXPECT_EQ (runs.front().colour, look->findColour (270));
        }

        // A short label is drawn whole; a long one loses its end.
        option.setBounds (0, 0, 600, 24);
        EXPECT_EQ (paintOf (option).allText(), "Perform Mode");
        simple.setBounds (0, 0, 600, 24);
        EXPECT_FALSE (paintOf (simple).allText().contains ("Besides"));
    }

    TEST_F (SettingRowsTest, ALongLabelWrapsOntoTwoLinesThatEndBeforeTheSelector)
    {
        // The menu's own row width: the selector starts at 90, under where a long label would run.
        auto tooltips = tooltipsRow();
        SettingsItem daw (
            &manager, schema.dawSync, state.triggerState.externalPlayback, "", [] {}, [] {});

        for (auto* row : {static_cast<juce::Component*> (tooltips.get()), static_cast<juce::Component*> (&daw)})
            row->setBounds (0, 0, 260, 25);

        const auto tooltipRuns = paintOf (*tooltips).textRuns();
        ASSERT_EQ (tooltipRuns.size(), 2u);
        EXPECT_EQ (tooltipRuns[0].text + " " + tooltipRuns[1].text, "Tooltips On Mouse Hover"); // whole, no ellipsis
        EXPECT_LT (tooltipRuns[0].box.getCentreY(), tooltipRuns[1].box.getCentreY());

        for (const auto& run : tooltipRuns)
        {
            // The selector starts at 90 in a row of 260, so a line has to end by 87. Starting at
            // 3, that leaves 84 for the text, the width given to labelLines below.
            EXPECT_LE (run.box.getRight(), (float) tooltips->selector.getX() - 3.0f) << run.text;
            EXPECT_FALSE (run.cut) << run.text;
        }

        // A short label stays on one line.
        EXPECT_EQ (paintOf (daw).textRuns().size(), 1u);
        EXPECT_EQ (paintOf (daw).allText(), "Daw Sync");
        // Screen positions are subtracted because the arrow sits inside the selector, so its own x
        // would not tell where it lies in the row.
        EXPECT_EQ (daw.selector.previousButton.getScreenX() - daw.getScreenX(),
                   tooltips->selector.previousButton.getScreenX() - tooltips->getScreenX());

        // The split itself: words kept whole, a word too long for a line left for the ellipsis.
        const auto font = getRegularFont (12.0f);
        EXPECT_EQ (settingrow::labelLines ("Daw Sync", font, 84.0f), juce::StringArray ("Daw Sync"));
        // A single word is not split, so the result is one line even though the word is wider than
        // 30.
        EXPECT_EQ (settingrow::labelLines ("Supercalifragilistic", font, 30.0f).size(), 1);
        EXPECT_EQ (settingrow::labelLines ("Supercalifragilistic Word", font, 30.0f),
                   juce::StringArray ("Supercalifragilistic", "Word"));
    }

    TEST_F (SettingRowsTest, AButtonRowRunsItsActionFromItsRightEdge)
    {
        int clicks = 0;
        SettingsSimpleButton row (&manager, "Export State", "Export", "Export Harvex state", [&] { ++clicks; });
        EXPECT_EQ (row.button.getButtonText(), "Export");
        EXPECT_EQ (row.button.getTooltip(), "Export Harvex state");
        EXPECT_EQ (row.button.styleKey, "harvex2bt3");

        row.setBounds (0, 0, 250, 22);
        // 250 less the button width of 105 gives 145. A row of 80 is narrower than the button,
        // which then fills it from 0.
        EXPECT_EQ (row.button.getBounds(), juce::Rectangle<int> (145, 0, 105, 22));
        row.setBounds (0, 0, 80, 22);
        EXPECT_EQ (row.button.getBounds(), juce::Rectangle<int> (0, 0, 80, 22));

        clickWithMouse (row.button);
        EXPECT_EQ (clicks, 1);
    }
} // namespace
} // namespace harvex::test
