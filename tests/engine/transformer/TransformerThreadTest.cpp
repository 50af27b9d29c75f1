/*
 * Drives the processor from two threads: one calls processBlock in a loop, while the test's own
 * thread acts as the message thread and writes settings, raises requests or renders items. Both
 * tests prepare the processor before the audio thread starts, then set done and join it before
 * they check results. The interleaving differs from run to run, so the checks are coarse: event
 * offsets stay inside the block, enough blocks ran, and each render gave notes.
 */
#include "core/HarvexAudioProcessor.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using harvex::PluginVariant;

// Run under ThreadSanitizer as well (suite name prefix "Tsan"): the audio thread runs the engine
// while the message thread changes the settings it follows, raises its requests and plays notes
// into the keyboard state, and the host's transport starts and stops.
namespace
{
// Plays the part of the host's transport. The message thread writes bpm and the audio thread flips
// playing, so both are atomic; playing has a single writer, so its separate load and store cannot
// lose a change.
struct TogglingPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm.load());
        info.setIsPlaying (playing.load());
        return info;
    }

    std::atomic<double> bpm{120.0};
    std::atomic<bool> playing{false};
};
} // namespace

TEST (TsanTransformer, SettingsAndRequestsChangeWhileTheAudioThreadRuns)
{
    HarvexAudioProcessor p (PluginVariant::instrument);
    TogglingPlayHead head;
    p.setPlayHead (&head);
    constexpr int blockSize = 128;
    p.setRateAndBufferSizeDetails (48000.0, blockSize);
    p.prepareToPlay (48000.0, blockSize);

    auto& manager = p.getManager();
    auto& state = manager.getState();
    auto& engine = manager.getTransformer();

    std::atomic<bool> done{false};
    std::atomic<int> blocks{0}, badOffsets{0};

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (65536);

            for (int i = 0; ! done.load() || i < 300; ++i)
            {
                midi.clear();
                for (int n = 0; n < 4; ++n)
                {
                    // Block 0 starts 48, 51, 54 and 57 and releases 60, 63, 66 and 69. Each
                    // note-on meets its note-off twelve blocks later, so notes are held while the
                    // settings change.
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (i + n * 3) % 24, (juce::uint8) 90), n * 10);
                    midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (i + 12 + n * 3) % 24), blockSize - 1);
                }
                if (i % 9 == 0)
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, i % 18 == 0 ? 127 : 0), 5);

                p.processBlock (buffer, midi);
                for (const auto meta : midi)
                    if (meta.samplePosition < 0 || meta.samplePosition >= blockSize)
                        ++badOffsets;
                ++blocks;

                if (i % 50 == 25)
                    head.playing = ! head.playing.load();
            }
        });

    // The periods differ (16, 2, 3, 5, 4, 7, 11), so settings and requests meet in changing
    // combinations. The audio thread's block count ends the loop, not a fixed number of passes.
    for (int i = 0; blocks.load() < 300; ++i)
    {
        state.triggerState.outputMIDIChannel = 1 + i % 16;
        state.triggerState.sustainPedalBehaviour = 1 + i % 2;
        state.triggerState.quantizeMode = 1 + i % 2;
        state.arpState.isArpOn = i % 3 == 0;
        state.strumState.strumProfileId = i % 5;
        state.displayState.isEditingChord = i % 4 == 0;
        if (i % 7 == 0)
            engine.requestAllNotesOffAllChannels();
        if (i % 5 == 0)
            engine.requestAllNotesOffOutputChannel();
        if (i % 11 == 0)
            engine.injectSustainOn();
        p.getKeyboardState().noteOn (2, 60 + i % 12, 0.8f);
        p.getKeyboardState().noteOff (2, 60 + (i + 6) % 12, 0.0f);
        head.bpm = 60.0 + i % 100;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    done = true;
    // The join comes first because the audio thread uses head by reference. The pointer is cleared
    // next because head, declared after p, is destroyed before it.
    audio.join();
    p.setPlayHead (nullptr);
    EXPECT_EQ (badOffsets.load(), 0);
    EXPECT_GE (blocks.load(), 300);
}

// A render on the message thread (a drag-out, a preview's length) runs the chain with the scale
// lock while the audio thread plays locked notes and the scale changes under both.
TEST (TsanTransformer, ScaleLockedRenderOnTheMessageThreadWhileTheAudioThreadPlays)
{
    HarvexAudioProcessor p (PluginVariant::instrument);
    constexpr int blockSize = 128;
    p.setRateAndBufferSizeDetails (48000.0, blockSize);
    p.prepareToPlay (48000.0, blockSize);

    auto& manager = p.getManager();
    auto& state = manager.getState();
    state.triggerState.scaleLockMode = 1;
    state.triggerState.scaleLock = true;
    manager.setSelectedScale (harvex::getScaleByName ("C Major scale"));
    auto& engine = manager.getTransformer();

    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            for (int i = 0; ! done.load() || i < 200; ++i)
            {
                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1, 60 + i % 12, (juce::uint8) 90), 0);
                midi.addEvent (juce::MidiMessage::noteOff (1, 60 + (i + 6) % 12), blockSize - 1);
                p.processBlock (buffer, midi);
            }
        });

    // C sharp, D sharp and F sharp all lie outside C major, and D sharp lies outside D major too,
    // so the lock has work to do under either scale.
    const harvex::PlayableItem chord (std::vector<int>{61, 63, 66}, 0.8f);
    int rendered = 0;
    for (int i = 0; i < 200; ++i)
    {
        // The parameters are a local copy, so forcing the lock here affects this render without
        // writing to the shared state.
        auto parameters = engine.readParametersFromState();
        parameters.scaleLock = true;
        parameters.scaleLockSingleNotesOnly = false; // chords are locked too
        rendered += engine.renderItem (chord, parameters).getNoteCount (true) > 0 ? 1 : 0;
        if (i % 20 == 0)
            manager.setSelectedScale (harvex::getScaleByName (i % 40 == 0 ? "D Major scale" : "C Major scale"));
    }

    done = true;
    audio.join();
    EXPECT_EQ (rendered, 200);
}
