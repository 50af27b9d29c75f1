#include "data/ExpressionTables.h"

#include <atomic>

namespace harvex
{

namespace
{
    std::atomic<const ExpressionTables*> liveTables{nullptr};
} // namespace

const ExpressionTables& ExpressionTables::get() noexcept
{
    static const ExpressionTables none;
    const auto* live = liveTables.load (std::memory_order_acquire);
    return live != nullptr ? *live : none;
}

void ExpressionTables::setLive (const ExpressionTables* tables) noexcept
{
    liveTables.store (tables, std::memory_order_release);
}

void ExpressionTables::clear()
{
    expressionIdByUuid.clear();
    expressionSetsById.clear();
    expressionSetsByName.clear();
}

} // namespace harvex
