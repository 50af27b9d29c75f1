#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace harvex
{

/**
    A small pseudo-random generator of one instance: a counter stepped atomically and mixed
    (splitmix64), so that any thread may draw without a lock and without disturbing another
    instance. Seeded once when built; tests seed it to repeat a sequence.
*/
class RandomSource
{
public:
    RandomSource() noexcept
        : state ((std::uint64_t) juce::Time::getHighResolutionTicks() ^ (std::uint64_t) (juce::pointer_sized_uint) this)
    {
    }

    void setSeed (std::uint64_t seed) noexcept { state.store (seed, std::memory_order_relaxed); }

    std::uint64_t next() noexcept
    {
        auto z = state.fetch_add (0x9e3779b97f4a7c15ull, std::memory_order_relaxed) + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    /** Uniform in 0..1, both ends included. */
    double nextUnit() noexcept { return (double) (next() >> 11) / (double) ((1ull << 53) - 1); }

    /** Uniform in -range..range. */
    double nextSymmetric (double range) noexcept { return (2.0 * nextUnit() - 1.0) * range; }

    /** 0 .. limit - 1; 0 for a limit below 1. */
    int nextInt (int limit) noexcept { return limit > 0 ? (int) (next() % (std::uint64_t) limit) : 0; }

private:
    std::atomic<std::uint64_t> state;

    JUCE_DECLARE_NON_COPYABLE (RandomSource)
};

} // namespace harvex
