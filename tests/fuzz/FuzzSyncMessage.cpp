// A frame's body as a sync message: the XML, its root and its META with the user's secret.
#include "FuzzSupport.h"
#include "sync/SyncMessage.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const juce::String token (harvex::fuzz::token);
    const juce::MemoryBlock body (data, size);
    juce::String error;

    if (auto message = harvex::SyncMessage::parse (body, token, error))
        message->document->toString();

    return 0;
}
