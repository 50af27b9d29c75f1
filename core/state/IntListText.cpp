/*
 * Writes integers as decimal text joined by minus signs and reads such text back in one pass. The
 * reader hands each piece to leadingNumber as a pair of pointers, so no substring is built. Both
 * directions rely on the same separator, so it can only change in both together.
 */
#include "core/state/IntListText.h"

#include <limits>

namespace harvex
{

namespace
{
    // As the C library's atoi would, but saturating instead of overflowing.
    int leadingNumber (juce::String::CharPointerType p, juce::String::CharPointerType end)
    {
        while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
            ++p;

        // A piece never holds a minus sign: that is the separator.
        if (p != end && *p == '+')
            ++p;

        constexpr auto limit = (juce::int64) std::numeric_limits<int>::max();
        juce::int64 magnitude = 0;
        // Capping after each digit keeps the next product far inside 64 bits, so "99999999999"
        // ends at 2147483647.
        for (; p != end && *p >= '0' && *p <= '9'; ++p)
            magnitude = juce::jmin (limit, magnitude * 10 + (juce::int64) (*p - '0'));

        return (int) magnitude;
    }
} // namespace

juce::String writeIntListText (const int* values, size_t count)
{
    juce::String text;
    text.preallocateBytes (count * 4);
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
            text << '-';
        text << values[i];
    }
    return text;
}

std::vector<int> readIntListText (const juce::var& value)
{
    const auto text = value.toString();
    std::vector<int> result;

    auto start = text.getCharPointer();
    const auto end = start.findTerminatingNull();
    auto p = start;

    for (; p != end; ++p)
    {
        if (*p == '-')
        {
            // An empty piece before a separator still counts: "60--64" gives 60, 0, 64.
            result.push_back (leadingNumber (start, p));
            start = p + 1;
        }
    }

    if (start != end)
        result.push_back (leadingNumber (start, end));

    return result;
}

} // namespace harvex
