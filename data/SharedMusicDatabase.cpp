#include "data/SharedMusicDatabase.h"

#include "data/ChordDatabaseLoader.h"
#include "data/ScaleDatabaseLoader.h"
#include "theory/ChordCache.h"
#include "theory/ChordShapeDictionary.h"

namespace harvex
{

SharedMusicDatabase::SharedMusicDatabase()
{
    // Each step reads the tables of the steps before it: the chords of every root need the note
    // index and the chord types, the scales need the note index and the scale types.
    MusicDatabase::setLive (&database);
    clearChordCache();
    buildNoteNameIndex (database);
    loadChordTypesFromJson (database);
    loadScaleTypesFromJson (database);
    buildChordsByNote (database);
    buildChordShapeDictionary (database);
    buildScales (database);
}

SharedMusicDatabase::~SharedMusicDatabase()
{
    MusicDatabase::setLive (nullptr);
    ChordShapeDictionary::clear();
    clearChordCache();
}

} // namespace harvex
