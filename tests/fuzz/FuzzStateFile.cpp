// A state file the user imports: read from the file, then restored as the import does (the
// legacy root through the legacy restore).
#include "FuzzSupport.h"
#include "core/HarvexAudioProcessor.h"
#include "core/StateFiles.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::fuzz::initialiseJuce();

    static auto* processor = new HarvexAudioProcessor (harvex::PluginVariant::instrument);
    const auto file = harvex::fuzz::scratchFolder().getChildFile ("state.xml");

    if (! harvex::fuzz::writeFile (file, data, size))
        return 0;

    if (auto document = harvex::StateFiles::readDocument (file))
    {
        if (document->getTagName() == harvex::StateFiles::legacyRootTag)
            processor->restoreLegacyStateFromXml (std::move (document));
        else
            processor->restoreStateFromXml (std::move (document));
    }

    harvex::fuzz::dispatchMessages();
    return 0;
}
