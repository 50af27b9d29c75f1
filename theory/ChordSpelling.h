#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace harvex
{

class Chord;
class Scale;

/**
    How a chord's root is written: the letter (0..6 for C..B) chosen for one root pitch class.
    It travels with the chord wherever the chord is copied, so a chord keeps the letters of the
    scale or relation it came from; it is never stored. A chord whose root has moved since
    (a transposition) no longer matches it and is written as if it had none.
*/
struct ChordSpelling
{
    int rootPitchClass = -1;
    int rootLetter = -1;

    bool isSet() const noexcept { return rootPitchClass >= 0 && rootLetter >= 0; }
    bool matches (int pitchClass) const noexcept { return isSet() && pitchClass == rootPitchClass; }
    bool operator== (const ChordSpelling& other) const noexcept
    {
        return rootPitchClass == other.rootPitchClass && rootLetter == other.rootLetter;
    }
    bool operator!= (const ChordSpelling& other) const noexcept { return ! operator== (other); }
};

//==============================================================================
/** The letter of a written note (its first character): 0..6 for C..B, -1 for anything else. */
int letterOf (const juce::String& written);

/** A pitch class 0..11 written with a letter and at most one accidental. A spelling that would
    need two takes the plain name on the same side (Bbb is written A, F## is G, Cbb is Bb); one that
    would need more, or a value out of range, gives empty text. */
juce::String writeWithLetter (int pitchClass, int letter);

/** The letter a pitch class is written with in a key: a note of the scale keeps the scale's
    letter; a black key outside it takes the letter of its chromatic degree from the tonic (b2, b3,
    #4, b6, b7: in C major Db, Eb, F#, Ab, Bb); a white key outside it keeps its own letter. */
int letterInKey (const Scale& key, int pitchClass);

/** How the major (or natural minor) scale on a pitch class 0..11 writes its root, as a destination
    of that key is written: "Ab" for G#/Ab major, "G#" for its minor, "Gb" and "Eb" on the ties.
    Empty for a value out of range. */
juce::String writeKeyRoot (int pitchClass, bool minor);

/** A root as the key writes it (letterInKey). */
ChordSpelling spellingInKey (const Scale& key, int rootPitchClass);

/** The root letter a relation of thirds gives: a root 3 or 4 semitones above the source's is two
    letters up, one 8 or 9 semitones above (a third below) two letters down. Unset for any other
    interval or an unset source. */
ChordSpelling spellingAThirdAway (const ChordSpelling& source, int semitonesUp);

/** The letter steps a Neo-Riemannian transformation moves the root by, as its voice-leading keeps
    the letters of the common tones and moves the others by step: P 0; L +2 from major, -2 from
    minor; R -2 from major, +2 from minor; N (R, L, P) +3 from major, -3 from minor; S (L, P, R) 0.
    Any other text gives 0. */
int neoRiemannianLetterSteps (const juce::String& transformation, bool minorSource);

/** The root letter moved by letter steps onto a new root pitch class; unset when the source is
    unset or the letter cannot write that pitch class with at most one accidental. */
ChordSpelling spellingMovedBy (const ChordSpelling& source, int letterSteps, int newRootPitchClass);

//==============================================================================
/** How a chord is written where it is shown: its own spelling when it carries one that matches
    its root, else as the key writes its root, else unset. */
ChordSpelling effectiveSpelling (const Chord& chord, const Scale* key);

/** The chord's root written by its effective spelling; without one (no key) the root's own name,
    "A#/Bb" for a black key. */
juce::String writeChordRoot (const Chord& chord, const Scale* key);

/** A pitch class as a tone of a chord written after its root: a formula tone of the chord takes
    the letter of its degree above the root's letter (Ab in Db maj7, E# in C# maj); any other tone
    is written in the key, or with its sharp spelling without one. */
juce::String writeChordTone (const Chord& chord, int pitchClass, const Scale* key);

/** Gives the chord the spelling the key writes it with, unless it carries one that matches. */
void keepSpellingOfKey (Chord& chord, const Scale* key);

} // namespace harvex
