#pragma once

#include "theory/MusicDatabase.h"

namespace harvex
{

/**
    The process's music database, built from the compiled-in catalogues and made the live one.

    It is held through a juce::SharedResourcePointer, whose spin lock serialises the build and
    the teardown: the first holder of the process builds, the last one frees, and a second holder
    constructed meanwhile waits in the lock and then shares the finished build.
*/
class SharedMusicDatabase
{
public:
    SharedMusicDatabase();
    ~SharedMusicDatabase();

    const MusicDatabase& getDatabase() const noexcept { return database; }

private:
    MusicDatabase database;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedMusicDatabase)
};

using MusicDatabaseHolder = juce::SharedResourcePointer<SharedMusicDatabase>;

} // namespace harvex
