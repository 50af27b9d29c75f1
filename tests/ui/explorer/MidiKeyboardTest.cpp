/*
 * Tests the piano keyboard from geometry to painting by calling its mouse, key, focus and timer
 * handlers directly. Input is checked at its two destinations: the processor's keyboard state in
 * normal play, and the editor layer of the hub's key state while a chord is being edited. Drawing
 * is checked through the fill functions alone and by painting the component into a recording
 * context, whose text runs and fills are then searched by position. The display state's chord
 * editing flag chooses the route, so tests set it before they press or paint.
 */
#include "ui/explorer/Keyboard.h"

#include "ExplorerFixtures.h"
#include "core/state/HarvexKeyState.h"

namespace harvex::test
{
namespace
{
    /** The panel's keyboard with the computer keys and modifiers under the test's control. */
    class TestKeyboard : public Keyboard
    {
    public:
        using Keyboard::Keyboard;
        // Key codes that count as held. Changing the set has no effect on its own; a test must
        // then call keyStateChanged for the keyboard to look at it.
        std::set<int> downKeys;
        juce::ModifierKeys modifiers;

        bool isKeyCurrentlyDown (const juce::KeyPress& key) const override
        {
            return downKeys.count (key.getKeyCode()) > 0;
        }
        juce::ModifierKeys getCurrentModifiers() const override { return modifiers; }
    };

    class KeyboardTest : public InstrumentViewTest
    {
    protected:
        // The same state object the processor uses, so a note seen here is one the processor would
        // see too.
        MidiKeyboardState& keys{processor.getKeyboardState()};
        std::unique_ptr<TestKeyboard> made;
        TestKeyboard* keyboardPointer = nullptr;

        // Built after the look is installed: it reads its colours once.
        void SetUp() override
        {
            InstrumentViewTest::SetUp();
            made = std::make_unique<TestKeyboard> (keys, 0, &hub);
            keyboardPointer = made.get();
            keyboardPointer->setVisible (true);
            keyboardPointer->setBounds (0, 0, 816, 102);
            // Empties the queue of pending notes, so that a test counts just the ones it causes
            // itself.
            takePending (keys);
        }

        void TearDown() override
        {
            made.reset();
            InstrumentViewTest::TearDown();
        }

        TestKeyboard& keyboard() { return *keyboardPointer; }

        /** The centre x of a key as drawn. */
        float centreOf (int note) { return keyboard().getRectangleForKey (note).getCentreX(); }

        // The default y of 90 lies below the black keys, which end at 71.4, so it suits white
        // notes. For a black note it would hit a white neighbour: the centre of 37 is x 22.32,
        // still inside key 36, which ends at 24.
        void press (int note, float y = 90.0f)
        {
            keyboard().mouseDown (mouseEventAt (keyboard(), {centreOf (note), y}, {centreOf (note), y}));
        }
        // The parameter from is where the press began, which a drag event carries along with the
        // current position.
        void dragTo (int note, juce::Point<float> from, float y = 90.0f)
        {
            keyboard().mouseDrag (mouseEventAt (keyboard(), {centreOf (note), y}, from));
        }
        void release (int note, float y = 90.0f)
        {
            keyboard().mouseUp (mouseEventAt (keyboard(), {centreOf (note), y}, {centreOf (note), y}, {}));
        }
    };

