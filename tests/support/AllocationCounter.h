#pragma once

#include <cstddef>

namespace harvex::test
{

/** Counts heap allocations made on the calling thread while it lives: every malloc, calloc, realloc and
    aligned allocation, operator new included. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t getCount() const noexcept;

private:
    std::size_t startCount;
    bool wasCounting;
};

} // namespace harvex::test
