#include "theory/MusicDatabase.h"

#include "data/ChordDatabaseLoader.h"
#include "data/ScaleDatabaseLoader.h"
#include "theory/ChordCache.h"
#include "theory/ChordShapeDictionary.h"

namespace harvex
{

std::map<juce::String, NotePtr> notesByName;
std::map<int, NotePtr> notesByPitchClass;
std::vector<ScaleTypePtr> scaleTypes;
std::map<juce::String, ScaleTypePtr> scaleTypesByName;
std::map<juce::String, std::map<int, ScaleTypePtr>> modesByParentScale;
std::vector<ScalePtr> allScales;
std::map<ScaleUuidKey, ScalePtr> scalesById;
std::map<juce::String, ScalePtr> scalesByName;
std::vector<ChordTypePtr> chordTypes;
std::map<juce::String, ChordTypePtr> chordTypesByName;
std::map<int, ChordTypePtr> chordTypesById;
std::map<NotePtr, std::vector<ConstChordPtr>> chordsByRootNote;

//==============================================================================
MusicDatabase::MusicDatabase()
{
    // Each step reads the tables of the steps before it: the chords of every root need the note
    // index and the chord types, the scales need the note index and the scale types.
    clearChordCache();
    buildNoteNameIndex();
    loadChordTypesFromJson();
    loadScaleTypesFromJson();
    buildChordsByNote();
    buildChordShapeDictionary();
    buildScales();
}

MusicDatabase::~MusicDatabase()
{
    chordTypes.clear();
    scaleTypes.clear();
    allScales.clear();
    chordsByRootNote.clear();
    notesByName.clear();
    notesByPitchClass.clear();
    scalesById.clear();
    scalesByName.clear();
    scaleTypesByName.clear();
    chordTypesByName.clear();
    chordTypesById.clear();
    modesByParentScale.clear();
    ChordShapeDictionary::clear();
    clearChordCache();
}

//==============================================================================
NotePtr noteSlotForPitchClass (int pitchClass)
{
    const auto it = notesByPitchClass.find (pitchClass);
    return it != notesByPitchClass.end() ? it->second : NotePtr();
}

ScalePtr getScaleByUuids (const juce::Uuid& rootNoteUuid, const juce::Uuid& scaleTypeUuid)
{
    const auto it = scalesById.find ({rootNoteUuid, scaleTypeUuid});
    return it != scalesById.end() ? it->second : ScalePtr();
}

ScalePtr getScaleByRootAndType (int rootPitchClass, int scaleTypeId)
{
    const auto root = noteSlotForPitchClass (rootPitchClass);
    const auto type = getScaleTypeById (scaleTypeId);

    if (root == nullptr || type == nullptr)
        return {};

    return getScaleByUuids (root->uuid, type->uuid);
}

ScaleTypePtr getScaleTypeById (int id)
{
    return id >= 0 && (size_t) id < scaleTypes.size() ? scaleTypes[(size_t) id] : ScaleTypePtr();
}

ScaleTypePtr getScaleTypeByName (const juce::String& name)
{
    const auto it = scaleTypesByName.find (name);
    return it != scaleTypesByName.end() ? it->second : ScaleTypePtr();
}

ChordTypePtr getChordTypeByName (const juce::String& name)
{
    const auto it = chordTypesByName.find (name);
    return it != chordTypesByName.end() ? it->second : ChordTypePtr();
}

ChordTypePtr getChordTypeById (int id)
{
    const auto it = chordTypesById.find (id);
    return it != chordTypesById.end() ? it->second : ChordTypePtr();
}

const std::vector<ConstChordPtr>& getChordsOnRootNote (const NotePtr& root)
{
    static const std::vector<ConstChordPtr> none;
    const auto it = chordsByRootNote.find (root);
    return it != chordsByRootNote.end() ? it->second : none;
}

} // namespace harvex
