#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace harvex
{

/**
    A chord quality without a root: its name, formula of tone tokens, the semitones of those tones
    above the root, the interval shapes by which it is recognised among played notes, and its
    display marks.

    Catalogue types carry their catalogue position as id and their recognition shapes; ad hoc
    types (made from pitches for chords the catalogue does not name) have id 999 and no shapes.
    A type never changes after construction, so it is read without locks from any thread.
*/
class ChordType
{
public:
    /** A catalogue type. The optional formula positions only serve to build the variants. */
    ChordType (int id, const juce::String& name, const juce::StringArray& formula, const std::vector<int>& optional,
               bool isMinor, const juce::String& subscript, const juce::String& superscript);

    /** An ad hoc type from MIDI pitches and the pitch class of the chord's root (or of its lowest note). */
    ChordType (const juce::String& name, const std::vector<int>& pitches, int rootPitchClass);

    /** The formula converted to semitones again; equal to semitones. */
    std::vector<int> getSemitones() const;

    static constexpr int adHocId = 999;

    const int id;
    const juce::String name;
    const juce::StringArray formula;
    const std::vector<int> semitones;
    /** Recognition shapes; the first is semitones itself. Empty for ad hoc types. */
    const std::vector<std::vector<int>> variants;
    const bool isMinor;
    /** True exactly when the name is "?". */
    const bool isUnidentified;
    const juce::String subscript;
    const juce::String superscript;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordType)
};

using ChordTypePtr = std::shared_ptr<const ChordType>;

//==============================================================================
/** The recognition shapes of a formula's semitones: the full shape, the shapes without each
    non-empty subset of the optional positions, then the octave-folded shapes. */
std::vector<std::vector<int>> makeChordTypeVariants (const std::vector<int>& semitones,
                                                     const std::vector<int>& optional);

/** The formula an ad hoc type gets for pitches around a root pitch class. */
juce::StringArray makeAdHocFormula (const std::vector<int>& pitches, int rootPitchClass);

/** "Rest". */
const juce::String& restTypeName();

/** The one process-wide type that marks a rest; compare chords' types with it by identity. */
const ChordTypePtr& restChordType();

} // namespace harvex
