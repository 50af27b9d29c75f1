#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace harvex
{

/**
    The frame of one sync message on the wire, as juce::InterprocessConnection writes it: the magic
    number and the body's size, both 32-bit little-endian, then the body.

    The reader is ours, since anything on the machine can connect to the loopback port: it checks
    the magic, refuses a size above maxBodyBytes before allocating anything, and reads against one
    deadline, so a peer that stalls or sends less than it announced is dropped.
*/
class SyncFrame
{
public:
    SyncFrame() = delete;

    static constexpr juce::uint32 magic = 0xf2b49e2c;
    static constexpr juce::uint32 maxBodyBytes = 256 * 1024;
    static constexpr int headerBytes = 8;

    //==============================================================================
    /** The header and the body of a message text. */
    static juce::MemoryBlock encode (const juce::String& text);

    /** Reads one frame's body within timeoutMs; false with the reason in error otherwise.
        shouldStop is polled while waiting, so a closing server is not held up. */
    static bool read (juce::StreamingSocket& socket, juce::MemoryBlock& body, int timeoutMs,
                      const std::function<bool()>& shouldStop, juce::String& error);
};

} // namespace harvex
