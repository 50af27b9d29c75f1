/*
 * Exercises a panel of two rows, MIDI and audio, each with a button and two text readouts, against
 * the hub it is built on. A test changes something through a click, a playback call or a text
 * record, then compares state, notifications and readouts. Clicks are delivered by message, so a
 * pump follows each one before its effect is read. Readouts poll their records, so new text
 * appears only once the test's clock has moved on by the poll interval.
 */
#include "ui/menus/LiveStatusPanel.h"
#include "support/ui/BrowserViewFixtures.h"

#include <set>

namespace harvex::test
{
namespace
{
    using LiveStatusPanelTest = BrowserViewFixture<KitTest>;

    // Keeps the hub's order, so a test can compare the whole list as well as look for one entry.
    juce::StringArray notificationTexts (HarvexManager& hub)
    {
        juce::StringArray texts;
        for (const auto& n : hub.getPendingNotifications())
            texts.add (n.text);
        return texts;
    }

    TEST_F (LiveStatusPanelTest, MidiPanicStopsPlaybackSilencesEveryChannelInTheNextBlockAndSaysSo)
    {
        // A JUCE processor's prepareToPlay does not itself store the rate and block size; this
        // call does, so it comes first, as a host would make it.
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // Room is reserved up front, so that adding events inside processBlock need not allocate
        // until 65536 bytes are used.
        midi.ensureSize (65536);

        LiveStatusPanel panel (hub);
        PlaybackEngine::ItemList items;
        for (auto& c : chords (4))
            items.push_back (c);
        // The engine must really be playing before the panic; otherwise the later check that it
        // has stopped would prove nothing.
        hub.getPlaybackEngine().play ("browser", items);
        processor.processBlock (buffer, midi);
        ASSERT_TRUE (hub.getPlaybackEngine().isPlaying());

        panel.midiButton.triggerClick();
        pump (5);
        EXPECT_FALSE (hub.getPlaybackEngine().isPlaying());
        EXPECT_TRUE (hub.getPlaybackEngine().getPendingBuffer().isEmpty());
        EXPECT_TRUE (notificationTexts (hub).contains ("MIDI Panic"));

        // The buffer may still hold events of the first block. Clearing it means that whatever is
        // found below was written by the one block after the panic.
        midi.clear();
        processor.processBlock (buffer, midi);
        // Sets count a channel once however often its message is repeated. Channels run from 1 to
        // 16, so a size of 16 means that none was missed.
        std::set<int> allNotesOff, allSoundOff; // channels
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            if (m.isAllNotesOff())
                allNotesOff.insert (m.getChannel());
            else if (m.isAllSoundOff())
                allSoundOff.insert (m.getChannel());
        }
        EXPECT_EQ (allNotesOff.size(), 16u) << "every channel's notes are turned off";
        EXPECT_EQ (allSoundOff.size(), 16u) << "every channel's sound is turned off";
    }

    TEST_F (LiveStatusPanelTest, TheAudioSwitchTellsTheUserAndTheAudioReadoutsFollowWithinAPoll)
    {
        LiveStatusPanel panel (hub);
        // Puts detection into a known state and rewrites the label texts; the readouts then need
        // one poll to pick them up.
        state.analyserState.audioAnalyseRunning = true;
        hub.getAnalyser().updateAudioLabels();
        clock.advance (ControlPanel::pollIntervalMs);
        ASSERT_EQ (panel.audioChord.getValueText(), "-");

        panel.audioButton.triggerClick();
        pump (5);
        EXPECT_FALSE (state.analyserState.audioAnalyseRunning.get());
        EXPECT_EQ (panel.audioNotes.getValueText(), "-") << "shown at the next poll only";
        clock.advance (ControlPanel::pollIntervalMs);
        EXPECT_EQ (panel.audioNotes.getValueText(), "- OFF -");
        EXPECT_EQ (panel.audioChord.getValueText(), "- OFF -");

        panel.audioButton.triggerClick();
        pump (5);
        clock.advance (ControlPanel::pollIntervalMs);
        EXPECT_TRUE (state.analyserState.audioAnalyseRunning.get());
        EXPECT_EQ (panel.audioChord.getValueText(), "-");
        // Comparing the whole list proves one notification for each click, in click order, and
        // none from the direct write to the state at the start.
        EXPECT_EQ (notificationTexts (hub), juce::StringArray ({"Audio Detection: OFF", "Audio Detection: ON"}));
    }

