#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace harvex::bench
{

/** A buffer larger than the caches, walked outside the timed part between a benchmark's blocks, so
    that the next block finds its code and data cold, as after a long pause between real-time blocks. */
class CacheSweep
{
public:
    /** Without a size the sweep does nothing, for the same benchmark run hot. */
    explicit CacheSweep (std::size_t bytes = 0) : memory (bytes) {}

    void run (benchmark::State& state)
    {
        if (memory.empty())
            return;
        state.PauseTiming();
        for (std::size_t i = 0; i < memory.size(); i += 64)
            memory[i] = (char) (memory[i] + 1);
        benchmark::ClobberMemory();
        state.ResumeTiming();
    }

    static constexpr std::size_t pastTheCaches = std::size_t{32} << 20;

private:
    std::vector<char> memory;
};

} // namespace harvex::bench
