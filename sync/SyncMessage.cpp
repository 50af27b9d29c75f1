/*
 * Builds outgoing sync messages and turns received bytes back into checked ones. createText closes
 * an element with META and renders it; parse goes the other way, from the XML through the root
 * name to META and its token, and stops at the first check that fails.
 */
#include "sync/SyncMessage.h"

#include "data/SafeXml.h"
#include "sync/SyncPortFiles.h"
#include "sync/SyncSecret.h"

namespace harvex
{

// Changes the element passed in, so a second call on it would append a second META. Other children
// have to be added first, since parse accepts META in last place only.
juce::String SyncMessage::createText (juce::XmlElement& message, int from, int to, const juce::String& token,
                                      bool syncOnly)
{
    auto* meta = message.createNewChildElement ("META");
    meta->setAttribute ("from", from);

    if (! syncOnly)
    {
        meta->setAttribute ("to", to);
        meta->setAttribute ("version", version);
    }

    meta->setAttribute ("token", token);
    return message.toString();
}

const char* SyncMessage::rootName (Kind kind)
{
    switch (kind)
    {
        case Kind::ping:
            return "PING";
        case Kind::pong:
            return "PONG";
        case Kind::sync:
            return "SYNC";
        case Kind::syncSuccess:
            return "SYNCSUCCESS";
    }

    return "";
}

std::unique_ptr<SyncMessage> SyncMessage::parse (const juce::MemoryBlock& body, const juce::String& token,
                                                 juce::String& error)
{
    auto document = SafeXml::parse (body.getData(), body.getSize(), error, maxDepth);

    if (document == nullptr)
        return {};

    auto message = std::make_unique<SyncMessage>();
    auto known = false;

    for (auto kind : {Kind::ping, Kind::pong, Kind::sync, Kind::syncSuccess})
    {
        if (document->hasTagName (rootName (kind)))
        {
            message->kind = kind;
            known = true;
            break;
        }
    }

    if (! known)
    {
        error = "unknown message " + document->getTagName().substring (0, 40).quoted();
        return {};
    }

    const auto* meta =
        document->getNumChildElements() > 0 ? document->getChildElement (document->getNumChildElements() - 1) : nullptr;

    if (meta == nullptr || ! meta->hasTagName ("META"))
    {
        error = "no META";
        return {};
    }

    if (! SyncSecret::matches (token, meta->getStringAttribute ("token")))
    {
        error = "wrong or missing token";
        return {};
    }

    // An unreadable port leaves from at -1 but does not refuse the message, so callers must expect
    // that value.
    message->from = SyncPortFiles::parsePort (meta->getStringAttribute ("from"));
    message->document = std::move (document);
    return message;
}

} // namespace harvex
