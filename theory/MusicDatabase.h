#pragma once

#include "theory/Chord.h"
#include "theory/ChordType.h"
#include "theory/Scale.h"

#include <map>
#include <utility>
#include <vector>

namespace harvex
{

/** The two uuids of a scale: root note, then scale type, each ordered as 16 unsigned bytes. */
using ScaleUuidKey = std::pair<juce::Uuid, juce::Uuid>;

/**
    The theory vocabulary: the tables that the data layer's database build fills from the
    compiled-in catalogues (data/SharedMusicDatabase.h).

    One database is live per process: every instance in one host process shares it, and the
    lookups below and everyone else read it through get(). It is filled and emptied while the
    holder's lock is held and no instance reads it; in between the tables are read without locks
    from any thread, the audio thread included, with find (never operator[], which would insert).
*/
class MusicDatabase
{
public:
    MusicDatabase() = default;
    ~MusicDatabase() = default;

    /** The live database; an empty one while none is. */
    static const MusicDatabase& get() noexcept;

    /** Makes a database the live one, or none with nullptr. Only the owner of the process's
        database calls it, before it fills the tables (each build step reads the earlier ones
        through the lookups) and after it has stopped using them. */
    static void setLive (const MusicDatabase* database) noexcept;

    //==============================================================================
    /** Each note's name, flat and sharp spelling (36 keys). */
    std::map<juce::String, NotePtr> notesByName;
    /** Pitch classes 0..11. */
    std::map<int, NotePtr> notesByPitchClass;
    /** Position = scale-type id, in catalogue order. */
    std::vector<ScaleTypePtr> scaleTypes;
    /** Scale-type names; the first entry of a name wins. */
    std::map<juce::String, ScaleTypePtr> scaleTypesByName;
    /** Lower-case family name, then degree from 1. */
    std::map<juce::String, std::map<int, ScaleTypePtr>> modesByParentScale;
    /** Root-major order: the types of C in catalogue order, then those of C#/Db, ... */
    std::vector<ScalePtr> allScales;
    /** {root uuid, type uuid} of every scale. */
    std::map<ScaleUuidKey, ScalePtr> scalesById;
    /** Root name, a blank, type name for every scale; for a black-key root also the flat and sharp forms. */
    std::map<juce::String, ScalePtr> scalesByName;
    /** Position = chord-type id, in catalogue order. */
    std::vector<ChordTypePtr> chordTypes;
    /** Chord-type names; the first entry of a name wins. */
    std::map<juce::String, ChordTypePtr> chordTypesByName;
    /** Chord-type ids; the first entry of an id wins. */
    std::map<int, ChordTypePtr> chordTypesById;
    /** The chord of every chord type on a root (by object identity), in catalogue order. */
    std::map<NotePtr, std::vector<ConstChordPtr>> chordsByRootNote;

private:
    // No leak detector: get() keeps an empty database until the process ends.
    JUCE_DECLARE_NON_COPYABLE (MusicDatabase)
};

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
