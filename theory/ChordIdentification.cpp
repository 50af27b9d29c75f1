/*
 * Names chords from note lists, voicings and MIDI input. A note list is reduced to pitch-class
 * counts, its notes are tried in turn as the root against a dictionary of interval shapes, and one
 * candidate is chosen by its distance from the bass. Voicings join this path once they are turned
 * into note lists. Played items go through the chord analysis instead, and a MIDI sequence is
 * first cut into groups of held keys at the pauses between events.
 */
#include "theory/ChordIdentification.h"

#include "theory/ChordAnalysis.h"
#include "theory/ChordShapeDictionary.h"
#include "theory/MusicDatabase.h"
#include "theory/Scale.h"
#include "theory/TheoryTables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace harvex
{

namespace
{
    // The C++ remainder keeps the sign of the dividend, so -1 % 12 is -1; the added 12 brings it
    // to 11.
    int mod12 (int x)
    {
        return ((x % 12) + 12) % 12;
    }

    // Rounds down for negative values too: -1 gives (-1 - 11) / 12 = -1, where plain division
    // would give 0.
    int floorDiv12 (int x)
    {
        return (x - mod12 (x)) / 12;
    }

    void appendNote (std::vector<NotePtr>& list, const NotePtr& note, bool withRepeats)
    {
        if (note == nullptr)
            return;

        // Notes compare by pointer here, so a repeat is the same Note object, not merely an equal
        // pitch class.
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
    // Pitch 61 gives octave 5 and letter 2; pitch -1 gives octave -1 and letter 7. Letters run
    // from 1 to 7, so a caller subtracts 1 to use one as an index.
    return {(pitch - pitchClass) / 12, letters[pitchClass]};
}

std::vector<NotePtr> chordPitchClassNotes (const VoicingPtr& voicing, bool withRepeats)
{
    std::vector<NotePtr> result;

    if (voicing == nullptr)
        return result;

    // With transposition 14 and relative pitch 60 the sum is 2 + 60 = 62 and the offset 2; an
    // interval of 7 then gives pitch class 9.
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

    // Held over the whole loop so that a change made under this lock cannot come between the
    // numeral test and the note lookup.
    const juce::ScopedLock sl (scale->getLock());

    for (const auto x : voicing->intervals)
    {
        // Intervals are read as scale degrees, not semitones: 3 and 4 both have letter 3, so both
        // ask for the scale's third numeral. The voicing's transposition and relative pitch play
        // no part.
        const auto numeral = romanNumerals()[pitchToOctaveAndLetter (x).second - 1];

        if (scale->hasNumeral (numeral))
            appendNote (result, scale->getNoteForNumeral (numeral), withRepeats);
    }

    return result;
}

std::vector<ChordPtr> identifyChordType (const std::vector<NotePtr>& notes)
{
    std::vector<ChordPtr> found;

    // How often each pitch class occurs: the sorted intervals above a root are then read off in
    // order, with no list to sort and no key text on the heap.
    int counts[12] = {};
    size_t numNotes = 0;

    for (const auto& n : notes)
    {
        if (n != nullptr && n->pitchClass >= 0 && n->pitchClass < 12)
        {
            ++counts[n->pitchClass];
            ++numNotes;
        }
    }

    if (numNotes == 0)
        return found;

    // At most three characters per interval ("11-"); only a list of more than 42 notes needs the heap.
    char buffer[128];
    std::string longKey;

    // Each rotation proposes its first note as the root: the last note first, the first note last.
    for (auto it = notes.rbegin(); it != notes.rend(); ++it)
    {
        const auto& root = *it;

        // These notes were left out of the counts as well, so they neither become a root nor
        // change a key.
        if (root == nullptr || root->pitchClass < 0 || root->pitchClass >= 12)
            continue;

        char* key = buffer;
        auto capacity = sizeof (buffer);

        if (numNotes * 3 > capacity)
        {
            longKey.resize (numNotes * 3);
            key = longKey.data();
            capacity = longKey.size();
        }

        const auto id =
            ChordShapeDictionary::lookupId (key, ChordShapeDictionary::writeKey (counts, root->pitchClass, key, capacity));

        if (const auto type = getChordTypeById (id))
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

    // Three notes prefer types with a three-entry formula. When no candidate has one, the full
    // list is used again, so this step never leaves the choice empty.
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
        // This is the plain difference of pitch classes, not the shorter way round the octave:
        // root 11 over bass 0 is 11 away. The 12 for a chord without a root puts it behind any
        // root when both classes lie in 0..11.
        const auto distance = c->getRoot() != nullptr ? std::abs (c->getRoot()->pitchClass - bassClass) : 12;

        // On a tie the earlier candidate stays. In a list from identifyChordType that is the root
        // standing later among the notes.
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

ChordPtr nameChordFromNotes (const std::vector<NotePtr>& notes, const NotePtr& bass, int referencePitch,
                             const std::vector<int>& pitches)
{
    auto chord = chooseIdentifiedChord (identifyChordType (notes), notes.size(), bass);

    if (chord == nullptr)
        return {};

    // A reference pitch of 59 gives octave 4 - 2 = 2 and base 48, so pitches 59 and 62 become
    // intervals 11 and 14. A pitch below the base gives a negative interval.
    const auto octave = floorDiv12 (referencePitch) - 2;
    const auto base = 12 * (octave + 2);

    std::vector<int> intervals;
    std::vector<NotePtr> voicingNotes;
    intervals.reserve (pitches.size());
    voicingNotes.reserve (pitches.size());

    for (const auto p : pitches)
    {
        intervals.push_back (p - base);

        if (auto note = noteSlotForPitchClass (mod12 (p)))
            voicingNotes.push_back (std::move (note));
    }

    // The base goes in as the relative pitch with transposition 0, so relative pitch plus interval
    // gives back each played pitch.
    chord->setOctaveAndVoicing (
        octave, std::make_shared<const Voicing> (std::move (intervals), voicingKinds::named(), base, 0));
    chord->setVoicingNotes (std::move (voicingNotes));
    return chord;
}

//==============================================================================
std::vector<NotePtr> notesOfItem (const PlayableItem& item)
{
    std::vector<NotePtr> result;

    for (const auto& [pitch, list] : item.getNotes())
        for (const auto& n : list)
            if (auto note = noteOfMidiNote (n))
                result.push_back (std::move (note));

    return result;
}

NotePtr noteOfMidiNote (const MidiNote& note)
{
    return noteSlotForPitchClass (note.getPitchClass());
}

ChordPtr identifyChordFromNotes (const PlayableItem& item)
{
    if (item.getNoteCount (false) < 2)
        return {};

    const auto pitches = item.getPitches (true);
    auto chord = analyseChordFromPitches (pitches);

    if (chord != nullptr)
        chord->setNotesWithVelocities (pitches, item.getVelocities());

    return chord;
}

RecordedItemPtr recordedItemFromPlayableItem (const PlayableItem& item)
{
    const auto keys = item.getNoteCount (false);

    if (keys == 0)
        return {};

    // One key keeps the item itself, since identifyChordFromNotes gives nothing below a count of
    // two.
    if (keys == 1)
        return std::make_shared<RecordedItem> (item);

    if (auto chord = identifyChordFromNotes (item))
        return std::make_shared<RecordedItem> (std::move (chord));

    return {};
}

std::vector<RecordedItemPtr> recordedItemsFromMidiEvents (const juce::MidiMessageSequence& events)
{
    // Events further apart than this close the chord that is held.
    constexpr double chordGap = 80.0;

    std::vector<RecordedItemPtr> items;
    PlayableItem held;
    int last = -1;

    const auto closeHeld = [&]
    {
        if (auto item = recordedItemFromPlayableItem (held))
            items.push_back (std::move (item));
    };

    for (const auto* event : events)
    {
        if (event == nullptr)
            continue;

        const auto& message = event->message;
        const auto t = message.getTimeStamp();

        // The gap is tested before the event is applied, so the group is recorded as it stood
        // during the pause. With note-ons at 0, 10 and 20 and the first note-off at 500, the gap
        // is 480 and the item still has all three keys.
        if (held.getNoteCount (true) > 0 && t - (double) last > chordGap)
            closeHeld();

        // A note-on with velocity 0 is a release in MIDI: isNoteOn is false for it and isNoteOff
        // (true) accepts it. Other velocities are scaled from 1..127 to at most 1.
        if (message.isNoteOn())
            held.addNote (message.getNoteNumber(), (float) message.getVelocity() * (1.0f / 127.0f), 0.0, 500.0);
        else if (message.isNoteOff (true))
            held.removeNote (message.getNoteNumber());

        // A NaN time leaves the previous one standing. The limit comes before the cast because
        // converting a double outside the range of int is undefined.
        if (! std::isnan (t))
            last = (int) juce::jlimit ((double) std::numeric_limits<int>::min(),
                                       (double) std::numeric_limits<int>::max(), t);
    }

    // The loop closes a group only when a later event arrives, so keys still held after the last
    // event are recorded here.
    if (held.getNoteCount (true) > 0)
        closeHeld();

    return items;
}

} // namespace harvex
