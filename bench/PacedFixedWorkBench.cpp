#include "support/ProcessorStress.h"

#include <benchmark/benchmark.h>

// The machine's own tail at the stress run's pace, without the plug-in: the same block sizes and
// the same pauses of real time (HARVEX_STRESS_SECONDS, 30 s by default), each block a fixed piece
// of work in proportion to its length, strided reads over 256 KB (4,096 cache lines in a 64-sample
// block, a few microseconds, about what the default instrument's block takes). Every block does
// the same work, so whatever spreads its times is the machine: on a quiet one the p99 stays near
// the p50; on a shared virtual machine another tenant on the same core slows whole seconds at a
// time, which slowest_in_busiest_second_percent shows as it does for the stress run.
// BM_ProcessorDefaultInstrumentUnderEdits' figures read against these from the same minutes.
static void BM_PacedFixedWorkWithoutThePlugin (benchmark::State& state)
{
    const auto seconds = harvex::test::stressSeconds();
    constexpr double rate = 48000.0;
    constexpr std::size_t stride = 16; // floats: one cache line a read
    std::vector<float> data ((std::size_t) 256 * 1024 / sizeof (float), 1.0f);
    const auto sizes = harvex::test::stressBlockSizes();
    std::vector<double> times;
    std::vector<std::pair<double, double>> secondsAndTimes;
    times.reserve ((std::size_t) (seconds * rate / 64.0) + 16);
    secondsAndTimes.reserve (times.capacity());
    bool awakeHeld = false;

    for (auto _ : state)
    {
        std::unique_ptr<harvex::test::CpuWakeLatencyRequest> awake;
        if (state.range (0) != 0)
            awake = std::make_unique<harvex::test::CpuWakeLatencyRequest>();
        awakeHeld = awake != nullptr && awake->isHeld();

        const auto clockStart = std::chrono::steady_clock::now();
        const auto warmUpSamples = (juce::int64) (rate * juce::jmin (0.2, seconds / 4.0));
        std::size_t index = 0;
        juce::int64 samples = 0;
        for (int block = 0; (double) samples < seconds * rate; ++block)
        {
            const auto n = sizes[(std::size_t) block % sizes.size()];
            const auto start = std::chrono::steady_clock::now();
            float acc = 0.0f;
            for (std::size_t i = 0, reads = (std::size_t) n * 64; i < reads; ++i)
            {
                acc += data[index];
                index += stride;
                if (index >= data.size())
                    index -= data.size();
            }
            benchmark::DoNotOptimize (acc);
            const auto end = std::chrono::steady_clock::now();

            if (n == 64 && samples >= warmUpSamples)
            {
                const auto us = std::chrono::duration<double, std::micro> (end - start).count();
                times.push_back (us);
                secondsAndTimes.emplace_back (std::chrono::duration<double> (start - clockStart).count(), us);
            }
            samples += n;
            std::this_thread::sleep_until (
                clockStart + std::chrono::microseconds ((juce::int64) ((double) samples / rate * 1.0e6)));
        }
    }

    const auto budgetUs = 64.0 / rate * 1e6;
    const auto p99 = harvex::test::stressQuantile (times, 0.99);
    state.counters["blocks"] = (double) times.size();
    state.counters["p50_us_64"] = harvex::test::stressQuantile (times, 0.5);
    state.counters["p99_us_64"] = p99;
    state.counters["worst_us_64"] = times.empty() ? 0.0 : *std::max_element (times.begin(), times.end());
    state.counters["p99_budget_percent"] = 100.0 * p99 / budgetUs;
    state.counters["slowest_in_busiest_second_percent"] =
        harvex::test::shareInBusiestSecond (secondsAndTimes, p99, seconds);
    state.counters["awake_held"] = awakeHeld ? 1.0 : 0.0;
}
BENCHMARK (BM_PacedFixedWorkWithoutThePlugin)
    ->ArgNames ({"processors_awake"})
    ->Args ({0})
    ->Args ({1})
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime();
