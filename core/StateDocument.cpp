/*
 * Builds the saved state element from a copy of the record tree and the registered content
 * sections, and splits it up again on restore. Saving drops section children from the copy and
 * then appends freshly written ones. On restore, readContent passes the section children to their
 * readers, while createRecordsTree turns the remaining children into a tree. Both recognise a
 * section by its type in any case, and readLegacyContent does the same with the legacy tags.
 */
#include "core/StateDocument.h"

#include "core/StateVersionConversions.h"
#include "data/SafeXml.h"

#include <algorithm>

namespace harvex
{

void StateDocument::addContentSection (ContentSection section)
{
    addContentSection (std::move (section), nullptr);
}

void StateDocument::addContentSection (ContentSection section, ElementWriter writeElement)
{
    // Both lists grow together, even when the writer is empty, because createStateElement looks up
    // a section and its writer by the same index.
    sections.push_back (std::move (section));
    elementWriters.push_back (std::move (writeElement));
}

std::unique_ptr<juce::XmlElement> StateDocument::createStateElement (juce::ValueTree rootCopy) const
{
    // A ValueTree is a handle to shared data, so passing it by value copies no properties: these
    // edits change the very tree the caller handed in, which is why that must not be the live one.
    rootCopy.getOrCreateChildWithName ("InfoState", nullptr)
        .setProperty ("versionNumber", StateVersionConversions::currentVersion(), nullptr);

    // A child left in the copy under a section's type would end up in the element beside the
    // content written below, and a restore would read both.
    for (const auto& section : sections)
        rootCopy.removeChild (rootCopy.getChildWithName (section.type), nullptr);

    auto element = rootCopy.createXml();

    // The sections follow the records, in the order they were added.
    for (size_t i = 0; i < sections.size(); ++i)
    {
        const auto& section = sections[i];
        const auto& writeElement = elementWriters[i];

        // A writer that gives nothing (an invalid tree) adds nothing; a section without one, an empty element.
        auto content = writeElement != nullptr    ? writeElement()
                       : section.write != nullptr ? section.write().createXml()
                                                  : std::make_unique<juce::XmlElement> (section.type);

        // The parent element takes ownership of the child, hence the release.
        if (content != nullptr)
            element->addChildElement (content.release());
    }

    return element;
}

void StateDocument::readContent (const juce::XmlElement& stateElement) const
{
    for (auto* child : stateElement.getChildIterator())
        for (const auto& section : sections)
            if (section.read != nullptr && child->getTagName().equalsIgnoreCase (section.type.toString()))
                section.read (*child);
}

juce::ValueTree StateDocument::createRecordsTree (const juce::XmlElement& stateElement) const
{
    // Only the tag and the child elements are carried over; attributes of the state element itself
    // do not reach the tree.
    juce::ValueTree tree (stateElement.getTagName());

    for (auto* child : stateElement.getChildIterator())
    {
        // A section without a reader counts as content too, so its child is kept out of the tree
        // although readContent skips it.
        const auto isContent = std::any_of (sections.begin(), sections.end(),
                                            [child] (const ContentSection& section)
                                            { return child->getTagName().equalsIgnoreCase (section.type.toString()); });

        if (! isContent)
            tree.appendChild (juce::ValueTree::fromXml (*child), nullptr);
    }

    return tree;
}

void StateDocument::readLegacyContent (const juce::XmlElement& legacyState) const
{
    for (auto* child : legacyState.getChildIterator())
        for (const auto& section : sections)
            if (section.readLegacy != nullptr && child->getTagName().equalsIgnoreCase (section.legacyTag))
                section.readLegacy (*child);
}

std::unique_ptr<juce::XmlElement> StateDocument::createDocument (std::unique_ptr<juce::XmlElement> stateElement)
{
    auto document = std::make_unique<juce::XmlElement> (rootTag);
    document->setAttribute ("version", StateVersionConversions::currentVersion());

    if (stateElement != nullptr)
        document->addChildElement (stateElement.release());

    return document;
}

std::unique_ptr<juce::XmlElement> StateDocument::readChunk (const void* data, int sizeInBytes)
{
    juce::String error;
    // A negative size is passed on as 0, since a plain cast to size_t would turn -1 into the
    // largest possible length.
    auto document = SafeXml::parseHostChunk (data, sizeInBytes > 0 ? (size_t) sizeInBytes : 0, error);

    if (document == nullptr)
        juce::Logger::writeToLog ("HarvexAudioProcessor:: [WARN] host state ignored: " + error);

    return document;
}

} // namespace harvex
