/*
 * Checks two playback rows, one for the chord duration and one for the playback sound, against the
 * session state in both directions. Some tests put a value into the state, build the row on the
 * hub and read what its selector shows. Others pick an item and read what reached the state. The
 * duration row takes its value once, when it is built, while the sound row keeps following the
 * sound id and the output switch.
 */
#include "ui/menus/PlaybackSpeedFactorSetting.h"
#include "ui/menus/SoundSelectItem.h"

#include "MenusFixtures.h"

namespace harvex::test
{
namespace
{
    using PlaybackRowsTest = MenuBlockTest;

    TEST_F (PlaybackRowsTest, StoredDurationsShowAsTheirChoices)
    {
        struct Row
        {
            float beats;
            const char* shown;
        };

        // Outside the range the nearest end shows; between two choices the default, 2 beats.
        const Row rows[] = {{32.0f, "16 Beats"}, {0.25f, "1/2 Beat"}, {2.5f, "2 Beats"}, {0.5f, "1/2 Beat"},
                            {3.0f, "3 Beats"},   {16.0f, "16 Beats"}, {9.0f, "2 Beats"}, {-4.0f, "1/2 Beat"}};

        for (const auto& row : rows)
        {
            // The value has to be in place before the row is built, so each pass makes a new row.
            // 9 beats lies inside the range without being a choice, so it shows 2 Beats just as
            // 2.5 does.
            state.triggerState.playbackSpeedFactor = row.beats;
            PlaybackSpeedFactorSetting setting (&hub);
            EXPECT_EQ (shownText (setting.selector), row.shown) << row.beats;
            EXPECT_FLOAT_EQ (state.triggerState.playbackSpeedFactor.get(), row.beats) << "nothing is written back";
        }
    }

    TEST_F (PlaybackRowsTest, ChoosingADurationWritesItAndNothingElse)
    {
        PlaybackSpeedFactorSetting setting (&hub);
        EXPECT_EQ (setting.getLabel(), "Chord Duration");
        EXPECT_EQ (setting.selector.display.getTooltip(), "Select playback chord duration");
        EXPECT_EQ (setting.selector.nextButton.getTooltip(), "Next playback chord duration");

        // Item 10 is the choice of 16 beats. The pick reaches the session value while the global
        // default stays at 2.
        choose (setting.selector, 10);
        EXPECT_FLOAT_EQ (state.triggerState.playbackSpeedFactor.get(), 16.0f);
        EXPECT_FLOAT_EQ ((float) hub.getSchema().defaultPlaybackChordDuration.getValue (hub), 2.0f);

        // It reads the state once: a change elsewhere waits for the next menu.
        state.triggerState.playbackSpeedFactor = 1.0f;
        EXPECT_EQ (shownText (setting.selector), "16 Beats");
    }

    class SoundRowTest : public PlaybackRowsTest
    {
    protected:
        // The fixture installs sound 54 alone: the list is "OFF" and that sound.
        int soundItemId() { return positionOf (54) + 1; }

        // Gives the length of the list when the id is absent, one past the last valid position.
        // With OFF at 0 and sound 54 at 1 the item id is 2, since a combo box keeps id 0 for no
        // selection.
        int positionOf (int id)
        {
            const auto& values = hub.getSchema().playbackSound.values;
            return (int) (std::find (values.begin(), values.end(), id) - values.begin());
        }
    };

    TEST_F (SoundRowTest, OffSwitchesTheOutputOffAndKeepsTheSound)
    {
        ASSERT_EQ (hub.getSchema().playbackSound.labels.front(), "OFF");
        ASSERT_LT (positionOf (54), (int) hub.getSchema().playbackSound.values.size());
        state.audioState.playbackSoundId = 54;
        SoundSelectItem row (&hub);
        EXPECT_EQ (row.selector.getSelectedId(), soundItemId());

        // Both callbacks add to one list, so the order of the two writes can be checked and not
        // just their final values.
        juce::StringArray writes;
        const auto onId =
            state.addPropertyCallback (state.audioState.playbackSoundId, [&]
                                       { writes.add ("id " + juce::String (state.audioState.playbackSoundId.get())); });
        const auto onOutput =
            state.addPropertyCallback (state.audioState.isSoundOutputOn,
                                       [&] { writes.add (state.audioState.isSoundOutputOn.get() ? "on" : "off"); });

        hub.getSoundManager().finishLoading(); // the start-up load reports its own progress
        // Moves the progress to a half, so that the -1.0 read further down has to come from
        // choosing OFF.
        hub.getSoundManager().setLoadProgress (0.5);
        choose (row.selector, 1);
        EXPECT_EQ (shownText (row.selector), "OFF");
        EXPECT_FALSE (state.audioState.isSoundOutputOn.get());
        EXPECT_EQ (state.audioState.playbackSoundId.get(), 54);
        EXPECT_DOUBLE_EQ (hub.getSoundManager().getLoadProgress(), -1.0) << "the loading bar hides";

        // A sound: its id first, then the output on.
        state.audioState.playbackSoundId = 12;
        // The id was moved to 12 so that picking 54 is a real change. Clearing drops that write
        // and the earlier ones.
        writes.clear();
        choose (row.selector, soundItemId());
        EXPECT_EQ (writes, juce::StringArray ({"id 54", "on"}));

        // The callbacks hold a reference to the local list, while the state belongs to the fixture
        // and outlives this body, so they have to be removed here.
        state.removePropertyCallback (state.audioState.playbackSoundId, onId);
        state.removePropertyCallback (state.audioState.isSoundOutputOn, onOutput);
    }

    TEST_F (SoundRowTest, FollowsTheOutputSwitchAndTheSoundFromElsewhere)
    {
        state.audioState.playbackSoundId = 54;
        state.audioState.isSoundOutputOn = false;
        SoundSelectItem row (&hub);
        EXPECT_EQ (shownText (row.selector), "OFF") << "built while the output is off";

        state.audioState.isSoundOutputOn = true; // the keyboard panel's selector
        EXPECT_EQ (row.selector.getSelectedId(), soundItemId());
        state.audioState.isSoundOutputOn = false;
        EXPECT_EQ (shownText (row.selector), "OFF");

        // A sound that is not installed leaves the row as it is.
        state.audioState.isSoundOutputOn = true;
        state.audioState.playbackSoundId = 12;
        EXPECT_EQ (row.selector.getSelectedId(), soundItemId());
    }

    TEST_F (SoundRowTest, ASoundThatIsNotInstalledShowsOffWhenTheDefaultIsMissingToo)
    {
        state.audioState.playbackSoundId = 12;
        // This row has no earlier choice to keep, unlike one that already shows a sound when id 12
        // arrives.
        SoundSelectItem row (&hub);
        EXPECT_EQ (shownText (row.selector), "OFF");
        EXPECT_EQ (row.selector.display.getTooltip(), "Select Playback Sound");
        EXPECT_EQ (state.audioState.playbackSoundId.get(), 12) << "nothing is written back";

        // The menu is the grouped one: a heading above the sound.
        bool heading = false;
        for (juce::PopupMenu::MenuItemIterator it (*row.selector.display.comboBox.getRootMenu()); it.next();)
            heading = heading || it.getItem().isSectionHeader;
        EXPECT_TRUE (heading);
        ASSERT_NE (findItem (row.selector, soundItemId()), nullptr);
    }

} // namespace
} // namespace harvex::test
