// XML text from outside: state files, chord-set files, sync messages.
#include "data/SafeXml.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String error;

    if (auto element = harvex::SafeXml::parse (data, size, error))
    {
        // What is read must write and read back the same.
        const auto written = element->toString();
        auto again = harvex::SafeXml::parse (written, error);

        if (again == nullptr || ! again->isEquivalentTo (element.get(), false))
            __builtin_trap();
    }

    return 0;
}
