#include "core/HarvexAudioProcessor.h"
#include "engine/mapping/MappingController.h"
#include "engine/transforms/MappingTransform.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

// The audio thread's mapping work for 10 held keys: each key's queries and the transform that
// turns the pressed keys into their chords, under the engine lock as the pass holds it.
// Target: under 1 us per lookup of all 10, no allocation.
static void BM_MappingLookupTenHeldKeys (benchmark::State& state)
{
    HarvexAudioProcessor processor (harvex::PluginVariant::instrument);
    auto& manager = processor.getManager();
    auto& mapping = manager.getMappingController();

    std::vector<std::shared_ptr<harvex::PlayableItem>> chords;
    for (int n = 0; n < 14; ++n)
        chords.push_back (std::make_shared<harvex::PlayableItem> (std::vector<int>{48 + n, 52 + n, 55 + n}, 0.7f));
    mapping.mapItems (chords, 4);

    harvex::MappingTransform transform (manager);
    auto keys = std::make_unique<harvex::EngineItem>();
    auto result = std::make_unique<harvex::EngineItem>();
    for (int n = 0; n < 10; ++n)
        keys->addNote (mapping.getKeyForDegree (n), 0.8f);

    const juce::ScopedLock sl (manager.getTransformer().getLock());
    size_t allocations = 0;
    int found = 0;

    for (auto _ : state)
    {
        harvex::test::ScopedAllocationCounter counter;
        for (int i = 0; i < keys->getNoteCount (true); ++i)
        {
            const auto key = (*keys)[i].pitch;
            if (mapping.isKeyMapped (key))
                found += mapping.getSlotIndexForKey (key) + (mapping.getItemForKey (key) != nullptr ? 1 : 0);
        }
        transform.apply (*keys, *result);
        allocations += counter.getCount();
        benchmark::DoNotOptimize (found);
        benchmark::DoNotOptimize (result->getNoteCount (true));
    }

    state.counters["allocations"] = (double) allocations;
}

BENCHMARK (BM_MappingLookupTenHeldKeys);
