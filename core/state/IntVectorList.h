#pragma once

#include <vector>

/** The same flat list of integers as IntList, held in a std::vector, with the same stored text. */
struct IntVectorList
{
    std::vector<int> values;

    bool operator== (const IntVectorList& other) const noexcept { return values == other.values; }
    bool operator!= (const IntVectorList& other) const noexcept { return ! operator== (other); }
};
