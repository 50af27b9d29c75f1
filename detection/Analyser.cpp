/*
 * Follows the held MIDI notes, names the chord they form and, while recording from MIDI, adds it
 * to the record. processMidi posts the notes to a mailbox, whose callback stores them and restarts
 * a short timer. When the timer fires, the notes are analysed, the chord label is set and either a
 * chord or a group of notes is recorded. The held and candidate notes are shared under one lock,
 * while steps on the record run under the record's own.
 */
#include "detection/Analyser.h"

#include "core/state/SharedTexts.h"
#include "theory/ChordAnalysis.h"
#include "theory/Scale.h"

#include <algorithm>

namespace harvex
{

namespace
{
    bool contains (const std::vector<NotePtr>& notes, const NotePtr& note)
    {
        return std::find (notes.begin(), notes.end(), note) != notes.end();
    }

    // The remainder of a negative number is negative in C++, so 12 is added and the result reduced
    // again: -1 gives 11, and 60 gives 0.
    NotePtr noteOfPitch (int pitch)
    {
        return getNoteForPitchClass (((pitch % 12) + 12) % 12);
    }
} // namespace

Analyser::Analyser (HarvexAnalyserManager& m, AnalyserState& s)
    : manager (m)
    , analyserState (s)
    , playedNotesMailbox (
          [this] (const PlayedNotes* notes)
          {
              // The notes are still followed while a chord is edited; only the
              // editor's own notes are shown then.
              if (notes != nullptr && ! manager.isEditingChord())
                  updateFromNotes (notes->toPlayableItem(), false);
          })
{
}

Analyser::~Analyser()
{
    // Stopped while the members still exist, so that the callback cannot run on a partly destroyed
    // object.
    stopTimer();
}

//==============================================================================
void Analyser::processMidi (const juce::MidiBuffer& buffer) noexcept
{
    // Nothing is named here; the callback given to the mailbox does that work once the notes are
    // delivered.
    if (playedNotes.follow (buffer))
        playedNotesMailbox.post (&playedNotes);
}

bool Analyser::takePlayedNotes()
{
    return playedNotesMailbox.deliverPending();
}

void Analyser::updateFromNotes (const PlayableItem& notes, bool force)
{
    {
        const juce::ScopedLock sl (lock);
        heldNotes = notes;

        // When the last key is released the former candidates stay, so their names remain in the
        // label until the timer replaces them. With force an empty list is taken over too.
        if (heldNotes.getNoteCount (false) > 0 || force)
            candidateNotes = PlayableItem::getNotes (heldNotes);

        midiNotesLabel.setText (getNotesText (candidateNotes));
    }

    // Each change restarts the countdown, so notes struck one shortly after another are named
    // together instead of as a row of partial chords.
    startTimer (namingDelayMs);
}

void Analyser::timerCallback()
{
    PlayableItem held;
    std::vector<NotePtr> candidates;

    {
        // Copied under the lock and used without it, so the analysis does not block
        // updateFromNotes.
        const juce::ScopedLock sl (lock);
        held = heldNotes;
        candidates = candidateNotes;
    }

    // A timer repeats by itself; stopping it makes this one run per change of notes.
    stopTimer();

    if (held.getNoteCount (false) == 0)
    {
        updateMidiLabels();
        // A full release ends the group, so the next unnamed notes become an item of their own.
        mergeNotes = false;
        return;
    }

    const auto pitches = held.getPitches (false);
    ChordPtr chord;

    // front() needs a non-empty list. With fewer than two pitches the chord stays null and the
    // notes are treated as unnamed.
    if (pitches.size() >= 2 && ! candidates.empty())
        chord = analyseChord (candidates, candidates.front(), pitches);

    const auto withBass = manager.isBassNotationShown();

    if (chord != nullptr && chord->getRoot() != nullptr &&
        (chord->getVoicing() == nullptr || chord->getVoicing()->kind != voicingKinds::named()))
    {
        // The chord as it was played: its layout is the held pitches themselves.
        const auto allPitches = held.getPitches (true);
        // The offsets count from this pitch: octave 3 gives 12 * 3 + 24 = 60, so held pitches 60,
        // 64 and 67 become 0, 4 and 7. A pitch below the base gives a negative offset.
        const auto base = 12 * chord->getOctave() + 24;
        std::vector<int> offsets;
        std::vector<NotePtr> playedNoteList;

        for (auto pitch : allPitches)
        {
            offsets.push_back (pitch - base);
            playedNoteList.push_back (noteOfPitch (pitch));
        }

        chord->setVoicing (std::make_shared<const Voicing> (std::move (offsets), voicingKinds::detection(),
                                                            chord->getRoot()->pitchClass, 0));
        // The offsets already place each note where it was held, so no inversion is set on top of
        // them.
        chord->setInversion (0);
        chord->setVoicingNotes (std::move (playedNoteList));
    }

    const bool named = chord != nullptr && chord->getType() != nullptr && ! chord->getType()->isUnidentified;

    if (named)
    {
        const auto scale = manager.getSelectedScale();
        midiChordLabel.setText (scale != nullptr ? chord->getNameInScale (scale, withBass) : chord->getName (withBass));
    }
    else
    {
        midiChordLabel.clearText();
    }

    // The labels follow the keys at all times; only what comes after this needs a running
    // recording with MIDI as its source.
    if (! analyserState.isRecording.get() || ! isMidiSource())
        return;

    // Notes that no chord names are kept as a group of notes rather than lost.
    const bool namedVoicing =
        chord != nullptr && chord->getVoicing() != nullptr && chord->getVoicing()->kind == voicingKinds::named();

    // A named chord is also kept as notes when its voicing is of the named kind but it counts
    // fewer than two notes. A null chord makes named false, so the second test never dereferences
    // it.
    if (! named || (chord->getNoteCount (false) < 2 && namedVoicing))
        recordNotes (held, candidates);
    else
        recordChord (chord, held);
}

void Analyser::recordNotes (const PlayableItem& held, const std::vector<NotePtr>& candidates)
{
    // Held over all the calls below, so that the item read as the last is still the last when it
    // is replaced. The lock is re-entrant, so those calls can take it again.
    const juce::ScopedLock sl (analyse.getLock());

    if (analyse.hasNoItems())
    {
        analyse.addItem (std::make_shared<RecordedItem> (held), true);
        mergeNotes = true;
        return;
    }

    const auto last = analyse.getLastItem();
    const auto snapshot = last->getNoteList();
    const bool overlaps = std::any_of (candidates.begin(), candidates.end(),
                                       [&snapshot] (const NotePtr& n) { return contains (snapshot, n); });

    // Notes join the last item only if something was recorded here since the last full release or
    // start, that item is a group of notes, and the two share a note.
    if (mergeNotes && last->isNotes() && overlaps)
    {
        // Items are shared read-only, so the merged group replaces the last one.
        PlayableItem merged (*last);
        std::vector<NotePtr> added;

        for (const auto& note : held.getMidiNotes())
        {
            const auto pitchClass = noteOfPitch (note.pitch);

            // Checking the added notes as well keeps a pitch class held in two octaves from going
            // in twice.
            if (pitchClass == nullptr || contains (snapshot, pitchClass) || contains (added, pitchClass))
                continue;

            // New notes are stored between 60 and 71 whatever their octave: a held 43 has pitch
            // class 7 and goes in as 67.
            merged.addNote (pitchClass->pitchClass + 60, note.velocity, 0.0, 500.0);
            added.push_back (pitchClass);
        }

        if (added.empty())
        {
            // Nothing new was held, so the items stay; the rebuild still ranks again and tells the
            // listeners.
            analyse.rebuild (false);
        }
        else
        {
            auto items = analyse.getItems();
            items.back() = std::make_shared<RecordedItem> (merged);
            // One entry was exchanged for another, so the length is unchanged and no trimming is
            // asked for.
            analyse.setItems (std::move (items), true, false);
        }
    }
    else
    {
        analyse.addItem (std::make_shared<RecordedItem> (held), true);
    }

    mergeNotes = true;
}

void Analyser::recordChord (const ChordPtr& chord, const PlayableItem& held)
{
    // Asked before the record's lock is taken, so this call into the manager does not run under
    // it.
    const auto withBass = manager.isBassNotationShown();
    const juce::ScopedLock sl (analyse.getLock());

    if (! analyse.hasNoItems())
    {
        const auto last = analyse.getLastItem();
        const auto& previous = last->getChord();

        // A chord equal to the last item in name, intervals and octave is not added again. The
        // same chord in another octave, or after a different item, is.
        if (last->isChord() && previous != nullptr && previous->getName (withBass) == chord->getName (withBass) &&
            previous->getIntervals() == chord->getIntervals() && previous->getOctave() == chord->getOctave())
            return;
    }

    // Set before addItem, which rebuilds and notifies listeners with the new item at once.
    chord->setVelocities (held.getVelocities());
    analyse.addItem (std::make_shared<RecordedItem> (chord), true);
}

juce::String Analyser::getNotesText (const std::vector<NotePtr>& notes)
{
    if (notes.empty())
        return texts::labelNothing();

    const auto scale = manager.getSelectedScale();
    juce::StringArray names;

    for (const auto& note : notes)
    {
        if (note == nullptr)
            continue;

        // A note that is not black keeps its plain name whatever the scale. A black one takes the
        // scale's spelling, or the sharp one when no scale is selected or the scale gives an empty
        // name.
        if (! note->isBlack)
        {
            names.add (note->name);
            continue;
        }

        const auto spelled = scale != nullptr ? scale->getSpelledNoteName (note->pitchClass) : juce::String();
        names.add (spelled.isNotEmpty() ? spelled : note->getSharpSpelledName());
    }

    return names.joinIntoString (", ");
}

//==============================================================================
void Analyser::startDetection()
{
    if (analyserState.isRecording.get())
        return;

    manager.beginDetection();
    // Keeps the first notes of a new recording from joining the last item of an earlier one.
    mergeNotes = false;
}

void Analyser::stopDetection()
{
    if (analyserState.isRecording.get())
        manager.endDetection();
}

bool Analyser::isMidiSource() const
{
    return analyserState.analyserSource.get() == texts::sourceMidi();
}

void Analyser::updateMidiLabels()
{
    // Editing is tested first, so its text wins even when the manager is mapped.
    const auto& text = manager.isEditingChord() ? texts::labelEdit()
                       : manager.isMapped()     ? texts::labelMidi()
                                                : texts::labelNothing();
    midiNotesLabel.setText (text);
    midiChordLabel.setText (text);
}

void Analyser::updateAudioLabels()
{
    setAudioLabels (analyserState.audioAnalyseRunning.get() ? texts::labelNothing() : texts::labelOff());
}

void Analyser::setAudioLabels (const juce::String& text)
{
    audioNotesLabel.setText (text);
    audioChordLabel.setText (text);
}

// Takes a finished chord, so nothing is analysed or recorded here; only the two audio labels
// change.
void Analyser::showAudioChord (const Chord& chord)
{
    const auto withBass = manager.isBassNotationShown();
    const auto scale = manager.getSelectedScale();
    audioNotesLabel.setText (getNotesText (chord.getChordNotes()));
    audioChordLabel.setText (scale != nullptr ? chord.getNameInScale (scale, withBass) : chord.getName (withBass));
}

} // namespace harvex
