#include "core/HarvexAudioProcessor.h"
#include "engine/mapping/MappingController.h"
#include "engine/transforms/MappingTransform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Run under ThreadSanitizer as well (suite name prefix "Tsan"): the audio thread presses, reads
// and releases mapped keys inside the engine's lock, as the note input does, while the message
// thread re-maps, moves the octave, unmaps and applies what the presses queued.
TEST (TsanMappingController, TheMessageThreadReMapsWhileTheAudioThreadPlaysMappedKeys)
{
    HarvexAudioProcessor p (harvex::PluginVariant::instrument);
    auto& manager = p.getManager();
    auto& mapping = manager.getMappingController();
    const auto& lock = manager.getTransformer().getLock();

    const auto chords = [] (int count)
    {
        std::vector<std::shared_ptr<harvex::PlayableItem>> list;
        for (int n = 0; n < count; ++n)
            list.push_back (std::make_shared<harvex::PlayableItem> (std::vector<int>{40 + n, 44 + n, 47 + n}, 0.7f));
        return list;
    };
    mapping.mapItems (chords (8), 2);

    std::atomic<bool> done{false};
    std::atomic<int> passes{0}, wrongChords{0};

    std::thread audio (
        [&]
        {
            harvex::MappingTransform transform (manager);
            auto keys = std::make_unique<harvex::EngineItem>();
            auto result = std::make_unique<harvex::EngineItem>();
            auto entry = std::make_unique<harvex::HeldChord>();

            while (! done.load())
            {
                const juce::ScopedLock sl (lock);
                keys->clear();
                for (int key = 36; key < 84; ++key)
                {
                    if (! mapping.isKeyMapped (key))
                        continue;

                    mapping.releaseHeldKeys();
                    mapping.pressKey (key);
                    entry->item = *mapping.getItemForKey (key);
                    // Item n is 40 + n, 44 + n, 47 + n: the chord must belong to the key's position.
                    if (entry->item.getMidiNoteAt (0).pitch != 40 + mapping.getKeyPosition (key))
                        ++wrongChords;
                    mapping.storeHeldEntry (key, *entry);
                    keys->addNote (key, 0.9f);
                    mapping.releaseKey (key);
                    mapping.takeHeldEntry (key, *entry);
                }
                transform.apply (*keys, *result);
                mapping.requestRefreshKeyLayers();
                ++passes;
            }
        });

    for (int round = 0; round < 300 || passes.load() < 50; ++round)
    {
        mapping.mapItems (chords (1 + round % 12), round % 2 == 0 ? 2 : 3);
        if (round % 7 == 0)
            mapping.setMappedOctave (round % 14 == 0 ? 1 : 2);
        if (round % 11 == 0)
            mapping.unmapAll();
        mapping.deliverPendingChanges();
    }

    done = true;
    audio.join();
    EXPECT_GT (passes.load(), 0);
    EXPECT_EQ (wrongChords.load(), 0);
}
