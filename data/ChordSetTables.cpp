/*
 * Publishes one ChordSetTables object to the process through an atomic pointer that owns nothing:
 * setLive's release store pairs with get's acquire load, so a reader that sees the pointer also
 * sees everything filed before the call.
 */
#include "data/ChordSetTables.h"

#include <atomic>

namespace harvex
{

namespace
{
    std::atomic<const ChordSetTables*> liveTables{nullptr};
} // namespace

const ChordSetTables& ChordSetTables::get() noexcept
{
    static const ChordSetTables none;
    const auto* live = liveTables.load (std::memory_order_acquire);
    return live != nullptr ? *live : none;
}

void ChordSetTables::setLive (const ChordSetTables* tables) noexcept
{
    liveTables.store (tables, std::memory_order_release);
}

void ChordSetTables::clear()
{
    songSets.clear();
    artistSets.clear();
    voicingSets.clear();
    voicingSetScales.clear();
    userSets.clear();
    songSetsByUuid.clear();
    artistSetsByUuid.clear();
    voicingSetsByUuid.clear();
    userSetsByUuid.clear();
}

} // namespace harvex
