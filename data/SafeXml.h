#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace harvex
{

/**
    The one reader of XML that comes from outside: host chunks, state files, chord-set files, the
    settings file and sync messages. juce::XmlDocument is never given such bytes: it hangs, reads
    past its buffer or overflows the stack on hostile input.

    The text must be strict UTF-8 (a UTF-8 byte-order mark is skipped; the first zero byte ends the
    text, as it ends a juce::String). It holds one root element nested at most maxDepth deep and
    is at most maxDocumentBytes long. DOCTYPE and entity declarations and processing instructions
    are refused, and so is any entity other than the five predefined ones and character
    references. Comments and a leading XML declaration are skipped. Whitespace-only text between elements is
    dropped, as juce::XmlDocument drops it, so everything JUCE writes reads back the same.

    Every function gives back nullptr with the reason in error when it refuses the input; nothing
    is logged here, so each caller names what it was reading.
*/
class SafeXml
{
public:
    SafeXml() = delete;

    static constexpr size_t maxDocumentBytes = 64 * 1024 * 1024;
    static constexpr int maxDepth = 256;

    //==============================================================================
    /** The document element of UTF-8 text. */
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size, juce::String& error);

    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::String& error);

    /** As parse, with a tighter nesting limit (1..maxDepth) for small messages from peers. */
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size, juce::String& error, int depthLimit);

    /** Reads a regular file (never a pipe or a device, which could block the read for good). */
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, juce::String& error);

    /** A host chunk in the form juce::AudioProcessor::copyXmlToBinary writes: the magic "VC2!",
        the text's length as a little-endian 32-bit number, the text and a zero byte. */
    static std::unique_ptr<juce::XmlElement> parseHostChunk (const void* data, size_t size, juce::String& error);
};

} // namespace harvex
