#include "ui/menus/Arpeggio.h"

#include "MenusFixtures.h"

namespace harvex::test
{
namespace
{
    using ArpeggioInProcessorTest = MenuBlockTest;

    struct Played
    {
        bool on;
        int note;
    };

    // The instance's own path: a key mapped to the pads view's first pattern is held and sounds its
    // chord; switching the arpeggio on in its block ends the held chord at the processor's next
    // block, and the key then plays the chord as an arpeggio.
    TEST_F (ArpeggioInProcessorTest, SwitchingTheArpeggioOnChangesTheHeldKeysOutputAtTheNextBlock)
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        hub.getProgressionModel().addSlotsFromMultiSelect ({chord ("C maj"), chord ("A min")}, 0, true);
        state.progressionState.isPadOpen = true;
        hub.getMappingController().mapProgressionTab (1);
        ASSERT_TRUE (state.mappingState.isMapped.get());
        const auto key = hub.getMappingController().getKeyForDegree (0);
        ASSERT_GE (key, 0);
        pump (10); // the engine learns of the binding from the mapping's change message

        juce::AudioBuffer<float> buffer (2, 512);
        const auto block = [&] (juce::MidiBuffer midi)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            std::vector<Played> played;
            for (const auto meta : midi)
            {
                const auto m = meta.getMessage();
                if (m.isNoteOnOrOff())
                    played.push_back ({m.isNoteOn(), m.getNoteNumber()});
            }
            pump (1);
            return played;
        };
        const auto onsIn = [] (const std::vector<Played>& played)
        {
            std::vector<int> ons;
            for (const auto& p : played)
                if (p.on)
                    ons.push_back (p.note);
            std::sort (ons.begin(), ons.end());
            return ons;
        };

        juce::MidiBuffer press;
        press.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
        const auto chordNotes = onsIn (block (press));
        ASSERT_EQ (chordNotes.size(), 3u) << "the held key sounds the whole chord at once";
        EXPECT_TRUE (onsIn (block ({})).empty()) << "and holds it";

        Arpeggio arpeggio (hub);
        click (arpeggio.headerToggle);
        ASSERT_TRUE (state.arpState.isArpOn.get());

        const auto next = block ({});
        for (const auto note : chordNotes)
            EXPECT_TRUE (
                std::any_of (next.begin(), next.end(), [note] (const Played& p) { return ! p.on && p.note == note; }))
                << note << ": the next block ends the held chord";
        EXPECT_TRUE (onsIn (next).empty());

        // Pressed again, the key plays the chord as an arpeggio: one note at a time, upwards.
        juce::MidiBuffer again;
        again.addEvent (juce::MidiMessage::noteOff (1, key), 0);
        again.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 1);
        std::vector<int> steps;
        int sounding = 0, mostAtOnce = 0;
        for (int i = 0; i < 200 && steps.size() < 4; ++i)
        {
            for (const auto& p : block (i == 0 ? again : juce::MidiBuffer()))
            {
                sounding = juce::jmax (0, sounding + (p.on ? 1 : -1));
                mostAtOnce = juce::jmax (mostAtOnce, sounding);
                if (p.on)
                    steps.push_back (p.note);
            }
        }
        EXPECT_EQ (steps, (std::vector<int>{chordNotes[0], chordNotes[1], chordNotes[2], chordNotes[0]}));
        EXPECT_EQ (mostAtOnce, 1);
    }
} // namespace
} // namespace harvex::test
