// A user chord-set file, read and converted as the sets-folder scan does.
#include "data/ChordSetTables.h"
#include "data/SafeXml.h"
#include "data/UserChordSets.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String error;
    auto document = harvex::SafeXml::parse (data, size, error);

    if (document == nullptr)
        return 0;

    harvex::ChordSetTables tables;

    // Only version "2" is read as it stands. Any other value, or no version attribute at all, goes
    // through convertChordSetXml first. Either branch gives the document away, so it must not be
    // used afterwards.
    if (document->getStringAttribute ("version") == "2")
        harvex::readUserChordSet (tables, std::move (document), "Fuzz", "Fuzz", 10000);
    else
        harvex::readUserChordSet (tables, harvex::convertChordSetXml (std::move (document)), "Fuzz", "Fuzz", 10000);

    return 0;
}