    TEST_F (LiveStatusPanelTest, ButtonsAndReadoutsTakeTheirPlacesAndTexts)
    {
        LiveStatusPanel panel (hub);
        panel.setBounds (0, 0, 390, 45);
        // Across, 39 + 175 = 214 and 214 + 175 = 389, which leaves one pixel at the right edge of
        // 390. The buttons end at x = 46, so they reach 7 pixels into the first readout's area.
        EXPECT_EQ (panel.midiNotes.getBounds(), juce::Rectangle<int> (39, 1, 175, 20));
        EXPECT_EQ (panel.midiChord.getBounds(), juce::Rectangle<int> (214, 1, 175, 20));
        EXPECT_EQ (panel.audioNotes.getBounds(), juce::Rectangle<int> (39, 24, 175, 20));
        EXPECT_EQ (panel.audioChord.getBounds(), juce::Rectangle<int> (214, 24, 175, 20));
        EXPECT_EQ (panel.midiButton.getBounds(), juce::Rectangle<int> (8, 1, 38, 22));
        EXPECT_EQ (panel.audioButton.getBounds(), juce::Rectangle<int> (8, 22, 38, 20));

        EXPECT_EQ (panel.midiButton.getButtonText(), "MIDI");
        EXPECT_EQ (panel.midiButton.getTooltip(), "MIDI PANIC: Reset Jammed MIDI notes");
        EXPECT_EQ (panel.audioButton.getButtonText(), "AUDIO");
        EXPECT_EQ (panel.audioButton.getTooltip(), "AUDIO DETECTION ON/OFF");

        // A tiny panel gives nothing a negative size.
        panel.setBounds (0, 0, 20, 10);
        // At 20 pixels wide the panel ends before x = 39, where the readouts start above, so a
        // plain subtraction for the remaining width would go below zero.
        for (auto* child : panel.getChildren())
            EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0);
    }

    TEST_F (LiveStatusPanelTest, TheAudioRowHidesItsLabelsButItsValuesLineUpWithTheMidiRow)
    {
        LiveStatusPanel panel (hub);
        panel.setBounds (0, 0, 390, 45);
        // Both rows get the same text, so a difference in the drawn runs comes from the label and
        // not from the value.
        hub.getAnalyser().getMidiNotesLabel().setText ("C E G");
        hub.getAnalyser().getAudioNotesLabel().setText ("C E G");
        clock.advance (ControlPanel::pollIntervalMs);

        // Paints one readout in its own coordinates, which makes the x positions of the two rows
        // directly comparable.
        auto runsOf = [] (ControlPanel& readout)
        {
            RecordingContext context (readout.getLocalBounds());
            juce::Graphics g (context);
            readout.paint (g);
            return context.textRuns();
        };

        const auto midiRuns = runsOf (panel.midiNotes), audioRuns = runsOf (panel.audioNotes);
        ASSERT_EQ (midiRuns.size(), 2u);
        // With no label drawn, the audio value is run 0, while the MIDI value is run 1 behind its
        // label.
        ASSERT_EQ (audioRuns.size(), 1u);
        EXPECT_EQ (midiRuns[0].text, "NOTES:");
        EXPECT_EQ (audioRuns[0].text, "C E G");
        EXPECT_FLOAT_EQ (audioRuns[0].bounds.getX(), midiRuns[1].bounds.getX());
        // Text drawn exactly at getValueX would fail here: the value has to be indented past it to
        // line up.
        EXPECT_GT (audioRuns[0].bounds.getX(), (float) panel.audioNotes.getValueX());
    }

    TEST_F (LiveStatusPanelTest, AReadoutRepaintsOnlyWhenItsRecordBringsANewText)
    {
        FlaggedText record;
        record.setText ("C maj");
        ControlPanel readout (record);
        EXPECT_EQ (readout.getValueText(), "C maj") << "the record's text at construction";

        int repaints = 0;
        // JUCE drops repaint requests of a component that is invisible or has no area, so both are
        // set before counting.
        readout.setBounds (0, 0, 100, 20);
        readout.setVisible (true);
        // The component takes ownership of the counter and passes its repaint requests to it.
        readout.setCachedComponentImage (new RepaintCounter (repaints));
        repaints = 0;

        clock.advance (ControlPanel::pollIntervalMs * 5);
        EXPECT_EQ (repaints, 0) << "nothing flagged";

        // Flagged, but with the text already shown.
        record.setText ("A min");
        // Two changes leave the flag set although the text ends where it began, so the poll must
        // compare texts and not trust the flag alone.
        record.setText ("C maj");
        ASSERT_TRUE (record.isChanged());
        clock.advance (ControlPanel::pollIntervalMs);
        EXPECT_FALSE (record.isChanged()) << "the poll took the flag";
        EXPECT_EQ (repaints, 0);

        record.setText ("D min");
        // The clock has so far moved by whole intervals, so the next poll is exactly one interval
        // away: one millisecond less shows nothing, and the last one triggers it.
        clock.advance (ControlPanel::pollIntervalMs - 1);
        EXPECT_EQ (readout.getValueText(), "C maj");
        clock.advance (1);
        EXPECT_EQ (readout.getValueText(), "D min");
        EXPECT_EQ (repaints, 1);
    }
} // namespace
} // namespace harvex::test
