/*
 * Builds chord types from two directions. A catalogue type turns its formula tokens into semitones
 * and derives from them the interval shapes that played notes are compared with; an ad hoc type
 * works backwards from pitches to a formula and keeps no shapes. Both constructors get semitones
 * from the formula through formulaToIntervals, so the two always agree. The fields are const and
 * are initialised in the order the class declares them, so an initialiser may read only fields
 * declared before its own: formula, then semitones, then variants.
 */
#include "theory/ChordType.h"

#include "theory/ScaleType.h"
#include "theory/TheoryTables.h"

#include <algorithm>

namespace harvex
{

namespace
{
    bool containsShape (const std::vector<std::vector<int>>& shapes, const std::vector<int>& shape)
    {
        return std::find (shapes.begin(), shapes.end(), shape) != shapes.end();
    }

    bool formulaHasMinorThird (const juce::StringArray& formula)
    {
        // Compares whole tokens, so a longer token that merely includes these characters does not
        // count.
        return formula.contains ("b3");
    }

    int pitchClassOf (int pitch)
    {
        // The remainder keeps the sign in C++, so the second step lifts negatives into 0..11: -1
        // gives -1, then 11. The result indexes a 12-entry array below.
        return ((pitch % 12) + 12) % 12;
    }

    const juce::String& adHocSuperscript()
    {
        static const juce::String text ("*");
        return text;
    }
} // namespace

//==============================================================================
ChordType::ChordType (int i, const juce::String& n, const juce::StringArray& f, const std::vector<int>& optional,
                      bool minor, const juce::String& sub, const juce::String& super)
    : id (i)
    , name (n)
    , formula (f)
    , semitones (formulaToIntervals (f))
    , variants (makeChordTypeVariants (semitones, optional))
    , isMinor (minor)
    , isUnidentified (n == "?")
    , subscript (sub)
    , superscript (super)
{
}

// Leaves variants and subscript at their empty defaults, so no recognition shape ever leads back
// to an ad hoc type.
ChordType::ChordType (const juce::String& n, const std::vector<int>& pitches, int rootPitchClass)
    : id (adHocId)
    , name (n)
    , formula (makeAdHocFormula (pitches, rootPitchClass))
    , semitones (formulaToIntervals (formula))
    , isMinor (formulaHasMinorThird (formula))
    , isUnidentified (n == "?")
    , superscript (adHocSuperscript())
{
}

std::vector<int> ChordType::getSemitones() const
{
    // Builds a new vector on each call; the semitones field holds the same values without
    // allocating.
    return formulaToIntervals (formula);
}

//==============================================================================
std::vector<std::vector<int>> makeChordTypeVariants (const std::vector<int>& semitones,
                                                     const std::vector<int>& optional)
{
    std::vector<std::vector<int>> variants{semitones};

    // Subsets of the optional positions, taken from the last position to the first: a, b, c give
    // {c}, {b, c}, {b}, {a, c}, {a, b, c}, {a, b}, {a}.
    std::vector<std::vector<int>> subsets;

    for (auto p = optional.rbegin(); p != optional.rend(); ++p)
    {
        // The count is fixed before the loop because the loop appends to the same list. With
        // optional positions 1 and 4, position 4 gives {4}; position 1 then gives {1, 4} and {1}.
        const auto before = subsets.size();

        for (size_t s = 0; s < before; ++s)
        {
            std::vector<int> subset{*p};
            subset.insert (subset.end(), subsets[s].begin(), subsets[s].end());
            subsets.push_back (std::move (subset));
        }

        subsets.push_back ({*p});
    }

    for (const auto& subset : subsets)
    {
        std::vector<int> shape;

        // The optional values are positions in the list, not semitones: {0, 4, 7, 10} without
        // position 2 is {0, 4, 10}.
        for (size_t i = 0; i < semitones.size(); ++i)
            if (std::find (subset.begin(), subset.end(), (int) i) == subset.end())
                shape.push_back (semitones[i]);

        // A position beyond the end of the formula removes nothing, so its shape repeats an
        // earlier one and is dropped here.
        if (! containsShape (variants, shape))
            variants.push_back (std::move (shape));
    }

    // Identification compares ascending lists within one octave, so tensions above the octave are
    // folded down: this is what makes ninth, eleventh and thirteenth chords recognisable.
    for (const auto t : semitones)
    {
        // An octave of exactly 12 stays, since folding it would double the root at 0.
        if (t <= 12)
            continue;

        // Each tension folds the shapes that exist so far, including those folded for earlier
        // tensions. {0, 4, 7, 10, 14, 21} first adds {0, 2, 4, 7, 10, 21}; then 21 folds to 9 in
        // both, so every mix of folded and unfolded tensions appears.
        const auto count = variants.size();

        for (size_t v = 0; v < count; ++v)
        {
            // A copy, because push_back below may reallocate the list and must not alter the shape
            // it started from.
            auto folded = variants[v];

            for (auto& x : folded)
                if (x == t)
                    x = t - 12;

            std::sort (folded.begin(), folded.end());

            if (! containsShape (variants, folded))
                variants.push_back (std::move (folded));
        }
    }

    return variants;
}

juce::StringArray makeAdHocFormula (const std::vector<int>& pitches, int rootPitchClass)
{
    // Chord analysis makes an ad hoc type on the audio thread: the pitch classes are read off a
    // table in ascending distance above the root, and the result is allocated once.
    const auto root = pitchClassOf (rootPitchClass);
    bool present[12] = {};

    for (const auto p : pitches)
        present[pitchClassOf (p)] = true;

    const auto& names = toneNameBySemitones();
    // Pointers into the name table put off copying strings until the final count is known. A pitch
    // class enters at most one of the two lists, so 12 slots each are enough.
    const juce::String* first[12];
    const juce::String* second[12];
    int numFirst = 0, numSecond = 0;

    for (int offset = 0; offset < 12; ++offset)
    {
        const auto c = (root + offset) % 12;

        if (! present[c])
            continue;

        // The distance is not wrapped: pitch class 0 over root 9 gives -9, so the lookups try -9,
        // 3 and 15 in turn. A tone with no name at any of them is left out of the formula.
        const auto d = c - root;

        if (const auto it = names.find (d); it != names.end())
            first[numFirst++] = &it->second;
        else if (const auto up = names.find (d + 12); up != names.end())
            second[numSecond++] = &up->second;
        else if (const auto twoUp = names.find (d + 24); twoUp != names.end())
            second[numSecond++] = &twoUp->second;
    }

    juce::StringArray formula;
    formula.ensureStorageAllocated (numFirst + numSecond);

    // Tones named at their direct distance come before those named one or two octaves up, even
    // where the loop met them in another order.
    for (int i = 0; i < numFirst; ++i)
        formula.add (*first[i]);

    for (int i = 0; i < numSecond; ++i)
        formula.add (*second[i]);

    return formula;
}

const juce::String& restTypeName()
{
    static const juce::String text ("Rest");
    return text;
}

const ChordTypePtr& restChordType()
{
    // Its id is adHocId like that of any ad hoc type, so only the pointer tells a rest apart. The
    // static is built once, even if threads make the first call together.
    static const ChordTypePtr type = std::make_shared<const ChordType> (restTypeName(), std::vector<int>(), 0);
    return type;
}

} // namespace harvex
