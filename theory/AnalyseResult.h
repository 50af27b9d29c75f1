#pragma once

#include "theory/Chord.h"
#include "theory/Scale.h"

#include <memory>
#include <vector>

namespace harvex
{

/**
    One scale that fits the notes and chords detection found, with the counts by which the scales
    are ranked. Never changed after construction, so it is read without a lock.

    The found notes and played chords are the same for every result of one ranking, so the
    results of a ranking share one copy of them, and the notes and chords that this scale holds
    are picked from that copy when asked for: a ranking makes a result for nearly every scale of
    the database after every recorded item.
*/
class AnalyseResult
{
public:
    /** The found notes and played chords of one ranking, with the pitch classes of each, ready
        for membership tests against a scale's pitch-class mask. */
    class Material
    {
    public:
        Material (std::vector<NotePtr> foundNotes, std::vector<ChordPtr> playedChords);

        const std::vector<NotePtr> notes;
        const std::vector<ChordPtr> chords;

    private:
        friend class AnalyseResult;

        // One bit per note, 0 for the silent note or a note that is not one of the twelve.
        std::vector<juce::uint16> noteBits;
        // The bits of a chord's distinct notes, with outsideAnyScale set when one of them can be
        // in no scale; 0 for a chord without notes.
        std::vector<juce::uint32> chordMasks;
        std::vector<juce::uint16> chordRootBits;

        static constexpr juce::uint32 outsideAnyScale = 1u << 12;
    };

    using MaterialPtr = std::shared_ptr<const Material>;

    /** The counts of one scale against the material, which must outlive the result: a ranking
        keeps it beside its results. The scale must hold at least one found note. */
    AnalyseResult (ScalePtr scale, const Material& material);

    /** A result made from lists, holding its own copy of them. */
    AnalyseResult (ScalePtr scale, std::vector<NotePtr> foundNotes, std::vector<ChordPtr> playedChords);

    /** Whether the scale holds at least one found note, so that a ranking makes a result for it. */
    static bool holdsAnyNote (const Scale& scale, const Material& material) noexcept;

    //==============================================================================
    const ScalePtr& getScale() const noexcept { return scale; }
    /** The found notes that the scale contains, in found order; never empty. */
    std::vector<NotePtr> getMatchingNotes() const;
    /** All found notes. */
    const std::vector<NotePtr>& getAllNotes() const noexcept { return material->notes; }
    /** All played chords. */
    const std::vector<ChordPtr>& getPlayedChords() const noexcept { return material->chords; }
    /** The played chords that the scale contains, in played order. */
    std::vector<ChordPtr> getChordsInScale() const;

    int getNumMatchingNotes() const noexcept { return numMatchingNotes; }
    int getNumChordsInScale() const noexcept { return numChordsInScale; }

    /** The ranking order, best first: with exactly one found note the scales rooted on it, then
        more matching notes, more chords in the scale, the first chord on the tonic, more tonic
        chords, higher priority, the tonic found, more fifth chords, the fifth found, and last the
        root's name in code-point order. */
    static bool isBetter (const AnalyseResult& a, const AnalyseResult& b) noexcept { return a.getRank() > b.getRank(); }

    /** The ranking criteria packed into two numbers, most significant first: a greater rank is better. */
    std::pair<juce::uint64, juce::uint64> getRank() const noexcept { return {rankHigh, rankLow}; }

    //==============================================================================
    /** How many found notes are the scale's tonic (0 or 1 for distinct notes). */
    int tonicNoteFound = 0;
    /** How many found notes are its fifth degree. */
    int fifthNoteFound = 0;
    /** How many contained played chords have the tonic as root. */
    int tonicChords = 0;
    /** How many contained played chords have the fifth degree as root. */
    int fifthChords = 0;
    /** The first played chord is contained and has the tonic as root. */
    bool firstChordOnTonic = false;

private:
    ScalePtr scale;
    MaterialPtr ownedMaterial;
    const Material* material = nullptr;
    juce::uint16 scaleMask = 0;
    int numMatchingNotes = 0;
    int numChordsInScale = 0;
    // The ranking criteria packed most significant first, so that ranking compares two numbers.
    juce::uint64 rankHigh = 0;
    juce::uint64 rankLow = 0;

    void count();
    void packRank (bool rootIsOnlyFoundNote, int priority, int rootNameRank) noexcept;

    JUCE_LEAK_DETECTOR (AnalyseResult)
};

using AnalyseResultPtr = std::shared_ptr<const AnalyseResult>;

} // namespace harvex
