// The phrase archive: its zip directory, the index and the phrase files.
#include "data/ExpressionLibrary.h"
#include "theory/MusicDatabase.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static harvex::MusicDatabaseHolder database;
    harvex::loadExpressions (data, size);
    harvex::clearExpressions();
    return 0;
}
