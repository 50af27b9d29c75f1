#pragma once

#include "theory/Chord.h"
#include "theory/ChordType.h"
#include "theory/Scale.h"

#include <map>
#include <utility>
#include <vector>

namespace harvex
{

/**
    The process-wide store of the theory vocabulary that every instance in one host process
    shares. It has no data of its own: its constructor builds the tables below from the
    compiled-in catalogues and its destructor empties them.

    It is held through a juce::SharedResourcePointer, whose spin lock serialises the build and
    the teardown: the first holder of the process builds, the last one frees, and a second holder
    constructed meanwhile waits in the lock and then shares the finished build. Between the two
    the tables are read without locks from any thread, the audio thread included; lookups never
    insert.
*/
class MusicDatabase
{
public:
    MusicDatabase();
    ~MusicDatabase();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDatabase)
};

using MusicDatabaseHolder = juce::SharedResourcePointer<MusicDatabase>;

//==============================================================================
// The tables. Only the database build and teardown write them; everyone else reads them in
// place, with find (never operator[], which would insert).

/** The two uuids of a scale: root note, then scale type, each ordered as 16 unsigned bytes. */
using ScaleUuidKey = std::pair<juce::Uuid, juce::Uuid>;

/** Each note's name, flat and sharp spelling (36 keys). */
extern std::map<juce::String, NotePtr> notesByName;
/** Pitch classes 0..11. */
extern std::map<int, NotePtr> notesByPitchClass;
/** Position = scale-type id, in catalogue order. */
extern std::vector<ScaleTypePtr> scaleTypes;
/** Scale-type names; the first entry of a name wins. */
extern std::map<juce::String, ScaleTypePtr> scaleTypesByName;
/** Lower-case family name, then degree from 1. */
extern std::map<juce::String, std::map<int, ScaleTypePtr>> modesByParentScale;
/** Root-major order: the types of C in catalogue order, then those of C#/Db, ... */
extern std::vector<ScalePtr> allScales;
/** {root uuid, type uuid} of every scale. */
extern std::map<ScaleUuidKey, ScalePtr> scalesById;
/** Root name, a blank, type name for every scale; for a black-key root also the flat and sharp forms. */
extern std::map<juce::String, ScalePtr> scalesByName;
/** Position = chord-type id, in catalogue order. */
extern std::vector<ChordTypePtr> chordTypes;
/** Chord-type names; the first entry of a name wins. */
extern std::map<juce::String, ChordTypePtr> chordTypesByName;
/** Chord-type ids; the first entry of an id wins. */
extern std::map<int, ChordTypePtr> chordTypesById;
/** The chord of every chord type on a root (by object identity), in catalogue order. */
extern std::map<NotePtr, std::vector<ConstChordPtr>> chordsByRootNote;

//==============================================================================
/** The Note of a pitch class 0..11; empty for any other value. */
NotePtr noteSlotForPitchClass (int pitchClass);

/** The scale of a root note uuid and a scale-type uuid; empty when no scale has them. */
ScalePtr getScaleByUuids (const juce::Uuid& rootNoteUuid, const juce::Uuid& scaleTypeUuid);

/** The scale of a root pitch class 0..11 and a scale-type id; empty when there is none. */
ScalePtr getScaleByRootAndType (int rootPitchClass, int scaleTypeId);

/** The scale type at a catalogue position; empty outside the catalogue. */
ScaleTypePtr getScaleTypeById (int id);

/** The scale type of that exact name; empty when there is none. */
ScaleTypePtr getScaleTypeByName (const juce::String& name);

/** The chord type of that exact name; empty when there is none. */
ChordTypePtr getChordTypeByName (const juce::String& name);

/** The chord type of a catalogue id; empty when there is none. */
ChordTypePtr getChordTypeById (int id);

/** The catalogue chords on a root note; empty for a note the table does not hold. */
const std::vector<ConstChordPtr>& getChordsOnRootNote (const NotePtr& root);

} // namespace harvex
