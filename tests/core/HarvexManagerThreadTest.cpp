/*
 * Reads the hub's getters from other threads while the test's own thread calls the setters or
 * flips the switches behind them, so that a data race can show up under the sanitizer. In both
 * tests the readers spin until a done flag is set, and the writer makes 600 rounds of changes,
 * waits for 1000 reads, then stops and joins them. Reads on a new thread afterwards check that the
 * final values are visible outside the writing thread.
 */
#include "core/HarvexManager.h"
#include "core/settings/SettingsTestSupport.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using harvex::HarvexManager;

// Run under ThreadSanitizer as well (suite name prefix "Tsan"): detection threads ask the hub for
// the selected scale and the sample rate while the message thread changes both.
TEST (TsanHarvexManager, DetectionThreadsReadWhileTheMessageThreadSelects)
{
    harvex::test::TemporaryHome home;
    HarvexManager hub (nullptr);
    const harvex::ScalePtr choices[] = {harvex::getScaleByName ("C Major scale"),
                                        harvex::getScaleByName ("A Minor scale"), nullptr};
    ASSERT_NE (choices[0], nullptr);
    ASSERT_NE (choices[1], nullptr);

    std::atomic<bool> done{false};
    std::atomic<int> unexpected{0}, reads{0};

    // Two threads share this closure, so mismatches go into an atomic counter that is checked once
    // after the joins.
    auto detection = [&]
    {
        while (! done)
        {
            // One copy is compared with each choice, since asking the hub again could return a
            // newer scale. Null is allowed because every third round selects it.
            const auto scale = hub.getSelectedScale();
            if (scale != nullptr && scale != choices[0] && scale != choices[1])
                ++unexpected;
            if (hub.getSampleRate() <= 0.0)
                ++unexpected;
            ++reads;
        }
    };

    std::thread audio (detection), worker (detection);

    for (int round = 0; round < 600; ++round)
    {
        hub.setSelectedScale (choices[round % 3]);
        hub.setSampleRate (round % 2 == 0 ? 48000.0 : 44100.0);
    }

    // The 600 rounds may finish before the readers have been scheduled, so the test waits until
    // they have really read.
    while (reads < 1000)
        std::this_thread::yield();

    hub.setSelectedScale (choices[1]);
    done = true;
    audio.join();
    worker.join();

    EXPECT_EQ (unexpected, 0);
    harvex::ScalePtr seen;
    std::thread ([&] { seen = hub.getSelectedScale(); }).join();
    EXPECT_EQ (seen, choices[1]);
}

// The analysis worker names chords with the bass notation, and the detection queries may come
// from any detection thread, while the message thread flips the switches behind them.
TEST (TsanHarvexManager, DetectionQueriesFollowTheSwitchesWithoutReadingTheTree)
{
    harvex::test::TemporaryHome home;
    HarvexManager hub (nullptr);
    auto& display = hub.getState().displayState;
    auto& mapping = hub.getState().mappingState;

    std::atomic<bool> done{false};
    std::atomic<int> reads{0};

    std::thread worker (
        [&]
        {
            while (! done)
            {
                // The sum is 0 to 3, so each pass counts one read. The values are checked further
                // down, after the join.
                const auto seen = (int) hub.isBassNotationShown() + (int) hub.isEditingChord() + (int) hub.isMapped();
                reads += seen >= 0 ? 1 : 0;
            }
        });

    for (int round = 0; round < 600; ++round)
    {
        // Periods of 2, 3 and 5 rounds go through all eight combinations of the switches every 30
        // rounds.
        display.bassNotation = round % 2 == 0;
        display.isEditingChord = round % 3 == 0;
        mapping.isMapped = round % 5 == 0;
    }

    while (reads < 1000)
        std::this_thread::yield();

    done = true;
    worker.join();

    struct Case
    {
        bool bass, editing, mapped;
    };

    // The two cases are opposites, so each switch is seen both on and off.
    for (const auto& c : {Case{true, false, true}, Case{false, true, false}})
    {
        display.bassNotation = c.bass;
        display.isEditingChord = c.editing;
        mapping.isMapped = c.mapped;

        Case seen{};
        std::thread ([&] { seen = {hub.isBassNotationShown(), hub.isEditingChord(), hub.isMapped()}; }).join();
        EXPECT_EQ (seen.bass, c.bass);
        EXPECT_EQ (seen.editing, c.editing);
        EXPECT_EQ (seen.mapped, c.mapped);
    }
}
