/*
 * Packs a text into a frame with a fixed header and reads such a frame back from a socket. The
 * reader takes the header first, checks both of its fields and only then makes room for the body.
 * Header and body share one deadline, and readFully does the waiting for both, leaving the reason
 * in error whenever it gives up.
 */
#include "sync/SyncFrame.h"

namespace harvex
{

namespace
{
    /** Fills the buffer before the deadline; false on a closed socket, an error or the deadline. */
    bool readFully (juce::StreamingSocket& socket, char* dest, int numBytes, juce::uint32 deadline,
                    const std::function<bool()>& shouldStop, juce::String& error)
    {
        int done = 0;

        while (done < numBytes)
        {
            const auto now = juce::Time::getMillisecondCounter();

            if (now >= deadline)
            {
                error = "timed out after " + juce::String (done) + " of " + juce::String (numBytes) + " bytes";
                return false;
            }

            if (shouldStop != nullptr && shouldStop())
            {
                error = "closing";
                return false;
            }

            // Waits in slices of at most 50 ms, so that the deadline and shouldStop are looked at
            // again between them. The deadline is still ahead of now here, so the unsigned
            // difference cannot wrap: with 20 ms left it waits 20.
            const auto ready = socket.waitUntilReady (true, (int) juce::jmin<juce::uint32> (50, deadline - now));

            if (ready < 0)
            {
                error = "socket error";
                return false;
            }

            if (ready == 0)
                continue;

            // Takes what has arrived without blocking for the rest. The 8 header bytes may come as
            // 3 and then 5, and done keeps the place.
            const auto got = socket.read (dest + done, numBytes - done, false);

            if (got <= 0)
            {
                error = "connection closed after " + juce::String (done) + " of " + juce::String (numBytes) + " bytes";
                return false;
            }

            done += got;
        }

        return true;
    }
} // namespace

juce::MemoryBlock SyncFrame::encode (const juce::String& text)
{
    // The terminating zero is not counted, so it is not sent: five ASCII characters make a block
    // of 8 + 5 = 13 bytes.
    const auto size = (juce::uint32) text.getNumBytesAsUTF8();
    juce::MemoryBlock block ((size_t) headerBytes + size);
    auto* bytes = static_cast<char*> (block.getData());
    const auto m = juce::ByteOrder::swapIfBigEndian (magic);
    const auto s = juce::ByteOrder::swapIfBigEndian (size);
    std::memcpy (bytes, &m, 4);
    std::memcpy (bytes + 4, &s, 4);
    std::memcpy (bytes + headerBytes, text.toRawUTF8(), size);
    return block;
}

bool SyncFrame::read (juce::StreamingSocket& socket, juce::MemoryBlock& body, int timeoutMs,
                      const std::function<bool()>& shouldStop, juce::String& error)
{
    // A timeout of zero or less counts as 1 ms.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (1, timeoutMs);
    char header[headerBytes];

    if (! readFully (socket, header, headerBytes, deadline, shouldStop, error))
        return false;

    if (juce::ByteOrder::littleEndianInt (header) != magic)
    {
        error = "wrong magic number";
        return false;
    }

    const auto size = juce::ByteOrder::littleEndianInt (header + 4);

    // An empty body is refused as well. The upper limit also keeps the size within an int for the
    // cast below.
    if (size == 0 || size > maxBodyBytes)
    {
        error = "refused size " + juce::String ((juce::int64) size);
        return false;
    }

    // The new bytes are left uncleared, since readFully either fills them all or returns false;
    // after a false the body must not be used.
    body.setSize (size, false);
    return readFully (socket, static_cast<char*> (body.getData()), (int) size, deadline, shouldStop, error);
}

} // namespace harvex
