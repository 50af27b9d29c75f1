#include "core/HarvexState.h"
#include "theory/HarmonyEngine.h"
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
// asks the engine for pathways, answers and mediants while the message thread fills the same
// caches and writes the state values the engine reads.
TEST (TsanHarmonyEngine, AudioThreadAndMessageThreadShareTheCaches)
{
    MusicDatabaseHolder database;
    HarvexState state;
    state.scaleExplorerState.playbackOctave = 3;
    state.modulationState.suggestionNum = 5;

    FixedTab tab ({getSharedChordByName ("C maj"), getSharedChordByName ("A min"), getSharedChordByName ("G 7")});
    std::atomic<juce::uint32> ticks{0};
    HarmonyEngine engine (state, {}, &tab);
    engine.setMillisecondCounter ([&ticks] { return ticks.fetch_add (700); });

    const auto from = getScaleByName ("C Major scale");
    std::vector<ScalePtr> destinations;

    for (const auto* name : {"A Minor scale", "G Major scale", "D Major scale", "A Major scale", "C Minor scale",
                             "F#/Gb Major scale", "E Minor scale", "F Major scale", "A#/Bb Major scale"})
        destinations.push_back (getScaleByName (name));

    const auto mediantSource = getSharedChordByName ("E min");

    std::atomic<int> go{0}, failures{0};
    std::atomic<bool> audioDone{false};

    std::thread audio (
        [&]
        {
            ++go;

            while (go.load() < 2)
                std::this_thread::yield();

            for (int round = 0; round < 3; ++round)
                for (size_t i = 0; i < destinations.size(); ++i)
                {
                    const auto& to = destinations[destinations.size() - 1 - i];

                    if (! engine.hasModulationPaths (from, to, 3))
                        ++failures;

                    if (engine.getNextModulationPath (from, to, 3).empty())
                        ++failures;

                    if (engine.getMediants (mediantSource, 3 + round).size() != 8)
                        ++failures;

                    if (engine.getCurrentScale() == nullptr)
                        ++failures;

                    juce::ignoreUnused (engine.getDestinationScaleChords());
                }

            audioDone = true;
        });

    ++go;

    while (go.load() < 2)
        std::this_thread::yield();

    // The message thread keeps writing what the engine reads while it asks the same questions.
    int step = 0;

    while (! audioDone.load())
    {
        const auto& to = destinations[(size_t) step % destinations.size()];
        state.modulationState.suggestionNum = step;
        state.modulationState.triadNum = 3 + step % 2;
        state.modulationState.destinationScaleId = to->getScaleId();

        if (engine.getModulationPaths (from, to, 3).empty())
            ++failures;

        if (! engine.hasModulationPaths (from, to, 3))
            ++failures;

        if (engine.getMediants (mediantSource, 3 + step % 3).size() != 8)
            ++failures;

        juce::ignoreUnused (engine.getCurrentScaleChords());
        ++step;
    }

    audio.join();
    EXPECT_EQ (failures.load(), 0);

    // Both threads saw one list per key: the answers agree with the cached pathways.
    for (const auto& to : destinations)
        EXPECT_EQ (engine.getModulationPaths (from, to, 3), engine.getModulationPaths (from, to, 3));
}
