// A port file in the sync folder, as discovery lists it and as a stale file is removed.
#include "FuzzSupport.h"
#include "sync/SyncPortFiles.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto folder = []
    {
        auto f = harvex::fuzz::scratchFolder().getChildFile (".sync");
        harvex::SyncPortFiles::prepareFolder (f);
        return f;
    }();

    if (! harvex::fuzz::writeFile (folder.getChildFile ("harvex2(2).sync"), data, size))
        return 0;

    for (const auto& entry : harvex::SyncPortFiles::list (folder))
        if (entry.port > 0)
            harvex::SyncPortFiles::removeIfStillNames (entry.file, entry.port + 1);

    return 0;
}
