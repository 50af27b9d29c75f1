#include "core/HarvexAudioProcessor.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Run under ThreadSanitizer as well (suite name prefix "Tsan"): the audio thread plays mapped keys,
// tab switches and chord-mute switches through the whole pass while the message thread re-maps
// the tabs, rewrites the key-switch layers and applies what the pass queued for it.
TEST (TsanTransformerInput, KeySwitchesAndMappedKeysPlayWhileTheMessageThreadAppliesTheirChanges)
{
    HarvexAudioProcessor processor (harvex::PluginVariant::instrument);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    auto& manager = processor.getManager();
    auto& state = manager.getState();
    auto& progression = manager.getProgressionModel();
    auto& mapping = manager.getMappingController();
    auto& engine = manager.getTransformer();

    for (int tab = 0; tab < 3; ++tab)
    {
        if (tab > 0)
            progression.addNewTab (false);
        progression.addSlot (harvex::makeChordFromPitches ({60 + tab, 64 + tab, 67 + tab}), 0, tab, false, false);
        progression.addSlot (harvex::makeChordFromPitches ({62 + tab, 65 + tab, 69 + tab}), 1, tab, false, false);
    }
    state.progressionState.isPadOpen = true;
    state.triggerState.scaleLock = true;
    state.triggerState.scaleLockMode = 3;
    mapping.mapProgressionTab (1);
    engine.getMessageQueue().deliverPending();

    std::atomic<bool> done{false};
    std::atomic<int> passes{0};
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            const int keys[] = {36, 48, 38, 50, 42, 40, 44, 60};
            // A pass that meets the message thread in the lock is put off, so a few passes after
            // it stops make sure the put-off key switches are played.
            for (int i = 0, after = 0; after < 16 || i < 64; ++i)
            {
                if (done.load())
                    ++after;
                midi.clear();
                const auto key = keys[i % 8];
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 10);
                midi.addEvent (juce::MidiMessage::noteOff (1, keys[(i + 7) % 8]), 0);
                processor.processBlock (buffer, midi);
                ++passes;
            }
        });

    for (int round = 0; round < 200 || passes.load() < 64; ++round)
    {
        if (round % 5 == 0)
            mapping.mapProgressionTab (1 + round % 3);
        if (round % 17 == 0)
            state.triggerState.scaleLockChordMuted = false;
        mapping.deliverPendingChanges();
        engine.getMessageQueue().deliverPending();
        mapping.updateKeySwitchLayers();
    }

    done = true;
    audio.join();
    engine.getMessageQueue().deliverPending();
    EXPECT_GT (passes.load(), 0);
    EXPECT_FALSE (manager.getPendingNotifications().empty());
}
