#pragma once

#include "theory/Chord.h"
#include "theory/VoicingShape.h"

#include <array>
#include <optional>
#include <vector>

namespace harvex
{

/** The values of VoicingState.voicingProfileId. */
namespace voicingProfileIds
{
    constexpr int fittedWithBass = 0;
    constexpr int dynamic = 1;
    constexpr int fitted = 2;
    constexpr int dropTwo = 3;
    constexpr int dropTwoWithBass = 4;
    constexpr int extracted = 5;
    constexpr int groupingC1B2 = 7;
    constexpr int groupingC2B3 = 8;
    constexpr int groupingC3B4 = 9;
    constexpr int dynamicPlusOneOctave = 101;
    constexpr int dynamicPlusTwoOctaves = 102;
    constexpr int openVoicing = 110;
    constexpr int openVoicingPlusOneOctave = 111;
} // namespace voicingProfileIds

/** A profile as the voicing panel offers it. */
struct VoicingProfileEntry
{
    int id;
    const char* text;
};

/** The nine profiles of the voicing panel, in its order; the others are only read from stored states. */
const std::array<VoicingProfileEntry, 9>& voicingPanelProfiles();

/** The pitch range of a voicing profile, both ends included. */
struct VoicingRange
{
    int lowest = 60;
    int highest = 72;

    bool operator== (const VoicingRange& other) const noexcept
    {
        return lowest == other.lowest && highest == other.highest;
    }
};

/** The range of profile 1 around a key centre: K - 6 .. K + 6, or 60 .. 71 without a scale. */
VoicingRange dynamicVoicingRange (std::optional<int> keyCentre);

/** The range a profile stores; nothing for the profiles that leave the stored range as it is.
    Profiles 101 and 102 are the range of profile 1 raised by 12 and 24. */
std::optional<VoicingRange> getVoicingProfileRange (int profileId, std::optional<int> keyCentre);

//==============================================================================
/** A fresh chord standing for the chord's harmony in a plain layout: the catalogue chord of its
    root and type, or, for an unidentified chord, its pitch classes restacked upward from 24 (each
    next tone an octave up unless it lies at least five semitones above the one before). Empty when
    there is none. The caller owns the result. */
ChordPtr getCanonicalChord (const ChordPtr& chord);

/** Raises a pitch below low by whole octaves until it is >= low, then lowers one above high until
    it is <= high (so for a range narrower than an octave it may end below low). */
int fitPitchIntoRange (int pitch, int low, int high);

/** Moves the pitches (ascending) into low .. high by octaves, each onto a value no other pitch
    took; a pitch with no free octave in the range is dropped. The result is ascending. */
std::vector<int> spreadPitchesIntoRange (std::vector<int> pitches, int low, int high);

/** What the voicing rules read of a chord's canonical chord: its pitches ascending, the degrees
    of its type's formula tokens (flats and sharps dropped: "b7" is 7, "#11" is 11) and its number
    of chord notes. */
struct CanonicalLayout
{
    static constexpr int maxTones = 128;

    std::array<int, maxTones> pitches;
    std::array<int, maxTones> degrees;
    int numPitches = 0;
    int numDegrees = 0;
    int numChordNotes = 0;
};

/** The layout of getCanonicalChord's chord, moved to an octave (or left where it is built), and
    false when there is none or it sounds nothing. Catalogue and unidentified chords are read in
    place without building or locking anything; other named chords go through getCanonicalChord. */
bool getCanonicalLayout (const ChordPtr& chord, std::optional<int> octave, CanonicalLayout& layout);

//==============================================================================
/**
    A chord as the voicing rules read it, in fixed storage: the pitch class of its root (0 without
    one), where its canonical layout comes from, and the pitches it sounds, ascending. The audio
    thread fills one for pitches it was never handed without allocating, from analysis or from a
    template resolved beforehand for a chord name; voicing it gives what voicing the chord gives.
*/
struct VoicingChord
{
    enum class Layout
    {
        none,      /**< no canonical layout: the chord keeps its own pitches */
        catalogue, /**< the catalogue chord of layoutChord's root and type, read in place */
        inPlace,   /**< layoutChord itself, moved to the octave asked for */
        restacked  /**< the own pitches restacked upward, as for an unidentified chord */
    };

    static constexpr int maxPitches = 128;

    Layout layout = Layout::none;
    ConstChordPtr layoutChord;
    int rootPitchClass = 0;
    std::array<int, maxPitches> pitches{};
    int numPitches = 0;

    /** Replaces the pitches (ascending), keeping the rest. */
    void setPitches (const int* ascending, int count) noexcept;
};

/** The VoicingChord of a chord. Off the audio thread: a named type outside the catalogue builds its
    canonical chord here. A null chord gives an empty one. */
VoicingChord makeVoicingChord (const ChordPtr& chord);

/** The VoicingChord of what analyseChordFromPitches names the distinct pitches (ascending), filled
    without allocating or building a name. False for no pitches. */
bool analyseIntoVoicingChord (const std::vector<int>& pitches, VoicingChord& out) noexcept;

/** The VoicingChord of makeChordFromPitches, without building the chord. */
void unidentifiedIntoVoicingChord (const std::vector<int>& pitches, VoicingChord& out) noexcept;

/** Builds, once for the process, what analyseIntoVoicingChord reads for intervals; call it off the
    audio thread before the first analysis there. */
void prepareVoicingAnalysis();

//==============================================================================
/** What voicing a chord depends on besides the chord: the profile, the stored range and the key
    centre (60 + the selected scale root's pitch class, 60 without a scale). */
struct VoicingSettings
{
    int profileId = voicingProfileIds::dynamic;
    int lowestNote = 60;
    int highestNote = 72;
    int keyCentre = 60;
};

/** The chord re-voiced by the profile, into out (cleared first; its storage is reused). The shape is
    read by the "Extracted" profile only. An empty chord gives nothing; a chord without a canonical
    layout keeps its own pitches; an unknown profile gives nothing.

    Safe on the audio thread: for catalogue and unidentified chords it takes no lock and, with out
    reserved, allocates nothing. Chords of other named types (interval names) are looked up in the
    chord cache under its read lock and copied. */
void voiceChordWithProfile (const ChordPtr& chord, const VoicingShape& shape, const VoicingSettings& settings,
                            std::vector<int>& out);

/** The same after a shape in fixed storage. */
void voiceChordWithProfile (const ChordPtr& chord, const FixedVoicingShape& shape, const VoicingSettings& settings,
                            std::vector<int>& out);

/** The same for a chord in fixed storage: with out reserved it allocates nothing and takes no lock. */
void voiceChordWithProfile (const VoicingChord& chord, const FixedVoicingShape& shape, const VoicingSettings& settings,
                            std::vector<int>& out) noexcept;

/** The same, returning a new list. */
std::vector<int> voiceChordWithProfile (const ChordPtr& chord, const VoicingShape& shape,
                                        const VoicingSettings& settings);

} // namespace harvex
