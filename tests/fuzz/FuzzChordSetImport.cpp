// A chord-set file the user imports from the browser: copied into the sets folder under its own
// name (the first line of the input), then read as the sets-folder scan reads it.
#include "FuzzSupport.h"
#include "data/ChordSetTables.h"
#include "data/FolderPaths.h"
#include "data/SafeXml.h"
#include "data/UserChordSets.h"
#include "ui/browser/UserChordSetFiles.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::fuzz::initialiseJuce();
    static const auto sets = harvex::fuzz::scratchFolder().getChildFile ("Sets");
    static const auto chosen = harvex::fuzz::scratchFolder().getChildFile ("Chosen");
    sets.deleteRecursively();
    sets.createDirectory();
    chosen.createDirectory();

    const auto* text = reinterpret_cast<const char*> (data);
    size_t newline = 0;
    while (newline < size && text[newline] != '\n')
        ++newline;

    // Names that are not UTF-8 are the drop target's: JUCE's own string and file functions
    // cannot take them, so they never reach the import from the file chooser whole.
    const auto nameBytes = (int) juce::jmin (newline, (size_t) 200);
    auto name = juce::CharPointer_UTF8::isValidString (text, nameBytes)
                    ? juce::File::createLegalFileName (juce::String::fromUTF8 (text, nameBytes))
                    : juce::String();
    if (name.isEmpty() || name == "." || name == "..")
        name = "set.xml";
    const auto source = harvex::FolderPaths::childOf (chosen, name);
    const auto body = newline < size ? newline + 1 : size;

    if (! harvex::FolderPaths::isInside (source, chosen) || ! harvex::fuzz::writeFile (source, data + body, size - body))
        return 0;

    const auto imported = harvex::importChordSetFile (source, sets, {});
    source.deleteFile();

    if (imported.status == harvex::ChordSetImport::Status::imported)
    {
        juce::String error;
        if (auto document = harvex::SafeXml::parseFile (imported.destination, error))
        {
            harvex::ChordSetTables tables;
            harvex::readUserChordSet (tables, std::move (document), "Fuzz", "Fuzz", 10000);
        }
    }

    return 0;
}
