/*
 * Maps held keys to notes of the selected scale or of the last played chord. State changes arrive
 * at propertyChanged, which rebuilds the chord tables where needed, marks the affected keys and
 * publishes the working tables through the exchange. The reader copies them into audioTables with
 * takeLatestTables and maps with that copy, so it sees no change until it takes again. When a
 * chord is locked already, a rebuild first gives held zone keys the note they play now. That step
 * reads the key layer, so a rebuild has to come before the layer is redrawn.
 */
#include "engine/mapping/ScaleLockModel.h"

#include "core/state/HarvexKeyState.h"
#include "engine/transformer/TransformerHost.h"
#include "theory/ChordAnalysis.h"
#include "theory/Note.h"
#include "theory/PlayableItem.h"

#include <algorithm>
#include <cmath>

namespace harvex
{

namespace
{
    // The fallback in rebuildLockTables picks among these same names, so a type added there
    // belongs here too, or its first lookup happens during a rebuild.
    const char* const thirteenthTypes[] = {"maj13", "min13", "dim13"};

    // Mode 3 repeats the chord upwards by octaves over the fourteen white keys of the zone.
    int octaveCycle (int chordPitchCount) noexcept
    {
        // Halves round to even, as 14 / 4 = 3.5 gives 4 and 14 / 28 = 0.5 gives 0.
        const auto cycle = (int) std::nearbyint (14.0 / (double) chordPitchCount);
        // Chords of 28 or more pitches round down to 0, which would make the modulo in mapNote
        // divide by zero.
        return std::max (1, cycle);
    }

