/*
 * Counts how well one scale fits the found notes and played chords, and packs the counts into two
 * numbers by which results are ranked. Material turns notes and chords into bit masks once, and
 * each result then tests those masks against its scale's pitch-class mask. Both constructors end
 * in count(), which fills the counters and hands them to packRank(). The lists of matching notes
 * and chords are not stored but picked from the material on request, with the same tests that
 * count() uses.
 */
#include "theory/AnalyseResult.h"

#include "theory/MusicDatabase.h"

#include <array>

namespace harvex
{

namespace
{
    // The bit of one of the twelve shared notes; scales hold those objects and no other.
    juce::uint16 bitOfNote (const NotePtr& note)
    {
        if (note == nullptr || note->pitchClass < 0 || note->pitchClass > 11)
            return 0;

        // Compares the object, not just the pitch class: a separate note of class 7 gives 0, the
        // shared one gives 1 << 7 = 128.
        return noteSlotForPitchClass (note->pitchClass) == note ? (juce::uint16) (1u << note->pitchClass) : 0;
    }

    juce::uint16 bitOfPitchClass (int pitchClass) noexcept
    {
        return pitchClass >= 0 && pitchClass < 12 ? (juce::uint16) (1u << pitchClass) : 0;
    }

    // Position of each pitch class's note name in code-point order, for the last tie-break.
    const std::array<int, 12>& rootNameRanks()
    {
        // Sorts the indices by name, then inverts the result: if note 9 sorts first, order[0] is 9
        // and result[9] becomes 0. Built once, on first use.
        static const std::array<int, 12> ranks = []
        {
            std::array<int, 12> order{};
            std::array<int, 12> result{};

            for (int i = 0; i < 12; ++i)
                order[(size_t) i] = i;

            const auto& notes = allNotes();
            std::sort (order.begin(), order.end(),
                       [&notes] (int a, int b)
                       { return notes[(size_t) a]->name.compare (notes[(size_t) b]->name) < 0; });

            for (int i = 0; i < 12; ++i)
                result[(size_t) order[(size_t) i]] = i;

            return result;
        }();

        return ranks;
    }
} // namespace

//==============================================================================
AnalyseResult::Material::Material (std::vector<NotePtr> foundNotes, std::vector<ChordPtr> playedChords)
    : notes (std::move (foundNotes))
    , chords (std::move (playedChords))
{
    // The bit lists run parallel to notes and chords, so one index serves both and the getters
    // rely on that.
    noteBits.reserve (notes.size());

    for (const auto& n : notes)
        noteBits.push_back (bitOfNote (n));

    chordMasks.reserve (chords.size());
    chordRootBits.reserve (chords.size());

    for (const auto& c : chords)
    {
        juce::uint32 mask = 0;

        for (const auto& n : distinctNotesOf (c))
        {
            const auto bit = bitOfNote (n);
            // C, E and G give 1 + 16 + 128 = 145. A note without a bit sets bit 12 instead, which
            // makes the containment test fail.
            mask |= bit != 0 ? (juce::uint32) bit : outsideAnyScale;
        }

        chordMasks.push_back (mask);
        chordRootBits.push_back (c != nullptr ? bitOfNote (c->getRoot()) : (juce::uint16) 0);
    }
}

//==============================================================================
AnalyseResult::AnalyseResult (ScalePtr s, const Material& m)
    : scale (std::move (s))
    , material (&m)
{
    count();
}

// ownedMaterial is declared before material and so is set first. Copies of the result share the
// owned object, which keeps their pointer valid.
AnalyseResult::AnalyseResult (ScalePtr s, std::vector<NotePtr> foundNotes, std::vector<ChordPtr> playedChords)
    : scale (std::move (s))
    , ownedMaterial (std::make_shared<const Material> (std::move (foundNotes), std::move (playedChords)))
    , material (ownedMaterial.get())
{
    count();
}

// Adds to counters that start at 0, so it may run only once per object.
void AnalyseResult::count()
{
    jassert (scale != nullptr);

    scaleMask = scale->getPitchClassMask();
    const auto tonicBit = bitOfPitchClass (scale->getRootPitchClass());
    const auto fifthBit = bitOfPitchClass (scale->getFifthDegreePitchClass());

    for (auto bit : material->noteBits)
    {
        numMatchingNotes += (bit & scaleMask) != 0 ? 1 : 0;
        // The test for 0 matters: a note without a bit would otherwise equal the 0 that
        // bitOfPitchClass() gives for a missing degree.
        tonicNoteFound += bit != 0 && bit == tonicBit ? 1 : 0;
        fifthNoteFound += bit != 0 && bit == fifthBit ? 1 : 0;
    }

    for (size_t i = 0; i < material->chordMasks.size(); ++i)
    {
        const auto mask = material->chordMasks[i];

        // A chord counts only if no bit falls outside the scale. With C major as 2741, C-E-G (145)
        // leaves nothing over, while C-Eb-G (137) leaves 8 and is skipped.
        if (mask == 0 || (mask & ~(juce::uint32) scaleMask) != 0)
            continue;

        ++numChordsInScale;
        const auto rootBit = material->chordRootBits[i];

        if (rootBit != 0 && rootBit == tonicBit)
        {
            ++tonicChords;
            firstChordOnTonic = firstChordOnTonic || i == 0;
        }

        if (rootBit != 0 && rootBit == fifthBit)
            ++fifthChords;
    }

    // The root's pitch class indexes a table of twelve, so it must lie in 0 to 11.
    packRank (material->noteBits.size() == 1 && material->noteBits[0] == tonicBit, scale->getPriority(),
              rootNameRanks()[(size_t) scale->getRootPitchClass()]);
}

void AnalyseResult::packRank (bool rootIsOnlyFoundNote, int priority, int rootNameRank) noexcept
{
    // Counts saturate at 16 bits, far beyond the 500 items a record keeps; catalogue priorities
    // are small numbers and are limited to 14 bits.
    const auto count = [] (int n) { return (juce::uint64) juce::jlimit (0, 0xffff, n); };
    // Shifts the range to 0..16383 so that negative priorities still order correctly as unsigned
    // bits: -1 becomes 8191, 3 becomes 8195.
    const auto prio = (juce::uint64) (juce::jlimit (-0x2000, 0x1fff, priority) + 0x2000);

    // From the top: bit 63 the single-note flag, 47 to 62 matching notes, 31 to 46 contained
    // chords, bit 30 the first chord, 14 to 29 tonic chords, 0 to 13 priority. Fields must not
    // overlap, or a lesser criterion would spill into a greater one.
    rankHigh = ((juce::uint64) (rootIsOnlyFoundNote ? 1 : 0) << 63) | (count (numMatchingNotes) << 47) |
               (count (numChordsInScale) << 31) | ((juce::uint64) (firstChordOnTonic ? 1 : 0) << 30) |
               (count (tonicChords) << 14) | prio;
    // The name rank is reversed so that an earlier name is greater: rank 0 gives 15, rank 11 gives
    // 4.
    rankLow = (count (tonicNoteFound) << 36) | (count (fifthChords) << 20) | (count (fifthNoteFound) << 4) |
              (juce::uint64) (15 - rootNameRank);
}

bool AnalyseResult::holdsAnyNote (const Scale& s, const Material& m) noexcept
{
    const auto mask = s.getPitchClassMask();

    for (auto bit : m.noteBits)
        if ((bit & mask) != 0)
            return true;

    return false;
}

//==============================================================================
std::vector<NotePtr> AnalyseResult::getMatchingNotes() const
{
    std::vector<NotePtr> result;

    for (size_t i = 0; i < material->notes.size(); ++i)
        if ((material->noteBits[i] & scaleMask) != 0)
            result.push_back (material->notes[i]);

    return result;
}

std::vector<ChordPtr> AnalyseResult::getChordsInScale() const
{
    std::vector<ChordPtr> result;

    for (size_t i = 0; i < material->chords.size(); ++i)
    {
        const auto mask = material->chordMasks[i];

        if (mask != 0 && (mask & ~(juce::uint32) scaleMask) == 0)
            result.push_back (material->chords[i]);
    }

    return result;
}

} // namespace harvex
