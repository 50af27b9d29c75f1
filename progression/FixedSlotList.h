#pragma once

#include "progression/PSlot.h"

#include <array>
#include <cstddef>
#include <memory>

namespace harvex
{

/**
    Slots gathered by the audio thread's reads: a list of fixed capacity that never allocates, so
    a reader can keep one and fill it again on every pass.
*/
template <std::size_t Capacity>
class FixedSlotList
{
public:
    static constexpr std::size_t capacity = Capacity;

    /** Drops the held slots. */
    void clear() noexcept
    {
        for (std::size_t i = 0; i < count; ++i)
            items[i].reset();

        count = 0;
    }

    /** False (and nothing kept) when the list is full. */
    bool add (std::shared_ptr<PSlot> slot) noexcept
    {
        if (count == Capacity)
            return false;

        items[count++] = std::move (slot);
        return true;
    }

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    const std::shared_ptr<PSlot>& operator[] (std::size_t i) const noexcept { return items[i]; }

    const std::shared_ptr<PSlot>* begin() const noexcept { return items.data(); }
    const std::shared_ptr<PSlot>* end() const noexcept { return items.data() + count; }

private:
    std::array<std::shared_ptr<PSlot>, Capacity> items;
    std::size_t count = 0;
};

} // namespace harvex
