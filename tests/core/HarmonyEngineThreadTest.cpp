#include "core/state/HarvexState.h"
#include "data/SharedMusicDatabase.h"
#include "core/HarmonyEngine.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace harvex;

namespace
{
struct FixedTab : HarmonyEngine::ProgressionSource
{
    explicit FixedTab (std::vector<ChordPtr> c)
        : chords (std::move (c))
    {
    }
    bool isSelectedTabEmpty() override { return chords.empty(); }
    std::vector<ChordPtr> getSelectedTabChords() override { return chords; }
    const std::vector<ChordPtr> chords;
};
} // namespace

// Run under ThreadSanitizer as well (suite name prefix "Tsan"): a key switch on the audio thread
// asks the engine for pathways, answers, mediants and the current scale while the message thread
// fills the same caches from the other end and writes the state values the engine reads.
TEST (TsanHarmonyEngine, AudioThreadAndMessageThreadShareTheCaches)
{
    MusicDatabaseHolder database;
    HarvexState state;
    state.scaleExplorerState.playbackOctave = 3;
    state.modulationState.suggestionNum = 5;

    FixedTab tab ({getSharedChordByName ("C maj"), getSharedChordByName ("A min"), getSharedChordByName ("G 7")});
    std::atomic<juce::uint32> ticks{0};
    HarmonyEngine engine (state, {}, &tab);
    engine.setMillisecondCounter ([&ticks] { return ticks.fetch_add (300); });

    const auto from = getScaleByName ("C Major scale");
    const auto& destinations = MusicDatabase::get().allScales;
    const auto numDestinations = destinations.size();

    std::vector<ConstChordPtr> mediantSources;

    for (const auto& note : allNotes())
        for (const auto* type : {" maj", " min"})
            mediantSources.push_back (getSharedChordByName (note->name + type));

    std::atomic<int> go{0}, failures{0};

    std::thread audio (
        [&]
        {
            ++go;

            while (go.load() < 2)
                std::this_thread::yield();

            for (size_t i = 0; i < numDestinations; ++i)
            {
                const auto& to = destinations[numDestinations - 1 - i];
                const auto has = engine.hasModulationPaths (from, to, 3);

                if (has == engine.getNextModulationPath (from, to, 3).empty())
                    ++failures;

                if (engine.getMediants (mediantSources[i % mediantSources.size()], 2 + (int) (i % 3)).size() != 8)
                    ++failures;

                if (i % 40 == 0 && engine.getCurrentScale() == nullptr)
                    ++failures;
            }
        });

    ++go;

    while (go.load() < 2)
        std::this_thread::yield();

    // The message thread keeps writing what the engine reads while it asks the same questions.
    for (size_t i = 0; i < numDestinations; ++i)
    {
        const auto& to = destinations[i];
        state.modulationState.suggestionNum = (int) i;
        state.modulationState.destinationScaleId = to->getScaleId();

        if (engine.getModulationPaths (from, to, 3).empty())
            ++failures;

        engine.hasModulationPaths (from, to, 3);

        if (engine.getMediants (mediantSources[(i * 7) % mediantSources.size()], 2 + (int) (i % 3)).size() != 8)
            ++failures;

        if (i % 40 == 0)
        {
            state.modulationState.triadNum = 3 + (int) (i / 40) % 2;
            engine.getCurrentScaleChords();
            engine.getDestinationScaleChords();
        }
    }

    audio.join();
    EXPECT_EQ (failures.load(), 0);

    // One list per key whoever built it: the cached answers agree with the cached pathways.
    for (const auto& to : destinations)
        EXPECT_EQ (engine.hasModulationPaths (from, to, 3), ! engine.getNextModulationPath (from, to, 3).empty())
            << to->getName();
}
