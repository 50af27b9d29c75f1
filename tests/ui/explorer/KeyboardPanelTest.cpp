/*
 * Checks the panel that holds the piano, the fretboard and the sound menu, built directly on the
 * fixture's processor and hub rather than through an editor. Button clicks are posted and need the
 * message loop pumped, combo box choices are sent synchronously, and the delayed loading of a
 * sound runs on the fixture's clock, which the test advances itself. Results are read from the
 * shared state as well as from the components.
 */
#include "ui/explorer/KeyboardPanel.h"

#include "ExplorerFixtures.h"

namespace harvex::test
{
namespace
{
    class KeyboardPanelTest : public InstrumentViewTest
    {
    protected:
        std::unique_ptr<KeyboardPanel> panel;

        void SetUp() override
        {
            // The base set-up comes first, since the panel is built on the fixture's processor and
            // hub.
            InstrumentViewTest::SetUp();
            panel = std::make_unique<KeyboardPanel> (processor.getKeyboardState(), hub);
            panel->setBounds (0, 0, 1000, 110);
        }

        void TearDown() override
        {
            // The panel goes before the fixture is torn down, the reverse of the order in SetUp.
            panel.reset();
            InstrumentViewTest::TearDown();
        }
    };

    TEST_F (KeyboardPanelTest, LayoutAndTheInstrumentSwitch)
    {
        // The piano spans x 124 to 946 and the fretboard 125 to 985; they share the same room, so
        // just one of them may be visible at a time.
        EXPECT_EQ (panel->carbonKeyboard.getBounds(), juce::Rectangle<int> (124, 0, 822, 110));
        EXPECT_EQ (panel->fretboard.getBounds(), juce::Rectangle<int> (125, 0, 860, 110));
        EXPECT_EQ (panel->soundMenu.getBounds(), juce::Rectangle<int> (12, 79, 100, 26));
        EXPECT_EQ (panel->carbonKeyboard.keyboard.getBounds(), juce::Rectangle<int> (3, 4, 816, 102));
        EXPECT_TRUE (panel->carbonKeyboard.isVisible());
        EXPECT_FALSE (panel->fretboard.isVisible());
        EXPECT_TRUE (panel->pianoButton.getToggleState());

        int changes = 0;
        const auto handle = state.addPropertyCallback (state.displayState.instrumentDisplayName, [&] { ++changes; });
        panel->pianoButton.triggerClick(); // already active: nothing
        pump (20);
        EXPECT_EQ (changes, 0);
        panel->guitarButton.triggerClick();
        pump (20);
        EXPECT_EQ (changes, 1);
        EXPECT_EQ (state.displayState.instrumentDisplayName.get(), "fretboard");
        EXPECT_TRUE (panel->fretboard.isVisible());
        EXPECT_FALSE (panel->carbonKeyboard.isVisible());
        EXPECT_TRUE (panel->guitarButton.getToggleState());
        // The callback captures a local counter by reference, so it must be removed before the
        // test returns.
        state.removePropertyCallback (state.displayState.instrumentDisplayName, handle);
    }

    TEST_F (KeyboardPanelTest, TheTuningMenuTicksTheFretboardsTuning)
    {
        panel->fretboard.setTuning (50000);
        int ticked = 0;
        const auto menu = panel->getTuningMenu(); // the iterator keeps a reference to it
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().isTicked)
                ticked = it.getItem().itemID;
        EXPECT_EQ (ticked, 50000);
    }

    TEST_F (KeyboardPanelTest, SoundsChosenInQuickSuccessionLoadOnlyTheLast)
    {
        auto& combo = panel->soundMenu.selector.display.comboBox;
        auto& audio = state.audioState;
        const auto before = audio.playbackSoundId.get();
        int writes = 0;
        const auto handle = state.addPropertyCallback (audio.playbackSoundId, [&] { ++writes; });

        // The test sound is the only one installed; the menu still takes any id the list has.
        for (const int id : {11, 12, 13})
        {
            // A combo box can't select an id it has no item for, so missing ids are added first.
            if (combo.indexOfItemId (id) < 0)
                combo.addItem (juce::String (id), id);
            combo.setSelectedId (id, juce::sendNotificationSync);
            clock.advance (200);
        }
        // By now id 11 was chosen 600 clock units ago, 12 was 400 and 13 was 200, and none has
        // been written.
        EXPECT_EQ (writes, 0);
        EXPECT_EQ (audio.playbackSoundId.get(), before);
        clock.advance (400);
        // One write after 400 more units, carrying 13, shows that 11 and 12 were dropped rather
        // than queued.
        EXPECT_EQ (writes, 1);
        EXPECT_EQ (audio.playbackSoundId.get(), 13);
        EXPECT_TRUE (audio.isSoundOutputOn.get());

        // "OFF" turns the output off at once and keeps the sound id.
        combo.setSelectedId (SoundSelectMenu::soundOffId, juce::sendNotificationSync);
        EXPECT_FALSE (audio.isSoundOutputOn.get());
        EXPECT_EQ (audio.playbackSoundId.get(), 13);
        state.removePropertyCallback (audio.playbackSoundId, handle);
    }
} // namespace
} // namespace harvex::test