    TEST_F (KeyboardTest, KeyGeometryAndLabels)
    {
        EXPECT_EQ (keyboard().getLowestVisibleKey(), 36);
        EXPECT_FLOAT_EQ (keyboard().getKeyWidth(), 24.0f);

        // 34 white keys of 24 px from C2 (36): the first at x 0, C#2 at 1 - 0.6 x 0.7 key widths.
        EXPECT_EQ (keyboard().getRectangleForKey (36), juce::Rectangle<float> (0.0f, 0.0f, 24.0f, 102.0f));
        const auto cSharp = keyboard().getRectangleForKey (37);
        // With the first white key ending at x 24, the black key starts at 24 x 0.58 = 13.92 and
        // is 0.7 x 24 = 16.8 wide, so it overlaps both neighbours. Its height is 0.7 x 102 = 71.4.
        EXPECT_NEAR (cSharp.getX(), 24.0f * (1.0f - 0.42f), 1e-3f);
        EXPECT_NEAR (cSharp.getWidth(), 16.8f, 1e-3f);
        EXPECT_NEAR (cSharp.getHeight(), 71.4f, 1e-3f);
        int visibleWhite = 0;
        // 34 keys of 24 px are exactly 816 px, so the last one ends right on the edge and the
        // comparison has to include equality.
        for (int n = 0; n < 128; ++n)
        {
            const auto r = keyboard().getRectangleForKey (n);
            if (! MidiKeyboard::isBlackKey (n) && r.getX() >= 0.0f && r.getRight() <= 816.0f)
                ++visibleWhite;
        }
        EXPECT_EQ (visibleWhite, 34);

        // Hit testing: black keys win in their length; velocity follows the height.
        float v = 0.0f;
        // On a black key the velocity is measured over that key's own length: 35.7 / 71.4 = 0.5.
        // Below it the same x belongs to the white key, measured over the full height of 102.
        EXPECT_EQ (keyboard().xyToNote ({centreOf (37), 35.7f}, v), 37);
        EXPECT_NEAR (v, 0.5f, 1e-3f);
        EXPECT_EQ (keyboard().xyToNote ({centreOf (37), 80.0f}, v), 36);
        EXPECT_NEAR (v, 80.0f / 102.0f, 1e-3f);
        // x 900 is past the right edge at 816, and -1 stands for no key.
        EXPECT_EQ (keyboard().xyToNote ({900.0f, 50.0f}, v), -1);

        // The octave number is note / 12 - 2, so 60 is C3 and 36 is C1. C alone carries an octave;
        // other white keys show their letter and black keys nothing.
        EXPECT_EQ (Keyboard::getKeyLabel (60), "C3");
        EXPECT_EQ (Keyboard::getKeyLabel (62), "D");
        EXPECT_EQ (Keyboard::getKeyLabel (61), "");
        EXPECT_EQ (Keyboard::getKeyLabel (36), "C1");
    }

    TEST_F (KeyboardTest, FirstKeyStaysWithinTheLastStartAndAFittingRangeSnapsToItsStart)
    {
        keyboard().setLowestVisibleKey (120);
        // 75 white keys in all; 34 fit, so the last start key is the one 34 white keys from the end.
        const auto last = keyboard().getLowestVisibleKey();
        EXPECT_LT (last, 120);
        // Counting from 0, white key 41 of 75 is note 71, and starting there puts the right edge
        // of 127 at 34 x 24 = 816. The two bounds allow up to one further key width of overhang.
        EXPECT_LE (keyboard().getRectangleForKey (127).getRight(), 816.0f + 24.0f);
        EXPECT_GE (keyboard().getRectangleForKey (127).getRight(), 816.0f);

        // Wide enough for all 128 keys: the first key goes back to the range start.
        keyboard().setBounds (0, 0, 75 * 24 + 10, 102);
        EXPECT_EQ (keyboard().getLowestVisibleKey(), 0);
    }

    TEST_F (KeyboardTest, OctaveButtonsMoveByOctavesAndClamp)
    {
        KeyboardUpDownButton down (keyboard(), true), up (keyboard(), false);
        up.triggerClick();
        // triggerClick posts its click as a message, so nothing has moved until the message loop
        // is pumped.
        pump (10);
        EXPECT_EQ (keyboard().getLowestVisibleKey(), 48);
        down.triggerClick();
        down.triggerClick();
        pump (10);
        // Both queued clicks count: 48 - 12 - 12 = 24.
        EXPECT_EQ (keyboard().getLowestVisibleKey(), 24);
        keyboard().setLowestVisibleKey (0);
        EXPECT_FALSE (down.canMove());
        EXPECT_TRUE (up.canMove());
    }

    TEST_F (KeyboardTest, ClickPlaysThroughTheKeyboardStateWithTheHeightAsVelocity)
    {
        press (60, 51.0f);
        EXPECT_TRUE (keys.isNoteOn (1, 60));
        release (60, 51.0f);
        EXPECT_FALSE (keys.isNoteOn (1, 60));
        // Both events are still queued because no audio block has run to take them. Reading them
        // also empties the queue.
        const auto pending = takePending (keys);
        ASSERT_EQ (pending.size(), 2u);
        EXPECT_EQ (pending[0], (PendingNote{true, 60, 64})); // half way down: 0.5 x 127 rounded
        EXPECT_FALSE (pending[1].on);

        // A drag moves the note from key to key.
        press (60);
        dragTo (62, {centreOf (60), 90.0f});
        EXPECT_FALSE (keys.isNoteOn (1, 60));
        EXPECT_TRUE (keys.isNoteOn (1, 62));
        release (62);
        EXPECT_FALSE (keys.isNoteOn (1, 62));
    }

