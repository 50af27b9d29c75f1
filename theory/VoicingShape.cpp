/*
 * Turns a sounding chord into a root-relative shape, a list of octaves for each interval above the
 * root, and lays a chord out again from such a shape. Extraction from bare pitches first has them
 * analysed for a root, then pins the chord to exactly those pitches before reading it. Both
 * directions that change a chord go through setVoicedPitches.
 */
#include "theory/VoicingShape.h"

#include "theory/ChordAnalysis.h"
#include "theory/MusicDatabase.h"
#include "theory/VoicingProfiles.h"

#include <algorithm>
#include <array>

namespace harvex
{

namespace
{
    constexpr float defaultVelocity = 0.7f;

    int mod12 (int x)
    {
        // The second step lifts negative remainders, as % keeps the sign: -1 gives 11.
        return ((x % 12) + 12) % 12;
    }

    int floorDiv12 (int x)
    {
        // Subtracting the remainder first makes the division exact, so it rounds down below zero
        // too: -1 gives -1, not 0.
        return (x - mod12 (x)) / 12;
    }

    int rootPitchClassOf (const Chord& chord)
    {
        const auto& root = chord.getRoot();
        return root != nullptr && root->pitchClass >= 0 ? root->pitchClass : 0;
    }

    std::vector<NotePtr> notesOfPitchClasses (const std::vector<int>& pitches)
    {
        std::vector<NotePtr> notes;
        notes.reserve (pitches.size());

        for (const auto p : pitches)
            notes.push_back (noteSlotForPitchClass (mod12 (p)));

        return notes;
    }

    /** Lays the chord out as exactly these pitches, with a voicing of the given kind. */
    void setVoicedPitches (Chord& chord, const std::vector<int>& pitches, const juce::String& kind)
    {
        // Offsets count from the chord's own octave, so the sounding pitches do not depend on it:
        // in octave 3 the base is 60 and pitch 64 is stored as 4.
        const auto base = 12 * (chord.getOctave() + 2);
        std::vector<int> offsets;
        offsets.reserve (pitches.size());

        for (const auto p : pitches)
            offsets.push_back (p - base);

        chord.setVoicing (std::make_shared<const Voicing> (std::move (offsets), kind, rootPitchClassOf (chord), 0));
        // Inversion 0 sorts the offsets and sounds base + each offset.
        chord.setInversion (0);
        chord.setVoicingNotes (notesOfPitchClasses (pitches));
    }
} // namespace

//==============================================================================
VoicingShape extractVoicingShape (const ChordPtr& chord)
{
    VoicingShape shape;

    if (chord == nullptr || chord->getRoot() == nullptr || chord->getRoot()->pitchClass < 0)
        return shape;

    const auto r = chord->getRoot()->pitchClass;

    for (const auto p : chord->getPitches (true))
    {
        const auto d = mod12 (p);
        // A pitch class below the root's belongs to the root an octave lower. With root 9, pitch
        // 60 gives 5 - 2 - 1 = 2 at interval 3, and 12 * (2 + 2) + 9 + 3 is 60 again.
        const auto octave = floorDiv12 (p) - 2 - (d < r ? 1 : 0);
        shape[mod12 (d - r)].push_back (octave);
    }

    return shape;
}

VoicingShape extractVoicingShapeFromPitches (const std::vector<int>& pitches)
{
    const auto chord = analyseChordFromPitches (pitches);

    if (chord == nullptr)
        return {};

    setVoicedPitches (*chord, pitches, voicingKinds::extraction());
    return extractVoicingShape (chord);
}

void FixedVoicingShape::assign (const VoicingShape& shape) noexcept
{
    // Only the counts are reset; octaves beyond them are stale and must not be read.
    counts = {};

    for (const auto& [interval, list] : shape)
    {
        if (interval < 0 || interval >= 12)
            continue;

        auto& count = counts[(size_t) interval];
        // Octaves past maxOctaves are dropped, keeping the first ones in list order.
        for (const auto o : list)
            if (count < maxOctaves)
                octaves[(size_t) interval][(size_t) count++] = o;
    }
}

// applyVoicingShape into a list lives beside the voicing profiles, which share its layout readers.

std::vector<int> applyVoicingShape (const ChordPtr& chord, const VoicingShape& shape)
{
    std::vector<int> result;
    result.reserve (16);
    applyVoicingShape (chord, shape, result);
    return result;
}

void applyVoicingShapeToChord (const ChordPtr& chord, const VoicingShape& shape)
{
    if (chord == nullptr)
        return;

    setVoicedPitches (*chord, applyVoicingShape (chord, shape), voicingKinds::detection());
}

} // namespace harvex
