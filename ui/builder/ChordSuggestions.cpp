/*
 * Finds chords for the chord editor by played keys, by key and mode, or by typed name. Each search
 * walks the catalogue chords on one or more roots, filters them by type or size, and hands out
 * copies set to the wanted octave. The catalogue's chords are shared, so setOctave is called on
 * copies alone.
 */
#include "ui/builder/ChordSuggestions.h"

#include "theory/ChordNameInput.h"
#include "theory/MusicDatabase.h"

#include <algorithm>

namespace harvex
{

namespace
{
    int distinctNoteCount (const Chord& chord)
    {
        return (int) chord.getChordNotes().size();
    }

    ChordPtr copyAtOctave (const Chord& source, int octave)
    {
        auto copy = std::make_shared<Chord> (source);
        copy->setOctave (octave);
        return copy;
    }
} // namespace

const juce::StringArray& makeSuggestionTypeNames()
{
    // The list is built on the first call and lives until the program ends, so the returned
    // reference stays valid.
    static const juce::StringArray names{"maj", "min",  "maj7",  "min7",  "sus2", "sus4",  "6",
                                         "7",   "maj9", "maj11", "maj13", "min9", "min11", "min13"};
    return names;
}

std::vector<ChordPtr> filterChordsByNoteCount (const std::vector<ChordPtr>& chords,
                                               const std::function<bool (int, int)>& predicate, int limit)
{
    // The predicate gets the chord's count first and the limit second, so std::less_equal keeps
    // chords with at most that many notes.
    return filterChords (chords, [&] (const Chord& c) { return predicate (distinctNoteCount (c), limit); });
}

std::vector<ChordPtr> filterChords (const std::vector<ChordPtr>& chords,
                                    const std::function<bool (const Chord&)>& predicate)
{
    std::vector<ChordPtr> kept;

    // Null entries are dropped here, so predicates may take a reference and later steps may
    // dereference what is kept.
    for (const auto& c : chords)
        if (c != nullptr && predicate (*c))
            kept.push_back (c);

    return kept;
}

std::vector<ChordPtr> copyCatalogueChordsOn (const NotePtr& root, int octave)
{
    std::vector<ChordPtr> copies;

    if (root == nullptr)
        return copies;

    for (const auto& c : getChordsOnRootNote (root))
        if (c != nullptr)
            copies.push_back (copyAtOctave (*c, octave));

    return copies;
}

std::vector<ChordPtr> suggestChordsFromNotes (const std::vector<int>& keys, const ChordPtr& workingChord)
{
    if (keys.empty())
        return {};

    const auto lowest = *std::min_element (keys.begin(), keys.end());
    const auto root = workingChord != nullptr ? workingChord->getRoot() : getNoteForPitchClass (lowest % 12);
    // Without a working chord the lowest key decides both values: key 60 gives pitch class 0 and
    // octave 60 / 12 - 2 = 3.
    const auto octave = workingChord != nullptr ? workingChord->getOctave() : lowest / 12 - 2;

    if (root == nullptr)
        return {};

    // Octave doublings count once: keys 60, 64, 67 and 72 reduce to the classes 0, 4 and 7, so n
    // is 3.
    std::vector<int> classes;
    for (const auto k : keys)
        if (std::find (classes.begin(), classes.end(), k % 12) == classes.end())
            classes.push_back (k % 12);

    const auto n = (int) classes.size();

    // Only the types are looked at here; the copies are made for the few that are kept.
    std::vector<ChordPtr> candidates;
    // The cast only fits the catalogue's const chords to the filters' parameter type. These
    // pointers still refer to the shared chords and must not be modified.
    for (const auto& c : getChordsOnRootNote (root))
        if (c != nullptr)
            candidates.push_back (std::const_pointer_cast<Chord> (c));

    // The upper bound is n + 2, held between 3 and 7, and the lower bound is n. Three classes
    // admit chords of 3 to 5 notes, one class admits 1 to 3, and eight classes admit none, as the
    // upper bound stops at 7.
    auto kept = filterChordsByNoteCount (candidates, std::less_equal<int>(), std::min (std::max (n + 2, 3), 7));
    kept = filterChordsByNoteCount (kept, std::greater_equal<int>(), n);
    kept = filterChords (kept, [] (const Chord& c)
                         { return c.getType() != nullptr && makeSuggestionTypeNames().contains (c.getType()->name); });

    // Types are compared by identity, not by name. A working chord without a type excludes
    // nothing, since the previous filter has already removed chords that lack one.
    if (workingChord != nullptr)
        kept = filterChords (kept, [&workingChord] (const Chord& c) { return c.getType() != workingChord->getType(); });

    // The sort is stable, so chords that compare equal keep their catalogue order.
    std::stable_sort (kept.begin(), kept.end(),
                      [] (const ChordPtr& a, const ChordPtr& b)
                      {
                          const auto ca = distinctNoteCount (*a), cb = distinctNoteCount (*b);
                          if (ca != cb)
                              return ca < cb;
                          return a->getRoot()->pitchClass < b->getRoot()->pitchClass;
                      });

    std::vector<ChordPtr> copies;
    copies.reserve (kept.size());
    for (const auto& c : kept)
        copies.push_back (copyAtOctave (*c, octave));

    return copies;
}

std::vector<ChordPtr> suggestChordsForKey (int pitchClass, bool minor, int octave)
{
    std::vector<ChordPtr> chords;
    const auto note = getNoteForPitchClass (pitchClass);

    if (note == nullptr)
        return chords;

    // The type is checked for null before its minor flag is read, so a chord without a type
    // matches neither mode.
    for (const auto& c : getChordsOnRootNote (note))
        if (c != nullptr && c->getType() != nullptr && c->getType()->isMinor == minor)
            chords.push_back (copyAtOctave (*c, octave));

    return chords;
}

std::vector<ChordPtr> searchChordsByName (const juce::String& text, int octave)
{
    const auto input = parseChordNameInput (text);
    std::vector<ChordPtr> found;

    // A root followed by type text that names no type finds nothing, rather than every chord
    // on the root as the root alone does.
    if (input.rootText.isNotEmpty() && input.typeNames.isEmpty() &&
        text.substring (input.rootText.length()).trimCharactersAtStart (" ").isNotEmpty())
        return found;

    for (const auto& note : allNotes())
    {
        const auto& r = input.rootText;

        // Any of a note's three spellings matches, and an empty root lets every note through, so a
        // type typed alone is searched on all roots.
        if (r.isNotEmpty() && note->name != r && note->sharpName != r && note->flatName != r)
            continue;

        for (const auto& c : getChordsOnRootNote (note))
        {
            if (c == nullptr || c->getType() == nullptr)
                continue;

            // A root alone takes every type on it, while type names restrict the result to those
            // types. With neither, both conditions fail and nothing is found.
            if ((r.isNotEmpty() && input.typeNames.isEmpty()) || input.typeNames.contains (c->getType()->name))
                found.push_back (copyAtOctave (*c, octave));
        }
    }

    return found;
}

} // namespace harvex
