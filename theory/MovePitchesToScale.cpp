/*
 * Maps pitches between scales by first taking them relative to the source root, then swapping each
 * for the destination's note of the same numeral, and finally adding the destination root. The
 * numerals come from both scale types rooted on C, so one comparison serves every pair of roots.
 * Whenever a scale, type or root is missing, the pitches come back unmoved but still sorted and
 * without repeats.
 */
#include "theory/MovePitchesToScale.h"

#include "theory/ScaleLookups.h"

#include <algorithm>

namespace harvex
{

namespace
{
    struct TypeAndRoot
    {
        ScaleTypePtr type;
        NotePtr root;
    };

    TypeAndRoot readTypeAndRoot (const Scale& scale)
    {
        // The pointers are copied before the lock is released. The two scales are read one after
        // the other, so this code never holds both locks at once.
        const juce::ScopedLock sl (scale.getLock());
        return {scale.getScaleType(), scale.getRootNote()};
    }

    std::vector<int> sortedDistinct (std::vector<int> pitches)
    {
        std::sort (pitches.begin(), pitches.end());
        pitches.erase (std::unique (pitches.begin(), pitches.end()), pitches.end());
        return pitches;
    }
} // namespace

std::vector<int> movePitchesToScale (const std::vector<int>& pitches, const ScalePtr& from, const ScalePtr& to,
                                     bool moveWithinTritone)
{
    if (from == nullptr || to == nullptr)
        return sortedDistinct (pitches);

    const auto source = readTypeAndRoot (*from);
    const auto destination = readTypeAndRoot (*to);

    if (source.type == nullptr || source.root == nullptr || destination.type == nullptr || destination.root == nullptr)
        return sortedDistinct (pitches);

    const auto sourceOnC = getScaleByName ("C " + source.type->name);
    const auto destinationOnC = getScaleByName ("C " + destination.type->name);

    if (sourceOnC == nullptr || destinationOnC == nullptr)
        return sortedDistinct (pitches);

    const auto a = source.root->pitchClass;
    const auto b = destination.root->pitchClass;

    std::vector<int> moved;
    moved.reserve (pitches.size());

    for (auto pitch : pitches)
    {
        const auto p = pitch - a;
        const auto g = p % 12; // keeps the sign: a negative pitch lies in no scale

        const auto sourceNumeral = sourceOnC->getRomanNumeralOfNote (g);
        const auto destinationNumeral = destinationOnC->getRomanNumeralOfNote (g);

        // A pitch outside the source scale, or with the same numeral in both types, skips this
        // block and is only transposed.
        if (sourceNumeral.isNotEmpty() && sourceNumeral != destinationNumeral)
        {
            if (! sourceOnC->hasNumeral (sourceNumeral))
            {
                moved.push_back (p);
                continue;
            }

            // p - g is the octave base. If the destination's note for the degree is 3, then p 64
            // with g 4 becomes 3 + 64 - 4 = 63. Without such a note nothing is added, which drops
            // the pitch.
            if (const auto note = destinationOnC->getNoteForNumeral (sourceNumeral))
                moved.push_back (note->pitchClass + p - g);

            continue;
        }

        moved.push_back (p);
    }

    // Two pitches can land on the same note, so repeats are removed again. The shift below adds
    // one constant to all, which keeps the order.
    moved = sortedDistinct (std::move (moved));

    auto k = 0;

    if (moveWithinTritone)
    {
        const auto diff = b - a;
        // From root 0 to root 11 the difference is 11, so k is -1 and the net move is -1 semitone;
        // from 11 to 0 it is +1. Differences of exactly 6 either way stay as they are.
        k = diff < -6 ? 1 : (diff > 6 ? -1 : 0);
    }

    for (auto& p : moved)
        p += b + 12 * k;

    return moved;
}

} // namespace harvex
