/*
 * Checks how the builder's buttons follow the capture state and the progression, and what happens
 * to a recorded take. The tests press buttons or call the builder directly, feed the hub's
 * MidiCapture by hand, and read back button texts, enabled states and notifications. A capture
 * goes from idle to recording to held and back to idle, with the same SAVE button serving as STOP
 * and CLEAR on the way.
 */
#include "BuilderFixtures.h"

namespace harvex::test
{
namespace
{
    // Searches all pending notifications without removing any, so a text queued earlier in the
    // test still counts.
    bool wasNotified (HarvexManager& hub, const juce::String& text)
    {
        for (const auto& n : hub.getPendingNotifications())
            if (n.text == text)
                return true;
        return false;
    }

    // Builds a three-byte message on the first MIDI channel, with status 0x90 for note on and 0x80
    // for note off. The time is free, so events can be added out of order.
    void addNote (MidiCapture& capture, double time, int note, bool on)
    {
        const juce::uint8 bytes[] = {(juce::uint8) (on ? 0x90 : 0x80), (juce::uint8) note, 100};
        capture.add (time, bytes, 3);
    }

    TEST_F (BuilderTest, TheCaptureButtonsFollowRecordingHeldAndIdle)
    {
        auto& m = builder->matrixPanel;
        auto& capture = hub.getMidiCapture();

        // Idle with an empty pattern: SAVE and DRAG wait for a chord.
        EXPECT_EQ (m.saveButton.getButtonText(), "SAVE");
        EXPECT_EQ (m.saveButton.getTooltip(), "Save the current progression as a Chord Set.");
        EXPECT_TRUE (m.captureButton.isEnabled());
        EXPECT_FALSE (m.saveButton.isEnabled());
        EXPECT_FALSE (m.dragButton.isEnabled());
        EXPECT_FALSE (m.playButton.isEnabled());

        m.captureButton.onClick();
        EXPECT_TRUE (wasNotified (hub, "Now Recording MIDI..."));
        // Only the matrix panel's button was clicked, yet both panels must show the recording
        // state. The casts give the two panels one pointer type for the list.
        for (auto* bar : {(MasterPanel*) &m, (MasterPanel*) &builder->padPanel})
        {
            EXPECT_EQ (bar->saveButton.getButtonText(), "STOP");
            EXPECT_EQ (bar->saveButton.getTooltip(), "Stop the MIDI Capture.");
            EXPECT_FALSE (bar->captureButton.isEnabled());
            EXPECT_TRUE (bar->saveButton.isEnabled());
            EXPECT_FALSE (bar->dragButton.isEnabled());
        }
        // Held means a stopped take waiting to be dragged or cleared, so it is still false while
        // recording.
        EXPECT_FALSE (builder->captureHeld);

        // The take starts in the middle of the stream; STOP moves it to 0 by whole units.
        addNote (capture, 130.6, 60, true);
        addNote (capture, 900.0, 60, false);
        addNote (capture, 480.0, 64, true);
        addNote (capture, 1000.0, 64, false);
        m.saveButton.onClick();
        EXPECT_TRUE (wasNotified (hub, "Ready to drag MIDI out."));
        EXPECT_EQ (m.saveButton.getButtonText(), "CLEAR");
        EXPECT_EQ (m.saveButton.getTooltip(), "Clear the MIDI Capture.");
        EXPECT_TRUE (m.dragButton.isEnabled());
        EXPECT_FALSE (m.captureButton.isEnabled());
        EXPECT_TRUE (builder->captureHeld);
        // The description follows the state: the take while one is held, the progression after
        // CLEAR.
        EXPECT_EQ (m.dragButton.getDragDescription(), "MIDICapture");

        // Events went in at 130.6, 900, 480 and 1000. The shift is 130, the whole part of the
        // earliest time, so the fraction stays: 0.6, then 480 becomes 350 and 900 becomes 770.
        const auto take = capture.getTake();
        ASSERT_EQ (take.getNumEvents(), 4);
        EXPECT_NEAR (take.getEventTime (0), 0.6, 1e-9);
        EXPECT_NEAR (take.getEventTime (1), 350.0, 1e-9) << "sorted by time";
        EXPECT_EQ (take.getEventPointer (0)->message.getNoteNumber(), 60);
        // Pairing matters because the sorted order puts the second note on between the first note
        // and its note off.
        ASSERT_NE (take.getEventPointer (0)->noteOffObject, nullptr) << "and paired again";
        EXPECT_NEAR (take.getEventPointer (0)->noteOffObject->message.getTimeStamp(), 770.0, 1e-9);

        // CLEAR: back to idle, DRAG drags the progression again once the pattern has a chord.
        m.saveButton.onClick();
        EXPECT_EQ (m.saveButton.getButtonText(), "SAVE");
        EXPECT_FALSE (builder->captureHeld);
        EXPECT_EQ (capture.getNumEvents(), 0);
        // Clearing the take leaves an empty pattern, so there is nothing to drag until a chord is
        // added.
        EXPECT_FALSE (m.dragButton.isEnabled());
        model().addSlot (chord ("C maj"), 0, 0, false, false);
        settle();
        EXPECT_TRUE (m.dragButton.isEnabled());
        EXPECT_TRUE (m.saveButton.isEnabled());
        EXPECT_TRUE (m.playButton.isEnabled());
        EXPECT_EQ (m.dragButton.getDragDescription(), "Progression");
    }

