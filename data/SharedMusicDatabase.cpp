#include "data/SharedMusicDatabase.h"

#include "data/ChordDatabaseLoader.h"
#include "data/ScaleDatabaseLoader.h"
#include "theory/ChordCache.h"
#include "theory/ChordShapeDictionary.h"

#include <future>

namespace harvex
{

SharedMusicDatabase::SharedMusicDatabase()
{
    // Each step reads the tables of the steps before it: the chords of every root need the note
    // index and the chord types, the scales need the note index and the scale types. Steps that
    // read and write tables of their own run at once; the catalogues read one after the other,
    // since their JSON readers share the string pool's lock.
    MusicDatabase::setLive (&database);
    clearChordCache();
    buildNoteNameIndex (database);

    loadChordTypesFromJson (database);
    loadScaleTypesFromJson (database);

    // The chords and their shapes read the chord types alone, and the chords are built from a root
    // and a type without any scale.
    auto chords = std::async (std::launch::async, [this] { buildChordsByNote (database); });
    auto shapes = std::async (std::launch::async, [this] { buildChordShapeDictionary (database); });
    buildScales (database);
    chords.get();
    shapes.get();
}

SharedMusicDatabase::~SharedMusicDatabase()
{
    MusicDatabase::setLive (nullptr);
    ChordShapeDictionary::clear();
    clearChordCache();
}

} // namespace harvex
