/*
 * Checks the buttons that play, loop, undo, redo, save and name a progression. The tests set the
 * shared state, the hub's model, the host's transport and the playback engine, then call refresh
 * or press the button and read its glyph, colours, tooltip and the notifications it posted.
 * Presses are handed straight to mouseDown or made by a simulated click. The pulse of the play
 * button comes from a timer shared through the hub, which a test clock moves on, so no test waits
 * for real time.
 */
#include "ui/shell/kit/ProgressionButtons.h"
#include "data/ExpressionLibrary.h"
#include "support/ui/BrowserViewFixtures.h"
#include "ui/shell/kit/Palette.h"

namespace harvex::test
{
namespace
{
    // Builds a single press at the component's origin with the given buttons. The modifiers travel
    // inside the event, so the state of the real mouse does not matter.
    juce::MouseEvent pressWith (juce::Component& c, juce::ModifierKeys mods)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &c, &c, {}, {}, {}, 1, false);
    }

    const juce::ModifierKeys left{juce::ModifierKeys::leftButtonModifier},
        right{juce::ModifierKeys::rightButtonModifier};

    class ProgressionButtonsTest : public BrowserViewFixture<KitTest>
    {
    protected:
        // Copies out just the texts, in the order in which the hub keeps them, with the latest at
        // the back. It is a snapshot: call it again after each press.
        std::vector<juce::String> notifications() const
        {
            std::vector<juce::String> texts;
            for (auto& n : hub.getPendingNotifications())
                texts.push_back (n.text);
            return texts;
        }

        juce::Colour colour (int id) const { return look->findColour (id); }
        // Sets the alpha as an exact byte, so the expected colour does not go through a float and
        // its rounding.
        static juce::Colour alpha (juce::Colour c, int a)
        {
            return juce::Colour (palette::withAlphaByte (c.getARGB(), a));
        }
    };

    // Glyph, override colours and tooltip in each transport and sync state.
    TEST_F (ProgressionButtonsTest, PlayButtonLookAndTooltipFollowTheTransport)
    {
        ProgressionPlayButton play ("harvex2bt2", &hub);
        const auto toggled = colour (0x0C011E0B);
        const auto accent = colour (100);
        const juce::String playGlyph = juce::String::charToString (0xf04b);

        // Without DAW sync, the glyph and colours follow the progression's playing slot, while the
        // tooltip follows the engine: in the third row the engine runs without a slot, so the play
        // glyph stands beside a "Stop" tooltip. With sync on, the host's transport decides
        // instead, and a stopped host adds a pause sign to the play glyph.
        struct Case
        {
            bool dawSync, progressionPlaying, hostPlaying, enginePlaying;
            juce::String glyph;
            juce::Colour text, over;
            const char* tooltip;
        } cases[] = {
            {false, true, false, true, juce::String::charToString (0xf04d), accent, alpha (accent, 0xf2),
             "Stop progression playback"},
            {false, false, false, false, playGlyph, juce::Colour (0xccffffff), juce::Colour (0xf2ffffff),
             "Play progression. Right-Click to Sync playback to DAW"},
            {false, false, false, true, playGlyph, juce::Colour (0xccffffff), juce::Colour (0xf2ffffff),
             "Stop progression playback"},
            {true, false, true, false, playGlyph, accent, alpha (colour (120), 0xf2), "Your host is playing"},
            {true, false, false, false, playGlyph + juce::String::charToString (0xf04c), accent,
             alpha (colour (151), 0xf2), "Your host is stopped"},
        };

        for (const auto& c : cases)
        {
            state.triggerState.externalPlayback = c.dawSync;
            // Any index from 0 up means that a slot is playing, and -1 that none is.
            hub.getProgressionModel().playingSlotIdx = c.progressionPlaying ? 1 : -1;
            hub.setHostPlaying (c.hostPlaying);
            if (c.enginePlaying)
                hub.getPlaybackEngine().play ("builder", {});
            else
                hub.getPlaybackEngine().stop (PlaybackStopRequest::all, false);
            // Set once more after the engine calls, so the row's condition holds whatever starting
            // or stopping did to the index.
            hub.getProgressionModel().playingSlotIdx = c.progressionPlaying ? 1 : -1;

            play.refresh();
            const auto where = juce::String ((int) c.dawSync) + juce::String ((int) c.progressionPlaying) +
                               juce::String ((int) c.hostPlaying);
            EXPECT_EQ (play.getButtonText(), c.glyph) << where;
            EXPECT_EQ (play.overrideTextColour, c.text) << where;
            EXPECT_EQ (play.overrideOverColour, c.over) << where;
            EXPECT_EQ (play.overrideToggledColour, toggled) << where;
            EXPECT_EQ (play.getTooltip(), c.tooltip) << where;
            // The button pulses for as long as sync is on, whether or not the host is running.
            EXPECT_EQ (play.isBlinking, c.dawSync) << where;
        }
        hub.getProgressionModel().playingSlotIdx = -1;
    }

    // A right click stops what plays and switches DAW sync; a left click then does nothing at all.
    TEST_F (ProgressionButtonsTest, RightClickSwitchesDawSyncAndLeftClickThenDoesNothing)
    {
        ProgressionPlayButton play ("harvex2bt2", &hub);
        auto& engine = hub.getPlaybackEngine();
        // Something has to be playing first, or the stop made by the right click could not be
        // seen.
        engine.play ("builder", {});
        ASSERT_TRUE (engine.isPlaying());

        play.mouseDown (pressWith (play, right));
        EXPECT_FALSE (engine.isPlaying());
        EXPECT_TRUE (state.triggerState.externalPlayback.get());
        EXPECT_EQ (notifications(), (std::vector<juce::String>{"DAW SYNC: ON"}));

        // The look is brought up to date by refresh, so it has to run before the tooltip and the
        // blinking are checked.
        play.refresh();
        EXPECT_TRUE (play.isBlinking);
        EXPECT_EQ (play.getTooltip(), "Your host is stopped");

        play.mouseDown (pressWith (play, left));
        EXPECT_FALSE (engine.isPlaying()) << "the host's transport drives playback";

        play.mouseDown (pressWith (play, right));
        EXPECT_FALSE (state.triggerState.externalPlayback.get());
        // The earlier "DAW SYNC: ON" is still pending, hence the look at the last one.
        EXPECT_EQ (notifications().back(), "DAW SYNC: OFF");
        play.refresh();
        EXPECT_FALSE (play.isBlinking);
    }

    // With expressions on, a set that is not in 4/4 adds a hint naming its time signature.
    TEST_F (ProgressionButtonsTest, DawSyncHintNamesTheExpressionSetsTimeSignature)
    {
        ConstExpressionSetPtr odd, common;
        // Looks through the ids until one set of each kind is found, skipping ids that have no
        // set. The upper bound ends the search when the catalogue has nothing outside 4/4.
        for (int id = 1; id < 5000 && (odd == nullptr || common == nullptr); ++id)
            if (auto set = getExpressionSetById (id))
            {
                // Picks the variable by reference, so the first set of its kind is kept and later
                // ones are passed over.
                auto& slot = (set->data.numerator == 4 && set->data.denominator == 4) ? common : odd;
                if (slot == nullptr)
                    slot = set;
            }
        // A set in 4/4 is required for the first case; the absence of the other kind is dealt with
        // further down.
        ASSERT_NE (common, nullptr);

        ProgressionPlayButton play ("harvex2bt2", &hub);
        state.expressionState.isExpressionOn = true;

        state.expressionState.expressionSetUuid = common->uuid;
        play.mouseDown (pressWith (play, right));
        EXPECT_EQ (notifications(), (std::vector<juce::String>{"DAW SYNC: ON"}));
        // Switches sync off again, so that the next right click is once more one that turns it on.
        // It also posts a notification, which is why the list is emptied between the cases.
        play.mouseDown (pressWith (play, right));

        // juce::Uuid() makes a new random id, not an empty one, so no set in the catalogue will
        // have it.
        state.expressionState.expressionSetUuid = juce::Uuid(); // not found: only the first
        // Fetches the front afresh on each pass, because removing an entry changes the list.
        while (! hub.getPendingNotifications().empty())
            hub.removeNotification (hub.getPendingNotifications().front().id);
        play.mouseDown (pressWith (play, right));
        EXPECT_EQ (notifications(), (std::vector<juce::String>{"DAW SYNC: ON"}));
        play.mouseDown (pressWith (play, right));

        // Skips just the last case; the expectations above have already been checked by now.
        if (odd == nullptr)
            GTEST_SKIP() << "no expression set outside 4/4 in the catalogue";

        while (! hub.getPendingNotifications().empty())
            hub.removeNotification (hub.getPendingNotifications().front().id);
        state.expressionState.expressionSetUuid = odd->uuid;
        play.mouseDown (pressWith (play, right));
        // For a set in 3/4 the second text would end in "at 3/4".
        EXPECT_EQ (notifications(),
                   (std::vector<juce::String>{"DAW SYNC: ON", "For optimal results Sync to DAW at " +
                                                                  juce::String (odd->data.numerator) + "/" +
                                                                  juce::String (odd->data.denominator)}));
    }

    // A left click stops a browser sequence without starting the progression; the next one starts it
    // with the first listed pattern selected.
    TEST_F (ProgressionButtonsTest, LeftClickStopsASequenceThenStartsTheFirstListedPattern)
    {
        ProgressionPlayButton play ("harvex2bt2", &hub);
        auto& engine = hub.getPlaybackEngine();
        auto& progression = hub.getProgressionModel();

        // Three chords from the fixture make a real sequence, so the engine has a current item,
        // which the index check confirms before the click.
        PlaybackEngine::ItemList items;
        for (auto& c : chords (3))
            items.push_back (c);
        engine.play ("browser", items);
        ASSERT_GE (engine.getPlaybackItemIdx(), 0);
        play.mouseDown (pressWith (play, left));
        EXPECT_FALSE (engine.isPlaying());

        // Remembered to show that starting leaves the selection alone while no patterns are listed
        // for multi-tab play.
        const int selected = progression.selectedTabNum.load();
        play.mouseDown (pressWith (play, left));
        EXPECT_TRUE (engine.isPlaying());
        EXPECT_EQ (engine.getSource(), PlaybackSource::builder);
        EXPECT_EQ (progression.selectedTabNum.load(), selected) << "no multi-tab list: the pattern stays";
        // A click while the engine runs would stop it, so playback must be ended before the next
        // start can be tested.
        engine.stop (PlaybackStopRequest::all, false);

        for (int tab = 1; tab <= 4; ++tab)
            progression.addNewTab (tab, "Pattern " + juce::String (tab + 1)); // taken indices stay
        // Patterns 2 and 4 are listed, so the start has to select 2, the first of them, and not
        // stay on the current one.
        ASSERT_TRUE (progression.addTabToMulti (2));
        ASSERT_TRUE (progression.addTabToMulti (4));
        progression.playingSlotIdx = -1;
        play.mouseDown (pressWith (play, left));
        EXPECT_EQ (progression.selectedTabNum.load(), 2);
        EXPECT_TRUE (engine.isPlaying());
    }

    // While DAW sync is on the glyph pulses with the shared level and never drops below a third.
    TEST_F (ProgressionButtonsTest, BlinkingFollowsTheSharedLevel)
    {
        ProgressionPlayButton play ("harvex2bt2", &hub);
        state.triggerState.externalPlayback = true;
        play.refresh();
        // The hover colour is taken before the first tick, because it must not change with the
        // pulse.
        const auto over = play.overrideOverColour;

        float lowest = 1.0f;
        for (int i = 0; i < 30; ++i)
        {
            // One tick of the shared timer. The level is read after it, since that is the level
            // the button has just been given.
            clock.advance (BlinkableTimer::intervalMs);
            const auto level = BlinkableTimer::of (hub).getBlinkLevel();
            lowest = std::min (lowest, play.overrideTextColour.getFloatAlpha());
            EXPECT_EQ (play.overrideTextColour, colour (100).withAlpha (level)) << i;
            EXPECT_EQ (play.overrideToggledColour, colour (0x0C011E0B).withAlpha (level)) << i;
            EXPECT_EQ (play.overrideOverColour, over);
        }
        // The lowest level is 60 of 180, a third. Thirty ticks are enough for the pulse to get
        // down to it.
        EXPECT_NEAR (lowest, 60.0f / 180.0f, 0.01f);

        state.triggerState.externalPlayback = false;
        play.refresh();
        EXPECT_FALSE (play.isBlinking);
        // Switching sync off also takes the button out of the shared timer's list, so nothing is
        // left there to be ticked.
        EXPECT_EQ (BlinkableTimer::of (hub).getNumBlinkables(), 0u);
    }

    // The shared pulse ticks every 50 ms but its level moves on only some ticks: the button asks
    // for a repaint on those alone, and on none while the pulse is switched off.
    TEST_F (ProgressionButtonsTest, PulsingRepaintsOnlyWhenTheLevelMoves)
    {
        ProgressionPlayButton play ("harvex2bt2", &hub);
        // JUCE drops repaint requests for a component that is hidden or has no area, so without
        // these two lines the count would stay at 0.
        play.setBounds (0, 0, 30, 20);
        play.setVisible (true);
        state.triggerState.externalPlayback = true;
        play.refresh();
        ASSERT_TRUE (play.isBlinking);
        // The first tick draws the pulse's level into the look that refresh set.
        clock.advance (BlinkableTimer::intervalMs);

        int repaints = 0;
        // The component takes ownership of the counter, which stands in for its cached image and
        // adds to repaints when the component is invalidated. Attaching it can itself count, so
        // the number is reset afterwards.
        play.setCachedComponentImage (new RepaintCounter (repaints));
        repaints = 0;
        auto& pulse = BlinkableTimer::of (hub);
        const int ticks = 60;
        int moves = 0;
        for (int i = 0; i < ticks; ++i)
        {
            // The level is compared across the tick, so moves counts just those ticks on which it
            // changed.
            const auto before = pulse.getBlinkLevel();
            clock.advance (BlinkableTimer::intervalMs);
            moves += pulse.getBlinkLevel() != before ? 1 : 0;
        }
        // Without these two checks the comparison below could pass for the wrong reason: with no
        // moves at all, or with a move on every tick, it could not tell repainting on a change
        // from never or constantly repainting.
        ASSERT_GT (moves, 0);
        ASSERT_LT (moves, ticks);
        EXPECT_EQ (repaints, moves);

        state.displayState.blinkActive = false;
        // One tick lets the level settle at 1, which may still repaint; counting starts after it.
        clock.advance (BlinkableTimer::intervalMs);
        repaints = 0;
        clock.advance (BlinkableTimer::intervalMs * 20);
        EXPECT_EQ (repaints, 0) << "the level stays at 1 without the pulse";

        // A new look draws the level afresh at the next tick.
        play.refresh();
        // Clears what refresh itself asked for, so the 1 belongs to the tick alone.
        repaints = 0;
        clock.advance (BlinkableTimer::intervalMs);
        EXPECT_EQ (repaints, 1);
    }

    TEST_F (ProgressionButtonsTest, LoopStoresTheToggleIntoTheAtomicFlag)
    {
        ProgressionLoopButton loop ("harvex2bt2", &hub);
        // Without this a click would leave the toggle state as it was, and there would be nothing
        // to store.
        loop.setClickingTogglesState (true);
        loop.setBounds (0, 0, 20, 20);
        loop.setVisible (true);
        EXPECT_EQ (loop.getButtonText(), juce::String::charToString (0xf364));
        EXPECT_EQ (loop.getTooltip(), "Enable playback loop");

        // A full simulated click, which needs the size and visibility set above. The model's flag
        // and the tooltip have to change in the same step, with no refresh in between.
        clickWithMouse (loop);
        EXPECT_TRUE (hub.getProgressionModel().isLooping.load());
        EXPECT_EQ (loop.getTooltip(), "Disable playback loop");
        clickWithMouse (loop);
        EXPECT_FALSE (hub.getProgressionModel().isLooping.load());
        EXPECT_EQ (loop.getTooltip(), "Enable playback loop");
    }

    TEST_F (ProgressionButtonsTest, FixedButtonsAndTheNamePopupButtonsColours)
    {
        ProgressionUndoButton undo;
        ProgressionRedoButton redo;
        ProgressionSaveButton save;
        EXPECT_EQ (undo.getTooltip(), "Undo last change");
        EXPECT_EQ (redo.getTooltip(), "Redo last change");
        EXPECT_EQ (undo.getButtonText(), juce::String::charToString (0xf2ea));
        EXPECT_EQ (redo.getButtonText(), juce::String::charToString (0xf2f9));
        EXPECT_EQ (save.getButtonText(), "SAVE");
        EXPECT_EQ (save.styleKey, "harvex2bt2");

        ProgressionNamePopupButton ok (&hub);
        ok.setButtonText ("OK");
        ok.setBounds (0, 0, 30, 30);
        // Paints the button in the given state and returns the colour of its first text. If no
        // text was drawn, it returns the default colour, transparent black, which matches neither
        // expected value, so the test fails instead of reading from an empty list.
        const auto textColour = [&] (bool over, bool down)
        {
            RecordingContext r (ok.getLocalBounds());
            juce::Graphics g (r);
            ok.paintButton (g, over, down);
            const auto runs = r.textRuns();
            return runs.empty() ? juce::Colour() : runs.front().colour;
        };
        // With the palette's values, the text is white at rest and drops to 60 percent alpha,
        // 0x99, under the mouse.
        EXPECT_EQ (textColour (false, false), colour (0x0C013500));
        EXPECT_EQ (textColour (true, false), colour (0x0C013501));
        EXPECT_EQ (textColour (true, true), colour (0x0C013500)) << "pressed keeps the normal colour";
    }
} // namespace
} // namespace harvex::test
