// JSON text in state properties (the stored playable item) and phrase files.
#include "core/state/StateValueConverters.h"
#include "data/JsonTree.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::JsonTree json;

    if (json.parse (reinterpret_cast<const char*> (data), size))
        json.toVar (json.root());

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) juce::jmin (size, (size_t) 1 << 20));
    juce::VariantConverter<OptionalPlayableItem>::fromVar (text);
    return 0;
}
