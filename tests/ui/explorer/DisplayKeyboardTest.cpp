#include "ui/explorer/Fretboard.h"
#include "ui/explorer/Keyboard.h"

#include "ExplorerFixtures.h"
#include "core/state/HarvexKeyState.h"

#include <functional>

namespace harvex::test
{
namespace
{
    /** The panel's piano, keeping the word and the sounding state each paint of one key's middle
        drew it from. */
    class WatchedKeyboard : public Keyboard
    {
    public:
        using Keyboard::Keyboard;
        int watched = 48;
        std::vector<std::pair<juce::uint32, bool>> painted;

    protected:
        void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                            juce::Colour line, juce::Colour text) override
        {
            // Only paints that reach the key's middle count: a neighbour's repaint touches its edge.
            if (note == watched && g.getClipBounds().toFloat().contains (area.getCentre()))
                painted.emplace_back (lookOf (note, isDown, isOver).word, isDown);
            Keyboard::drawWhiteNote (note, g, area, isDown, isOver, line, text);
        }
    };

    using DisplayKeyboardTest = BrowserViewFixture<DisplayTest>;

    // A key that lights and goes dark again between two of the timer's looks, while a paint in
    // between drew it lit: the next look paints it dark again. It lights either by a key layer or
    // by a note that sounds in the keyboard state (as the instance's output does, on the audio thread).
    TEST_F (DisplayKeyboardTest, AKeyLitOnlyBetweenTheTimersLooksEndsDark)
    {
        auto& keys = hub.getKeyState();
        auto& sounding = processor.getKeyboardState();
        const struct
        {
            const char* name;
            std::function<void (bool)> light;
        } ways[] = {
            {"a key layer", [&] (bool on) { keys.setKeyFromAudioThread (48, HarvexKeyState::midiInputLayer, on); }},
            {"a sounding note", [&] (bool on) { on ? sounding.noteOn (1, 48, 1.0f) : sounding.noteOff (1, 48, 0.0f); }},
        };
        for (const auto& way : ways)
        {
            SCOPED_TRACE (way.name);
            WatchedKeyboard keyboard (sounding, 0, &hub);
            showOnDesktop (keyboard, 816, 102);
            keyboard.stopTimer(); // the test makes the timer's looks itself
            const auto pump = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (60); };

            keyboard.timerCallback();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (400); // the window's first paints
            const std::pair<juce::uint32, bool> dark{keys.getKeyWord (48), false};

            // The key lights after the timer's look, before a paint comes.
            way.light (true);
            keyboard.repaint();
            pump();
            ASSERT_FALSE (keyboard.painted.empty());
            EXPECT_NE (keyboard.painted.back(), dark) << "the paint drew it lit";

            way.light (false); // and dark again before the next look
            keyboard.timerCallback();
            pump();
            EXPECT_EQ (keyboard.painted.back(), dark) << "the screen shows it dark";
        }
    }
    // The instruments look at the sounding notes on the view clock, so a test that steps the
    // clock sees each look exactly when it falls due, and a view that goes takes its timer along.
    TEST_F (DisplayKeyboardTest, ThePianoAndTheFretboardLookAtTheNotesOnTheViewClock)
    {
        auto& notes = processor.getKeyboardState();
        auto& keys = hub.getKeyState();
        const auto before = clock.getNumRunningTimers();

        {
            Keyboard piano (notes, 0, &hub);
            EXPECT_EQ (clock.getNumRunningTimers(), before + 1);
        }
        EXPECT_EQ (clock.getNumRunningTimers(), before);

        Fretboard board (notes, hub);
        showOnDesktop (board, 860, 110);
        clock.advance (50);
        notes.noteOn (1, 64, 1.0f);
        clock.advance (49);
        EXPECT_FALSE (keys.isKeyOn (64, HarvexKeyState::fretboardLayer)) << "not yet due";
        clock.advance (1);
        EXPECT_TRUE (keys.isKeyOn (64, HarvexKeyState::fretboardLayer));

        notes.noteOff (1, 64, 0.0f);
        clock.advance (50);
        EXPECT_FALSE (keys.isKeyOn (64, HarvexKeyState::fretboardLayer));
        takePending (notes);
    }
} // namespace
} // namespace harvex::test