    TEST_F (KeyboardTest, ComputerKeysWithAndWithoutModifiers)
    {
        // Each modifier alone must keep the computer keys from playing, so that shortcuts don't
        // sound notes.
        struct Case
        {
            const char* name;
            juce::ModifierKeys modifiers;
            bool plays;
        } cases[] = {{"plain", {}, true},
                     {"shift", juce::ModifierKeys::shiftModifier, false},
                     {"ctrl", juce::ModifierKeys::ctrlModifier, false},
                     {"alt", juce::ModifierKeys::altModifier, false}};

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            keyboard().modifiers = c.modifiers;
            keyboard().downKeys = {'a', ';'};
            // The result tells whether the keyboard used the change, so it has to agree with
            // whether notes started.
            EXPECT_EQ (keyboard().keyStateChanged (true), c.plays);
            EXPECT_EQ (keys.isNoteOn (1, 72), c.plays); // "a": C of octave 6
            EXPECT_EQ (keys.isNoteOn (1, 88), c.plays); // ";": 16 above it
            // keyPressed answers for the key itself: it claims a playing key even in the cases
            // where the modifiers kept it silent.
            EXPECT_EQ (keyboard().keyPressed (juce::KeyPress ('a', 0, 0)), true);

            keyboard().downKeys.clear();
            // With the set empty this call releases the notes, which leaves the next case to start
            // from silence.
            keyboard().keyStateChanged (false);
            EXPECT_FALSE (keys.isNoteOn (1, 72));
            takePending (keys);
        }
        EXPECT_FALSE (keyboard().keyPressed (juce::KeyPress ('z', 0, 0)));
    }

    TEST_F (KeyboardTest, LosingFocusReleasesKeysHeldByTheComputerKeysAndTheMouse)
    {
        keyboard().downKeys = {'a', 'w'};
        keyboard().keyStateChanged (true);
        // Adds a mouse note to the two computer key notes, so that a single loss of focus has to
        // release both kinds.
        press (50);
        ASSERT_TRUE (keys.isNoteOn (1, 72) && keys.isNoteOn (1, 73) && keys.isNoteOn (1, 50));

        keyboard().focusLost (juce::Component::focusChangedByMouseClick);
        EXPECT_FALSE (keys.isNoteOn (1, 72));
        EXPECT_FALSE (keys.isNoteOn (1, 73));
        EXPECT_FALSE (keys.isNoteOn (1, 50));
        // -1 means that mouse source 0 no longer holds a note, so a later drag has no old note to
        // move from.
        EXPECT_EQ (keyboard().getMouseDownNote (0), -1);

        // A channel change releases on the old channel first.
        press (52);
        keyboard().setMidiChannel (40);
        // Looks at channel 1, where the note was started. Had the channel changed first, the
        // note-off would have gone to the new channel and left 52 sounding.
        EXPECT_FALSE (keys.isNoteOn (1, 52));
        // Channel 40 is clamped to 16, the highest MIDI channel.
        EXPECT_EQ (keyboard().getMidiChannel(), 16);
    }

    TEST_F (KeyboardTest, ChordEditNoteModeTogglesTheEditorKeyAndIgnoresDrags)
    {
        auto& keyState = hub.getKeyState();
        int refreshes = 0;
        keyboard().onEditorKeysChanged = [&] { ++refreshes; };
        state.displayState.isEditingChord = true;

        press (60);
        EXPECT_TRUE (keyState.isKeyOn (60, HarvexKeyState::editorLayer));
        // A key switched on by a click gets 0.7 whatever the height; y 90 would otherwise give 90
        // / 102, about 0.88.
        EXPECT_FLOAT_EQ (keyState.getVelocity (60), 0.7f);
        EXPECT_TRUE (takePending (keys).empty()); // not through the keyboard state
        dragTo (62, {centreOf (60), 90.0f});
        EXPECT_FALSE (keyState.isKeyOn (62, HarvexKeyState::editorLayer));
        release (60);
        // The release leaves the key on: in this mode the press toggles, and the note isn't held
        // by the mouse.
        EXPECT_TRUE (keyState.isKeyOn (60, HarvexKeyState::editorLayer));

        press (60); // a second press turns it off
        release (60);
        EXPECT_FALSE (keyState.isKeyOn (60, HarvexKeyState::editorLayer));
        // Covers two presses, one drag and two releases, so a change in which of them notify the
        // owner shows up in this count.
        EXPECT_EQ (refreshes, 4);
    }