    // Single-letter names pass unchanged; longer ones, which carry an accidental, take their sharp
    // spelling.
    juce::String lockNoteName (const Note& note)
    {
        return note.name.length() < 2 ? note.name : note.getSharpSpelledName();
    }
} // namespace

ScaleLockModel::ScaleLockModel (TransformerHost& hostToUse, ScaleSource selectedScale)
    : host (hostToUse), selectedScaleSource (std::move (selectedScale))
{
    // The database caches every catalogue chord; looking the three thirteenth types up once here
    // makes sure a rebuild only ever reads the cache.
    for (const auto& note : allNotes())
        for (const auto* type : thirteenthTypes)
            getCachedChordByName (note->name, type);

    // The destructor removes exactly these five listeners, so the two lists have to change
    // together.
    auto& state = host.getState();
    state.addPropertyListener (this, state.triggerState.scaleLock);
    state.addPropertyListener (this, state.triggerState.scaleLockMode);
    state.addPropertyListener (this, state.triggerState.scaleLockChordMuted);
    state.addPropertyListener (this, state.triggerState.lastPlayableItem);
    state.addPropertyListener (this, state.displayState.selectedScale);

    // Publishing here gives the first takeLatestTables the state's settings rather than the
    // defaults. No chord is built and no key is marked until a property changes or a source is
    // set.
    readSettings();
    publish();
}

ScaleLockModel::~ScaleLockModel()
{
    auto& state = host.getState();
    state.removePropertyListener (this, state.triggerState.scaleLock);
    state.removePropertyListener (this, state.triggerState.scaleLockMode);
    state.removePropertyListener (this, state.triggerState.scaleLockChordMuted);
    state.removePropertyListener (this, state.triggerState.lastPlayableItem);
    state.removePropertyListener (this, state.displayState.selectedScale);
}

void ScaleLockModel::setZoneBaseSource (ZoneBaseSource source)
{
    // The settings are read again before the layer update because tables.mode is passed to it as
    // an argument.
    zoneBaseSource = std::move (source);
    readSettings();
    updateKeyLayer (selectedScaleSource != nullptr ? selectedScaleSource() : nullptr, tables.mode);
}

//==============================================================================
void ScaleLockModel::takeLatestTables() noexcept
{
    exchange.takeLatest (audioTables);
}

// Modes 1, 2 and 5 need a scale and ignore the zone; modes 3 and 4 need the zone and ignore the
// scale argument.
int ScaleLockModel::mapNote (int note, const Scale* scale, int mode) const noexcept
{
    if (scale != nullptr)
    {
        if (mode == 2)
            return scale->getNoteForWhiteKey (note);

        if (mode == 1)
            return scale->getNearestScaleNote (note);

        // The sign test comes first because a negative note would give a negative shift count.
        // Notes in the scale pass unchanged and the rest are muted.
        if (mode == 5)
            return note >= 0 && (scale->getPitchClassMask() & (1 << (note % 12))) != 0 ? note : -1;
    }

    // Modes 1, 2 and 5 also end here when no scale is selected, so the keys then play as they are.
    if (mode != 3 && mode != 4)
        return note;

    const auto& t = audioTables;
    const auto offset = note - t.zoneBase;

    // Keys outside the zone are not locked.
    if (! juce::isPositiveAndBelow (offset, zoneSize))
        return note;

    const auto degree = getWhiteKeyDegree (note);
    // The degree repeats in each octave, so the zone's second octave is told apart by the offset
    // and raised by 12 afterwards.
    const auto upper = offset >= 12 ? 12 : 0;

    if (mode == 3)
    {
        const auto n = t.chordPitchCount;

        // With no chord stored the zone is silent, and this test also keeps n = 0 away from the
        // divisions below.
        if (n == 0 || degree < 0)
            return -1;

        // For the chord 60, 64, 67 the cycle is 5. Degree 5 gives step 4, thus index 1 and one
        // octave up: 64 + 12 = 76, or 88 in the zone's second octave.
        const auto step = degree - 1;
        return t.chordPitches[(size_t) (step % n)] + 12 * ((step / n) % octaveCycle (n)) + upper;
    }

    // Entries of lockPitches can be -1 only while hasChord is false, so this test keeps -1 + 12
    // from coming out as a real note.
    if (! t.hasChord || degree < 0)
        return -1;

    return t.lockPitches[(size_t) (degree - 1)] + upper;
}

void ScaleLockModel::lockItem (const EngineItem& input, EngineItem& result) noexcept
{
    const auto lockAndMap = [&]
    {
        // Taken once ahead of the loop, so that the notes of one item are all mapped with the same
        // tables.
        takeLatestTables();

        // The input is in pitch order already; a muted key (-1) is refused by addNote.
        for (int i = 0; i < input.getNoteCount (true); ++i)
        {
            const auto& note = input[i];
            result.addNote (mapNoteWithCurrentScale (note.pitch), note.velocity, 0.0, 500.0);
        }
    };

    if (lockedKeyHolder == nullptr)
    {
        lockAndMap();
        return;
    }

    // JUCE's CriticalSection is re-entrant, so the audio pass can enter here while it already
    // holds the lock.
    const juce::ScopedLock sl (lockedKeyHolder->getLock());
    lockAndMap();
}

int ScaleLockModel::mapNoteWithCurrentScale (int note) const noexcept
{
    return mapNote (note, audioTables.scale, audioTables.mode);
}

void ScaleLockModel::applyChordMute (const EngineItem& item, EngineItem& result) const noexcept
{
    // Chord mute has no effect in the scale modes 1, 2 and 5; the item is then copied unchanged.
    const auto& t = audioTables;

    if (t.lockOn && t.chordMuted && (t.mode == 3 || t.mode == 4))
        result.clear();
    else
        result = item;
}

//==============================================================================
void ScaleLockModel::readSettings()
{
    const auto& trigger = host.getState().triggerState;
    tables.lockOn = trigger.scaleLock.get();
    tables.mode = trigger.scaleLockMode.get();
    tables.chordMuted = trigger.scaleLockChordMuted.get();

    // Only the raw pointer outlives this call. The tables are copied to the audio thread, where
    // dropping a last shared reference could free memory.
    const auto scale = selectedScaleSource != nullptr ? selectedScaleSource() : nullptr;
    tables.scale = scale.get();
    tables.zoneBase = zoneBaseSource != nullptr ? zoneBaseSource() : defaultZoneBase;
}

void ScaleLockModel::publish() noexcept
{
    exchange.publish (tables);
}

// Fills two independent tables from the last played item: its sorted pitches for mode 3 and a
// seven-note stack of thirds on its chord's root for mode 4. After the mode check, each exit goes
// through finish, so fresh settings are published even when no chord is found.
void ScaleLockModel::rebuildLockTables (const PlayableItem* lastPlayedItem)
{
    readSettings();

    if (tables.mode != 3 && tables.mode != 4)
    {
        // A zero count also tells the next rebuild that no chord was locked, so it will not hold
        // keys for it.
        tables.chordPitchCount = 0;
        publish();
        return;
    }

    // A chord is locked already: the keys held in the zone play its notes now.
    const bool holdKeys = tables.chordPitchCount > 0 && lockedKeyHolder != nullptr;
    // Decided before the tables change, because chordPitchCount still describes the chord that is
    // sounding.
    if (holdKeys)
        prepareSingleNoteParameters();

    const auto finish = [this, holdKeys]
    {
        if (holdKeys)
            publishHoldingKeys();
        else
            publish();
    };

    // Without an item the previous chord stays in the tables and only the settings are new.
    if (lastPlayedItem == nullptr)
    {
        finish();
        return;
    }

    std::vector<int> pitches;

    for (auto pitch : lastPlayedItem->getPitches (true))
        pitches.push_back (juce::jlimit (0, 127, pitch));

    // Mode 3 counts up from the first entry, so the lowest pitch must lie on the zone's first
    // white key. Duplicates stay and take a key each.
    std::sort (pitches.begin(), pitches.end());

    if (pitches.empty())
    {
        finish();
        return;
    }

    ConstChordPtr chord;
    const auto chordName = lastPlayedItem->getProperty ("chordName");

    if (chordName.isNotEmpty())
    {
        // The type is the text after the first space, as "maj7" in "C maj7". A "?" there names no
        // catalogue chord, so the chord is made from the pitches.
        const auto type = chordName.fromFirstOccurrenceOf (" ", false, false);
        chord = type != "?" ? ConstChordPtr (getSharedChordByName (chordName))
                            : ConstChordPtr (makeChordFromPitches (pitches));
    }

    if (chord == nullptr)
        chord = analyseChordFromPitches (pitches);

    // An unrecognised chord leaves the earlier one in place: mode 4 keeps its old stack while mode
    // 3 takes the new pitches.
    if (chord != nullptr && chord->getRoot() != nullptr && chord->getType() != nullptr)
        currentChord = chord;

    if (currentChord != nullptr)
    {
        const auto& root = currentChord->getRoot();
        const auto scale = selectedScaleSource != nullptr ? selectedScaleSource() : nullptr;
        std::vector<int> stackedPitches;
        juce::StringArray names;

        // Thirds are stacked inside the scale only when it has seven notes and contains the chord;
        // otherwise the list stays empty and the thirteenth chord below is used.
        if (scale != nullptr && scale->containsChord (currentChord) && scale->getNotes().size() == 7)
        {
            const auto stacked = scale->stackThirdsOnDegree (root, 7, 3);
            stackedPitches = stacked.pitches;

            for (const auto& note : stacked.notes)
                names.add (note != nullptr ? lockNoteName (*note) : juce::String());
        }

        if (stackedPitches.size() != 7)
        {
            stackedPitches.clear();
            names.clear();

            const auto& type = *currentChord->getType();
            // Entry 2 is the chord's third tone: minor with 6 semitones there selects dim13, minor
            // with 7 selects min13.
            const auto diminishedFifth = type.semitones.size() > 2 && type.semitones[2] == 6;
            const auto* name = type.isMinor ? (diminishedFifth ? "dim13" : "min13") : "maj13";

            if (const auto thirteenth = getCachedChordByName (root->name, name))
            {
                // Pitches are built up from 60, so a root of pitch class 2 puts semitone 0 at 62
                // and semitone 7 at 69.
                for (auto semitone : thirteenth->getType()->semitones)
                    stackedPitches.push_back (semitone + root->pitchClass + 60);

                for (const auto& note : thirteenth->getChordNotes())
                    names.add (note != nullptr ? lockNoteName (*note) : juce::String());
            }
        }

        // Fewer than seven pitches leave the flag false, and mode 4 then mutes the whole zone.
        tables.hasChord = stackedPitches.size() >= 7;

        for (size_t i = 0; i < tables.lockPitches.size(); ++i)
            tables.lockPitches[i] = i < stackedPitches.size() ? stackedPitches[i] : -1;

        lockNoteNames = names;
    }

    tables.chordPitchCount = (int) std::min (pitches.size(), tables.chordPitches.size());
    std::copy_n (pitches.begin(), tables.chordPitchCount, tables.chordPitches.begin());
    finish();
}

// Called before publishHoldingKeys takes the engine lock, so reading the state does not lengthen
// the time the audio pass waits.
void ScaleLockModel::prepareSingleNoteParameters()
{
    // A held zone key is a single note without a chord of its own: it never plays the
    // articulations kept for bound notes, and its note is locked already.
    auto p = lockedKeyHolder->readParametersFromState();
    p.scaleLock = false;
    p.isVoicingPreviewOn = p.isVoicingPreviewOn && ! p.voicingBoundNotesOnly;
    p.isArpOn = p.isArpOn && ! p.arpBoundNotesOnly;
    p.isStrumOn = p.isStrumOn && ! p.strumBoundNotesOnly;
    p.isExpressionOn = p.isExpressionOn && ! p.expressionBoundNotesOnly;
    p.isMapped = false;
    singleNoteParameters = p;
}

void ScaleLockModel::publishHoldingKeys()
{
    auto& keys = host.getKeyState();

    // The audio pass is held off, so its tables are still those it played the held keys with,
    // and it takes the new ones only after every held key has its note.
    const juce::ScopedLock sl (lockedKeyHolder->getLock());

    for (int key = 0; key < HarvexKeyState::numNotes; ++key)
    {
        // The input layer stays on after a release while other keys sound the key's own pitch, so
        // only a key still down (its trigger counted) holds a note.
        const bool heldInZone = keys.isKeyOn (key, HarvexKeyState::midiInputLayer) && keys.getTriggerCount (key) > 0 &&
                                keys.isKeyOn (key, HarvexKeyState::scaleLockLayer);
        // A key that already has a held item keeps it, so a second rebuild during one long press
        // does not replace the note its release must stop.
        if (! heldInZone || keys.isKeyOn (key, HarvexKeyState::mappedKeysLayer) || lockedKeyHolder->hasHeldItem (key))
            continue;

        heldNote.clear();
        // A muted key maps to -1, which addNote refuses, so an empty item is held for it.
        heldNote.addNote (mapNoteWithCurrentScale (key), 0.7f, 0.0, 500.0);
        lockedKeyHolder->setHeldItem (key, heldNote, singleNoteParameters, false);
    }

    publish();
}

void ScaleLockModel::updateKeyLayer (const ScalePtr& scale, int mode)
{
    readSettings();
    auto& keyState = host.getKeyState();

    if (tables.lockOn)
    {
        std::vector<int> keys;

        for (int key = 0; key < HarvexKeyState::numNotes; ++key)
        {
            bool on = false;

            // Modes 1 and 5 mark the keys outside the scale, mode 2 marks all keys, and modes 3
            // and 4 mark the 24 keys from the zone base.
            if ((mode == 1 || mode == 5) && scale != nullptr)
                on = ! scale->containsPitchClass (key % 12);
            else if (mode == 2 && scale != nullptr)
                on = true;
            else if (mode == 3 || mode == 4)
                on = juce::isPositiveAndBelow (key - tables.zoneBase, zoneSize);

            if (on)
                keys.push_back (key);
        }

        // Old marks are cleared first, since the new set may be smaller. The last argument is true
        // only when no setKeys call follows.
        keyState.setAllKeys (HarvexKeyState::scaleLockLayer, false, keys.empty());

        if (! keys.empty())
            keyState.setKeys (keys, HarvexKeyState::scaleLockLayer, true);

        layerShown = true;
    }
    else if (layerShown)
    {
        // Runs once after the lock goes off; layerShown then keeps later updates from clearing the
        // layer again.
        keyState.setAllKeys (HarvexKeyState::scaleLockLayer, false, true);
        layerShown = false;
    }

    // Publishes with the lock off as well, which is how a changed mute or scale reaches the audio
    // thread without a rebuild.
    publish();
}

void ScaleLockModel::rebuildFromState()
{
    const auto item = host.getState().triggerState.getLastPlayableItem();

    // With no item played yet nothing is rebuilt; propertyChanged still publishes the settings
    // through updateKeyLayer.
    if (item != nullptr)
        rebuildLockTables (item.get());
}

void ScaleLockModel::propertyChanged (const juce::Identifier& property)
{
    const auto& trigger = host.getState().triggerState;

    // The rebuild precedes the layer update because publishHoldingKeys finds held zone keys by the
    // marks of the old layer. Chord mute and the selected scale skip the rebuild and keep the
    // chord tables.
    if (property == trigger.scaleLock.getPropertyID() || property == trigger.scaleLockMode.getPropertyID()
        || property == trigger.lastPlayableItem.getPropertyID())
        rebuildFromState();

    readSettings();
    updateKeyLayer (selectedScaleSource != nullptr ? selectedScaleSource() : nullptr, tables.mode);
}

void ScaleLockModel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The mapped keys moved: the lock zone starts above them.
    readSettings();
    // A moved zone needs no rebuild, since the chord tables are indexed by degree and not by key.
    updateKeyLayer (selectedScaleSource != nullptr ? selectedScaleSource() : nullptr, tables.mode);
}

} // namespace harvex