    TEST_F (BuilderTest, ACaptureWithoutEventsOrAllAtOneTimeIsDiscardedSilently)
    {
        struct Case
        {
            std::vector<double> times;
        };

        // No events at all, and two events at 250.0, which span no time. Both end like a capture
        // that never happened.
        for (const auto& c : {Case{{}}, Case{{250.0, 250.0}}})
        {
            hub.removeOldestNotification();
            builder->startMidiCapture();
            for (auto t : c.times)
                addNote (hub.getMidiCapture(), t, 60, true);
            builder->stopMidiCapture();

            EXPECT_EQ (builder->getCaptureView(), CaptureView::idle) << c.times.size();
            EXPECT_EQ (builder->matrixPanel.saveButton.getButtonText(), "SAVE");
            EXPECT_FALSE (wasNotified (hub, "Ready to drag MIDI out."));
            EXPECT_EQ (hub.getMidiCapture().getNumEvents(), 0);
            // Were this flag left set, it would claim that a drag carries a take which no longer
            // exists.
            EXPECT_FALSE (hub.getMidiCapture().dragsCapture);
        }
    }

    TEST_F (BuilderTest, EditTurnsToTheAccentOnceASlotLeavesTheDefaultPerformance)
    {
        auto& edit = builder->matrixPanel.editButton;
        model().addSlot (chord ("C maj"), 0, 0, false, false);
        settle();
        // Kept to compare with after the undo, which has to bring back exactly this colour.
        const auto plain = edit.overrideTextColour;
        EXPECT_EQ (plain, juce::Colour (0xccffffff));

        model().setSlotTiming (0, 0, 2.0f, 1, true);
        settle();
        EXPECT_EQ (edit.overrideTextColour, edit.findColour (100));
        // The hover colour is the same accent with its own alpha, so both colours have to change
        // together.
        EXPECT_EQ (edit.overrideOverColour, edit.findColour (100).withAlpha ((juce::uint8) 0xf2));

        // Undo follows every change of the history.
        EXPECT_TRUE (builder->matrixPanel.undoButton.isEnabled());
        EXPECT_FALSE (builder->matrixPanel.redoButton.isEnabled());
        model().getUndoManager().undo();
        settle();
        EXPECT_TRUE (builder->matrixPanel.redoButton.isEnabled());
        EXPECT_EQ (edit.overrideTextColour, plain);
    }

    TEST_F (BuilderTest, SaveOpensTheNamingPopupOnlyForAProgressionWithChords)
    {
        int made = 0;
        // Replaces the popup factory with one that counts its calls. It holds a reference to the
        // local counter, so it must not be called after this test ends.
        builder->makeSavePopup = [&made]
        {
            ++made;
            return std::make_unique<juce::Component>();
        };

        // The handler is called directly and not through the button, which is disabled for an
        // empty pattern, so this tests the handler's own check.
        builder->matrixPanel.onSaveButtonClicked();
        EXPECT_EQ (made, 0);
        EXPECT_EQ (host.shownPopup, nullptr);

        model().addSlot (chord ("C maj"), 0, 0, false, false);
        builder->matrixPanel.onSaveButtonClicked();
        EXPECT_EQ (made, 1);
        EXPECT_NE (host.shownPopup, nullptr);
        EXPECT_EQ (host.popupPlacement, harvex::PopupPlacement::wholeView);
    }
} // namespace
} // namespace harvex::test