    TEST_F (KeyboardTest, ChordEditVelocityModeSetsTheVelocityByHeightWithoutToggling)
    {
        auto& keyState = hub.getKeyState();
        state.displayState.isEditingChord = true;
        keyState.setVelocityEditing (true);

        press (64, 51.0f);
        EXPECT_FALSE (keyState.isKeyOn (64, HarvexKeyState::editorLayer));
        EXPECT_NEAR (keyState.getVelocity (64), 0.5f, 1e-3f);
        // Clears the flag that the press may have left set, so that the check after the drag
        // proves the drag set it.
        keyState.setNeedsRepaint (false);
        // 81.6 / 102 = 0.8. The drag stays on the same key, so the change comes from the height
        // alone.
        dragTo (64, {centreOf (64), 51.0f}, 81.6f);
        EXPECT_NEAR (keyState.getVelocity (64), 0.8f, 1e-3f);
        EXPECT_TRUE (keyState.needsRepaint());
        release (64, 81.6f);
    }

    TEST_F (KeyboardTest, LayerColoursForEveryKeyLayer)
    {
        const auto& lf = *look;
        const auto colour = [&] (int id) { return lf.findColour (id); };
        // Turns a short offset into a keyboard colour id: kb (0x10) looks up 0x0C011010.
        const auto kb = [&] (int nn) { return colour (0x0C011000 + nn); };
        // Builds a key's layer word, in which layer n is bit n: layers 2 and 3 give 4 + 8 = 12.
        const auto bit = [] (std::initializer_list<int> layers)
        {
            juce::uint32 w = 0;
            for (auto l : layers)
                w |= 1u << l;
            return w;
        };

        // Each row gives one key state and the fill it must have as a white and as a black key.
        // Bit 3 marks a key as in the scale, but that matters only when there is a scale: a key
        // that is down with bit 3 clear gets 0x12 with a scale and the in-scale 0x11 without one.
        // The mapped layer, bit 4, changes nothing while a chord is edited.
        struct Case
        {
            const char* name;
            juce::uint32 word;
            bool down, over, editing, vm, scale;
            juce::Colour white, black;
        } cases[] = {
            {"idle", 0, false, false, false, false, true, kb (0x10), kb (0x05)},
            {"down in scale", bit ({3}), true, false, false, false, true, kb (0x11), kb (0x07)},
            {"down outside the scale", 0, true, false, false, false, true, kb (0x12), kb (0x08)},
            {"down without a scale", 0, true, false, false, false, false, kb (0x11), kb (0x07)},
            {"lit by another view, in scale", bit ({2, 3}), false, false, false, false, true, kb (0x14), kb (0x0A)},
            {"over, outside the scale", 0, false, true, false, false, true, kb (0x15), kb (0x0B)},
            {"mapped", bit ({4}), false, false, false, false, true, kb (0x22), kb (0x05)},
            {"mapped and sounding", bit ({4, 3}), true, false, false, false, true, kb (0x23), kb (0x07)},
            {"mapped under the mouse", bit ({4}), false, true, false, false, true, kb (0x26), kb (0x0B)},
            {"mapped lit by another view", bit ({4, 2}), false, false, false, false, true, kb (0x28), kb (0x0B)},
            {"mapped while editing is an ordinary key", bit ({4}), false, false, true, false, true, kb (0x10),
             kb (0x05)},
            {"editor key", bit ({7}), false, false, true, false, true, kb (0x00), kb (0x00)},
            {"editor key under the mouse", bit ({7}), false, true, true, false, true, kb (0x13), kb (0x09)},
            {"active key switch down", bit ({11, 13}), true, false, false, false, true,
             kb (0x10).overlaidWith (
                 colour (120).overlaidWith (juce::Colours::black.withAlpha (0.4f)).withAlpha (0.8f)),
             kb (0x05).overlaidWith (
                 colour (120).overlaidWith (juce::Colours::black.withAlpha (0.2f)).withAlpha (0.8f))},
            {"available key switch", bit ({11}), false, false, false, false, true,
             kb (0x10).overlaidWith (colour (120).withAlpha (0.8f)),
             kb (0x05).overlaidWith (
                 colour (120).overlaidWith (juce::Colour (0xff32cd32).withAlpha (0.2f)).withAlpha (1.0f))},
            {"unavailable key switch", bit ({11, 12}), false, false, false, false, true,
             kb (0x10).overlaidWith (
                 colour (120).overlaidWith (juce::Colours::black.withAlpha (0.2f)).withAlpha (0.3f)),
             kb (0x05).overlaidWith (
                 colour (120).overlaidWith (juce::Colours::black.withAlpha (0.2f)).withAlpha (0.3f))},
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            KeyLook k;
            k.word = c.word;
            k.down = c.down;
            k.over = c.over;
            k.editing = c.editing;
            k.velocityMode = c.vm;
            k.hasScale = c.scale;
            // Colours are compared as text so that a failure prints their hex values.
            EXPECT_EQ (whiteKeyFill (k, colour).toString(), c.white.toString());
            EXPECT_EQ (blackKeyFill (k, colour).toString(), c.black.toString());
        }

        // Velocity mode: the tint grows with the velocity.
        KeyLook soft, loud;
        // Both keys have the same layer and flags, so the velocity is the single difference
        // between them.
        soft.word = loud.word = bit ({7});
        soft.editing = loud.editing = soft.velocityMode = loud.velocityMode = true;
        soft.velocity = 0.1f;
        loud.velocity = 0.9f;
        // The tint's alpha is 0.1 + 0.9 x velocity, 0.19 for soft and 0.91 for loud. The more
        // opaque tint hides more of the white below, which lowers the green.
        EXPECT_GT (whiteKeyFill (soft, colour).getGreen(), whiteKeyFill (loud, colour).getGreen());
        EXPECT_EQ (whiteKeyFill (loud, colour).toString(),
                   juce::Colours::white.overlaidWith (colour (110).withAlpha (0.1f + 0.9f * 0.9f)).toString());
    }

