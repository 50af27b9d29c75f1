// A user chord-set file, read and converted as the sets-folder scan does.
#include "data/ContentLibrary.h"
#include "data/SafeXml.h"
#include "data/UserChordSets.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String error;
    auto document = harvex::SafeXml::parse (data, size, error);

    if (document == nullptr)
        return 0;

    if (document->getStringAttribute ("version") == "2")
        harvex::readUserChordSet (std::move (document), "Fuzz", "Fuzz", 10000);
    else
        harvex::readUserChordSet (harvex::convertChordSetXml (std::move (document)), "Fuzz", "Fuzz", 10000);

    harvex::userSets.clear();
    harvex::userSetsByUuid.clear();
    return 0;
}
