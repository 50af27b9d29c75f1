#include "theory/ChordIdentification.h"

#include "theory/ChordShapeDictionary.h"
#include "theory/MusicDatabase.h"
#include "theory/Scale.h"
#include "theory/TheoryTables.h"

#include <algorithm>

namespace harvex
{

namespace
{
    int mod12 (int x)
    {
        return ((x % 12) + 12) % 12;
    }

    void appendNote (std::vector<NotePtr>& list, const NotePtr& note, bool withRepeats)
    {
        if (note == nullptr)
            return;

        if (withRepeats || std::find (list.begin(), list.end(), note) == list.end())
            list.push_back (note);
    }

    ChordPtr chooseFromNotes (const std::vector<NotePtr>& notes)
    {
        if (notes.empty())
            return {};

        return chooseIdentifiedChord (identifyChordType (notes), notes.size(), notes.front());
    }
} // namespace

//==============================================================================
std::pair<int, int> pitchToOctaveAndLetter (int pitch)
{
    static constexpr int letters[12] = {1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7};
    const auto pitchClass = mod12 (pitch);
    return {(pitch - pitchClass) / 12, letters[pitchClass]};
}

std::vector<NotePtr> chordPitchClassNotes (const VoicingPtr& voicing, bool withRepeats)
{
    std::vector<NotePtr> result;

    if (voicing == nullptr)
        return result;

    const auto offset = mod12 ((voicing->transposition % 12) + voicing->relativePitch);

    for (const auto x : voicing->intervals)
        appendNote (result, noteSlotForPitchClass (mod12 (offset + mod12 (x))), withRepeats);

    return result;
}

std::vector<NotePtr> spellNotesInScale (const VoicingPtr& voicing, const std::shared_ptr<Scale>& scale,
                                        bool withRepeats)
{
    std::vector<NotePtr> result;

    if (voicing == nullptr || scale == nullptr)
        return result;

    const juce::ScopedLock sl (scale->getLock());

    for (const auto x : voicing->intervals)
    {
        const auto numeral = romanNumerals()[pitchToOctaveAndLetter (x).second - 1];

        if (scale->hasNumeral (numeral))
            appendNote (result, scale->getNoteForNumeral (numeral), withRepeats);
    }

    return result;
}

std::vector<ChordPtr> identifyChordType (const std::vector<NotePtr>& notes)
{
    std::vector<NotePtr> rotation;

    for (const auto& n : notes)
        if (n != nullptr && n->pitchClass >= 0)
            rotation.push_back (n);

    std::vector<ChordPtr> found;
    std::vector<int> intervals;

    // Each rotation proposes its first note as the root: the last note first, the first note last.
    for (size_t i = 0; i < rotation.size(); ++i)
    {
        std::rotate (rotation.rbegin(), rotation.rbegin() + 1, rotation.rend());
        const auto& root = rotation.front();

        intervals.assign (1, 0);

        for (size_t j = 1; j < rotation.size(); ++j)
            intervals.push_back (mod12 (rotation[j]->pitchClass - root->pitchClass));

        std::sort (intervals.begin(), intervals.end());

        if (const auto type = ChordShapeDictionary::find (intervals))
            if (auto chord = getChordByName (root->name, type->name))
                found.push_back (std::move (chord));
    }

    return found;
}

ChordPtr chooseIdentifiedChord (const std::vector<ChordPtr>& candidates, size_t numNotes, const NotePtr& bass)
{
    if (candidates.size() <= 1)
        return candidates.empty() ? ChordPtr() : candidates.front();

    std::vector<ChordPtr> kept;

    if (numNotes == 3)
        for (const auto& c : candidates)
            if (c->getType() != nullptr && c->getType()->formula.size() == 3)
                kept.push_back (c);

    if (kept.empty())
        kept = candidates;

    const auto bassClass = bass != nullptr ? bass->pitchClass : 0;
    ChordPtr best;
    auto bestDistance = 0;

    for (const auto& c : kept)
    {
        const auto distance = c->getRoot() != nullptr ? std::abs (c->getRoot()->pitchClass - bassClass) : 12;

        if (best == nullptr || distance < bestDistance)
        {
            best = c;
            bestDistance = distance;
        }
    }

    return best;
}

ChordPtr spellChordPlain (const VoicingPtr& voicing)
{
    return chooseFromNotes (chordPitchClassNotes (voicing, false));
}

ChordPtr spellChordInScale (const VoicingPtr& voicing, const std::shared_ptr<Scale>& scale)
{
    return chooseFromNotes (spellNotesInScale (voicing, scale, false));
}

} // namespace harvex
