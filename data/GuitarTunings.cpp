/*
 * Publishes one table through an atomic pointer: setLive stores it with release order, get loads
 * it with acquire and falls back to an empty static table.
 */
#include "data/GuitarTunings.h"

#include <atomic>

namespace harvex
{

namespace
{
    std::atomic<const GuitarTunings*> liveTable{nullptr};
} // namespace

const GuitarTunings& GuitarTunings::get() noexcept
{
    static const GuitarTunings none;
    const auto* live = liveTable.load (std::memory_order_acquire);
    return live != nullptr ? *live : none;
}

void GuitarTunings::setLive (const GuitarTunings* table) noexcept
{
    liveTable.store (table, std::memory_order_release);
}

} // namespace harvex