    TEST_F (KeyboardTest, LockMarksFollowTheLockModeAndItsScale)
    {
        // A white key in the lock zone (which starts at C4 without mapped keys) and one below it,
        // and a black key, all diverted by the lock.
        auto& keyState = hub.getKeyState();
        state.displayState.isEditingChord = false;
        state.triggerState.scaleLock = true;

        // The four strings are the text expected on notes 62, 71, 50 and 61, in that order. An
        // empty one means that nothing may be drawn on that key.
        struct Row
        {
            int mode;
            const char* scale;
            juce::String onD, onB, onLowD, onBlack;
        };
        const auto mapped = juce::String::charToString (0xF30D), cross = juce::String::charToString (0xF00D);
        const Row rows[] = {
            {1, "C Major scale", mapped, mapped, mapped, mapped},
            {2, "C Major scale", "2", "7", "2", cross},
            // The pentatonic scale has five degrees: the seventh white key has none to play.
            {2, "C Major Pentatonic scale", "2", cross, "2", cross},
            {5, "C Major scale", cross, cross, cross, cross},
            // Without a chord the chord modes have no targets; extensions fall back to the key's name.
            {3, "C Major scale", "", "", "", cross},
            {4, "C Major scale", "D", "B", "", cross},
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (row.mode) + " " + row.scale);
            state.triggerState.scaleLockMode = row.mode;
            keyboard().selectedScale = getScaleByName (row.scale);
            // After the lock has drawn its own layer for the mode, so that all four keys are diverted.
            for (int note : {50, 62, 71, 61})
                keyState.setKey (note, HarvexKeyState::scaleLockLayer, true);

            RecordingContext context ({0, 0, 816, 102});
            juce::Graphics g (context);
            // Paints at once into the recording context, so the marks can be read back as text
            // runs with their bounds instead of as pixels.
            keyboard().paintEntireComponent (g, false);
            const auto textOn = [&] (int note)
            {
                const auto key = keyboard().getRectangleForKey (note);
                juce::String text;
                const bool white = ! juce::MidiMessage::isMidiNoteBlack (note);
                for (const auto& run : context.textRuns())
                {
                    const auto at = run.bounds.getCentre();
                    // A white key's rectangle runs under its black neighbours.
                    const bool onBlack = keyboard().getRectangleForKey (note - 1).contains (at)
                                         || keyboard().getRectangleForKey (note + 1).contains (at);
                    // The exclusion holds for white keys alone. A point on black key 61 is also
                    // inside the rectangles of 60 and 62, so applying it to black keys would
                    // discard their own text.
                    if (key.contains (at) && ! (white && onBlack))
                        text << run.text;
                }
                return text;
            };
            EXPECT_EQ (textOn (62), row.onD);
            EXPECT_EQ (textOn (71), row.onB);
            EXPECT_EQ (textOn (50), row.onLowD);
            EXPECT_EQ (textOn (61), row.onBlack);
        }
    }

    TEST_F (KeyboardTest, DrawsTheScaleBarTheVelocityLabelAndTheMappedBottomBar)
    {
        auto& keyState = hub.getKeyState();
        hub.setSelectedScale (getScaleByName ("C Major scale"));
        // The keyboard has its own scale member, which the test sets by hand to the hub's choice
        // before painting.
        keyboard().selectedScale = hub.getSelectedScale();
        keyState.setKey (62, HarvexKeyState::mappedKeysLayer, true);
        state.displayState.isEditingChord = false;

        RecordingContext context ({0, 0, 816, 102});
        juce::Graphics g (context);
        keyboard().paintEntireComponent (g, false);

        // Counts fills of exactly this colour whose centre lies in the area. Testing the centre
        // keeps out larger fills, such as a whole key, that merely overlap a strip at its foot.
        const auto fillsIn = [&] (juce::Colour c, juce::Rectangle<float> area)
        {
            int n = 0;
            for (const auto* op : context.fills())
                if (op->colour() == c && area.contains (op->bounds.getCentre()))
                    ++n;
            return n;
        };
        const auto bar = look->findColour (0x0C011001);
        const auto e = keyboard().getRectangleForKey (64), cs = keyboard().getRectangleForKey (61);
        // Trimming the top leaves the foot of the key: the last 22 px of white E, the last 21.4 px
        // of black C# and, below, the last 7 px of D.
        EXPECT_EQ (fillsIn (bar, e.withTrimmedTop (80.0f)), 1);  // E is in C major
        EXPECT_EQ (fillsIn (bar, cs.withTrimmedTop (50.0f)), 0); // C# is not
        const auto d = keyboard().getRectangleForKey (62);
        EXPECT_EQ (fillsIn (look->findColour (0x0C01101E), d.withTrimmedTop (95.0f)), 1); // mapped bottom bar
        EXPECT_TRUE (context.allText().contains ("C3"));

        // A velocity-mode editor key shows its velocity as its label.
        state.displayState.isEditingChord = true;
        keyState.setVelocityEditing (true);
        keyState.setKey (67, HarvexKeyState::editorLayer, true);
        keyState.setVelocity (67, 0.5f);
        // A second context starts empty, so text recorded by the first painting can't satisfy the
        // check.
        RecordingContext again ({0, 0, 816, 102});
        juce::Graphics g2 (again);
        keyboard().paintEntireComponent (g2, false);
        // The label is on the MIDI scale: 0.5 x 127 = 63.5, rounded to 64.
        EXPECT_TRUE (again.allText().contains ("64"));
    }

    TEST_F (KeyboardTest, TimerRepaintsKeysWhoseLayerWordChanged)
    {
        auto& keyState = hub.getKeyState();
        // Taking a snapshot of each key marks its current word as seen, so that the change to key
        // 70 below is the one still outstanding.
        for (int n = 0; n < 128; ++n)
            keyState.takeKeySnapshot (n);
        keyState.setKey (70, HarvexKeyState::hoveredChordLayer, true);
        EXPECT_TRUE (keyState.hasKeyChanged (70));
        keyboard().timerCallback(); // not showing: nothing taken
        // Being visible isn't enough for JUCE to treat a component as showing; it also needs a
        // window, and this one has none. The change therefore stays recorded instead of being used
        // up by a tick that could draw nothing.
        EXPECT_TRUE (keyState.hasKeyChanged (70));
    }
} // namespace
} // namespace harvex::test
