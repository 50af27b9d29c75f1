// The phrase archive: its zip directory, the index and the phrase files.
#include "data/ExpressionLibrary.h"
#include "data/ExpressionTables.h"
#include "data/SharedMusicDatabase.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static harvex::MusicDatabaseHolder database;
    harvex::ExpressionTables tables;
    harvex::loadExpressions (tables, data, size);
    return 0;
}
