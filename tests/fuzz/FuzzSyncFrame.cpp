// The bytes a local process sends to an instance's loopback port, through our frame reader.
#include "FuzzSupport.h"
#include "sync/SyncFrame.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* server = []
    {
        auto* s = new juce::StreamingSocket();
        s->createListener (0, "127.0.0.1");
        return s;
    }();

    juce::StreamingSocket client;

    if (! client.connect ("127.0.0.1", server->getBoundPort(), 1000))
        __builtin_trap();

    std::unique_ptr<juce::StreamingSocket> connection (server->waitForNextConnection());

    // Small inputs fit the socket's buffer, so the writer never waits for the reader.
    client.write (data, (int) juce::jmin (size, (size_t) 64 * 1024));
    client.close();

    juce::MemoryBlock body;
    juce::String error;
    harvex::SyncFrame::read (*connection, body, 2000, nullptr, error);
    return 0;
}
