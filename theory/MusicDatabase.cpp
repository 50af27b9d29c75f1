#include "theory/MusicDatabase.h"

#include "data/ScaleDatabaseLoader.h"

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

//==============================================================================
MusicDatabase::MusicDatabase()
{
    // Each step reads the tables of the steps before it. The chord side slots in around the
    // scale types: the chord cache is emptied first, the chord types load right after the note
    // index, and the chords of every root and the shape dictionary follow the scale types.
    buildNoteNameIndex();
    loadScaleTypesFromJson();
    buildScales();
}

MusicDatabase::~MusicDatabase()
{
    scaleTypes.clear();
    allScales.clear();
    notesByName.clear();
    notesByPitchClass.clear();
    scalesById.clear();
    scalesByName.clear();
    scaleTypesByName.clear();
    modesByParentScale.clear();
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

} // namespace harvex
