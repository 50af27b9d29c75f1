// A MIDI file dropped on the editor, imported as the detection results.
#include "FuzzSupport.h"
#include "core/HarvexAudioProcessor.h"
#include "ui/shell/FileDrops.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::fuzz::initialiseJuce();
    static auto* processor = new HarvexAudioProcessor (harvex::PluginVariant::instrument);
    static const auto file = harvex::fuzz::scratchFolder().getChildFile ("dropped.mid");

    if (! harvex::fuzz::writeFile (file, data, size))
        return 0;

    harvex::importMidiFile (processor->getManager(), file);
    harvex::fuzz::dispatchMessages();
    return 0;
}
