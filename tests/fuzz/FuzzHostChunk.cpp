// The host's state chunk, as far as the restore reads it.
#include "data/SafeXml.h"

#include <juce_data_structures/juce_data_structures.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String error;

    if (auto element = harvex::SafeXml::parseHostChunk (data, size, error))
        juce::ValueTree::fromXml (*element).getNumChildren();

    return 0;
}
