#include "core/HarvexAudioProcessor.h"
#include "engine/mapping/MappingController.h"
#include "support/AllocationCounter.h"
#include "theory/ChordAnalysis.h"

#include <gtest/gtest.h>

#include <vector>

using harvex::HarvexKeyState;

namespace
{
struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (playing);
        return info;
    }

    bool playing = true;
};

std::vector<int> allNotes()
{
    std::vector<int> notes;
    for (int n = 0; n < 128; ++n)
        notes.push_back (n);
    return notes;
}

// A processor driven as a host drives it, with the transport running, an arpeggio and the
// sustain pedal in use, and chords mapped from C2.
struct ResetRig
{
    ResetRig()
    {
        processor.setPlayHead (&head);
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        midi.ensureSize (65536);
        buffer.setSize (2, 512);

        auto& state = processor.getManager().getState();
        state.triggerState.sustainPedalBehaviour = 1;
        state.triggerState.mappedOctave = 2;
        std::vector<harvex::ChordPtr> chords;
        for (const auto& pitches : {std::vector<int>{60, 64, 67}, {62, 65, 69}, {64, 67, 71}})
            chords.push_back (harvex::makeChordFromPitches (pitches));
        mapping().mapChords (chords, 2);
        run();
    }

    ~ResetRig() { processor.setPlayHead (nullptr); }

    void run()
    {
        processor.processBlock (buffer, midi);
        midi.clear();
    }

    // Keys and the pedal down, so that the reset has notes, layers and counters to clear.
    void play()
    {
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 0);
        for (int key : {mapping().getKeyForDegree (0), 72, 76})
            midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
        run();
        midi.addEvent (juce::MidiMessage::noteOff (1, 76), 0);
        run();
    }

    harvex::MappingController& mapping() { return processor.getManager().getMappingController(); }
    HarvexKeyState& keys() { return processor.getManager().getKeyState(); }

    FakePlayHead head;
    HarvexAudioProcessor processor{harvex::PluginVariant::instrument};
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer;
};
} // namespace

//==============================================================================
// A host stop and every arpeggio, expression or scale-lock change reset the playback on the audio
// thread; the layers' note sets are refilled by their readers instead.
TEST (TransformerReset, ResetOnTheAudioThreadAllocatesNothingAndReadersSeeClearedLayers)
{
    ResetRig rig;
    auto& keys = rig.keys();
    const auto mapped = keys.getLayerNotes (HarvexKeyState::mappedKeysLayer, true);
    ASSERT_FALSE (mapped.empty());

    for (int round = 0; round < 3; ++round)
    {
        rig.play();
        ASSERT_TRUE (keys.isKeyOn (72, HarvexKeyState::midiInputLayer));
        ASSERT_TRUE (keys.isKeyOn (76, HarvexKeyState::sustainLayer));
        // Readers took the sets in their playing state, so the reset finds them filled.
        ASSERT_EQ (keys.getLayerNotes (HarvexKeyState::sustainLayer, true), std::vector<int>{76});
        for (int layer : HarvexKeyState::transientLayers)
            keys.getLayerNotes (layer, false);

        // Round 0 is a host stop, round 1 the reset itself, round 2 the arpeggio switched on.
        if (round == 0)
            rig.head.playing = false;
        if (round == 2)
            rig.processor.getManager().getState().arpState.isArpOn = true;

        std::size_t allocations = 0;
        {
            const harvex::test::ScopedAllocationCounter counter;
            if (round == 1)
                rig.processor.getManager().getTransformer().resetPlaying();
            else
                rig.processor.processBlock (rig.buffer, rig.midi);
            allocations = counter.getCount();
        }
        rig.midi.clear();
        EXPECT_EQ (allocations, 0u) << "round " << round;

        for (int layer : HarvexKeyState::transientLayers)
        {
            EXPECT_TRUE (keys.getLayerNotes (layer, true).empty()) << "layer " << layer;
            EXPECT_EQ (keys.getLayerNotes (layer, false), allNotes()) << "layer " << layer;
        }
        EXPECT_EQ (keys.getLayerNotes (HarvexKeyState::mappedKeysLayer, true), mapped);
        EXPECT_EQ (keys.getSoundingCount (72), 0);

        // The layers take keys again after the reset, and their readers see them.
        keys.setKeyFromAudioThread (40, HarvexKeyState::sustainLayer, true);
        EXPECT_EQ (keys.getLayerNotes (HarvexKeyState::sustainLayer, true), std::vector<int>{40});
        keys.setKey (40, HarvexKeyState::sustainLayer, false);
        rig.head.playing = true;
        rig.run();
    }
}
