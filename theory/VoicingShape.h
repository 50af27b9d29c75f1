#pragma once

#include "theory/Chord.h"

#include <array>
#include <map>
#include <vector>

namespace harvex
{

/** How the tones of a chord were laid out: for each interval above the root (0..11), the octaves in
    which that tone sounded, in ascending pitch order. Octave o covers 12 * o + 24 .. 12 * o + 35,
    counted from the root, so a tone below the root's pitch class belongs to the root's octave below. */
using VoicingShape = std::map<int, std::vector<int>>;

struct VoicingChord;

/** A shape in fixed storage, for the audio thread: the octaves of each interval 0..11 in their order,
    up to maxOctaves each (a shape of MIDI pitches has at most 11). Copying one allocates nothing. */
struct FixedVoicingShape
{
    static constexpr int maxOctaves = 32;

    /** Takes the shape's intervals 0..11; others are skipped, as applyVoicingShape skips them. */
    void assign (const VoicingShape& shape) noexcept;

    bool isEmpty() const noexcept
    {
        for (const auto c : counts)
            if (c > 0)
                return false;
        return true;
    }

    std::array<std::array<int, maxOctaves>, 12> octaves{};
    std::array<int, 12> counts{};
};

//==============================================================================
/** The shape of the chord's current pitches; empty for a chord without a root. */
VoicingShape extractVoicingShape (const ChordPtr& chord);

/** The shape of exactly these pitches (the first is the bass), as the chord they make; empty when
    no chord is identified, as for an empty list. */
VoicingShape extractVoicingShapeFromPitches (const std::vector<int>& pitches);

/** The chord's tones laid out after the shape, in the order they were placed (not sorted). Each
    shape tone takes the nearest tone of the chord's canonical layout (at most six semitones below
    or five above); tones of the chord that no shape tone reached follow at their canonical pitch. */
std::vector<int> applyVoicingShape (const ChordPtr& chord, const VoicingShape& shape);

/** The same into the caller's list (cleared first): with its storage reserved, nothing is
    allocated for catalogue and unidentified chords. Shape keys outside 0..11 are skipped. */
void applyVoicingShape (const ChordPtr& chord, const VoicingShape& shape, std::vector<int>& out);

/** The same after a shape in fixed storage, and for a chord held as a VoicingChord: with out reserved,
    these allocate nothing and take no lock. */
void applyVoicingShape (const ChordPtr& chord, const FixedVoicingShape& shape, std::vector<int>& out);
void applyVoicingShape (const VoicingChord& chord, const FixedVoicingShape& shape, std::vector<int>& out) noexcept;

/** Changes the chord in place so that it sounds the pitches of applyVoicingShape. The chord must be
    the caller's own (a copy), never a shared one. */
void applyVoicingShapeToChord (const ChordPtr& chord, const VoicingShape& shape);

} // namespace harvex
