/*
 * Hands the live phrase tables to readers through an atomic pointer, with a counter that rises at
 * each setLive call, one with nullptr included.
 */
#include "data/ExpressionTables.h"

#include <atomic>

namespace harvex
{

namespace
{
    std::atomic<const ExpressionTables*> liveTables{nullptr};
    std::atomic<juce::uint32> liveGeneration{0};
} // namespace

const ExpressionTables& ExpressionTables::get() noexcept
{
    static const ExpressionTables none;
    const auto* live = liveTables.load (std::memory_order_acquire);
    return live != nullptr ? *live : none;
}

void ExpressionTables::setLive (const ExpressionTables* tables) noexcept
{
    // Counted before the pointer is stored, so a reader that loads the new pointer and then asks
    // for the generation gets the new count.
    liveGeneration.fetch_add (1, std::memory_order_acq_rel);
    liveTables.store (tables, std::memory_order_release);
}

juce::uint32 ExpressionTables::getLiveGeneration() noexcept
{
    return liveGeneration.load (std::memory_order_acquire);
}

void ExpressionTables::clear()
{
    expressionIdByUuid.clear();
    expressionSetsById.clear();
    expressionSetsByName.clear();
}

} // namespace harvex
