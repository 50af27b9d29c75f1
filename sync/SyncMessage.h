#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace harvex
{

/**
    One sync message: an XML document whose root names its kind and whose last child, META,
    names the sender's port ("from") and carries the user's secret ("token"). Older instances
    ignore the extra attribute; ours drop every message without it.
*/
class SyncMessage
{
public:
    enum class Kind
    {
        ping,
        pong,
        sync,
        syncSuccess
    };

    static constexpr const char* version = "2.2.0";
    /** Messages are small; anything nested deeper is not one of ours. */
    static constexpr int maxDepth = 16;

    //==============================================================================
    /** Appends META (from, to and version unless syncOnly, which writes "from" alone as SYNC does,
        then the token) and renders the element as juce::XmlElement::toString does by default. */
    static juce::String createText (juce::XmlElement& message, int from, int to, const juce::String& token,
                                    bool syncOnly = false);

    /** The root name of a kind. */
    static const char* rootName (Kind kind);

    /** Reads a frame's body: strict XML (no DOCTYPE or entities, nested at most maxDepth), a
        known root, and a last child META whose token matches. Null with the reason in error
        otherwise. */
    static std::unique_ptr<SyncMessage> parse (const juce::MemoryBlock& body, const juce::String& token,
                                               juce::String& error);

    //==============================================================================
    Kind kind = Kind::ping;
    /** The sender's port, 1..65535, or -1 when META names none. */
    int from = -1;
    std::unique_ptr<juce::XmlElement> document;
};

} // namespace harvex
