#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>
#include <vector>

namespace harvex
{

/**
    The state document of one instance: root "Harvex" with its version, and the "HarvexState"
    element that holds the record trees followed by the content sections (the detection results,
    then the progression). It also reads the host chunk that carries the document.

    A content section is a writer and a reader that its model registers: the writer is called from
    whatever thread saves, so it must take its model's own lock; the reader runs on the message
    thread during a restore.
*/
class StateDocument
{
public:
    struct ContentSection
    {
        juce::Identifier type;
        std::function<juce::ValueTree()> write;
        std::function<void (const juce::XmlElement&)> read;
        /** The child of a legacy "STATE" element that holds the same content, and its reader. */
        juce::String legacyTag;
        std::function<void (const juce::XmlElement&)> readLegacy;
    };

    /** Writes a section's element itself, which a large section builds far faster than a tree
        that is then turned into one. The same rule on threads holds as for a section's writer. */
    using ElementWriter = std::function<std::unique_ptr<juce::XmlElement>()>;

    StateDocument() = default;

    /** Sections are written in the order they are added. */
    void addContentSection (ContentSection section);

    /** The same, the section written by writeElement in place of its writer. */
    void addContentSection (ContentSection section, ElementWriter writeElement);

    /** The state element: a copy of the live root tree taken by the caller, with the current
        version and the content sections appended. The live tree is never touched here. */
    std::unique_ptr<juce::XmlElement> createStateElement (juce::ValueTree rootCopy) const;

    /** Hands each content child of a state element (tag in any case) to its section's reader, in
        document order; children of no section are passed over. */
    void readContent (const juce::XmlElement& stateElement) const;

    /** The tree of a state element without its content children, which only their readers need:
        building trees of a full detection record would cost more than the whole restore. */
    juce::ValueTree createRecordsTree (const juce::XmlElement& stateElement) const;

    /** The same for the children of a legacy "STATE" element. */
    void readLegacyContent (const juce::XmlElement& legacyState) const;

    //==============================================================================
    static constexpr const char* rootTag = "Harvex";
    static constexpr const char* stateTag = "HarvexState";
    static constexpr const char* validationTag = "PluginvalMessage";

    /** The root "Harvex" with the current version and the state element as its only child. */
    static std::unique_ptr<juce::XmlElement> createDocument (std::unique_ptr<juce::XmlElement> stateElement);

    /**
        Reads the document out of a host chunk: the magic "VC2!", a little-endian length above 0,
        that many bytes of XML text and the closing zero byte. A chunk that is cut short or says
        another length than it carries gives nothing, as does text that is not XML. The reason is
        written to the log.
    */
    static std::unique_ptr<juce::XmlElement> readChunk (const void* data, int sizeInBytes);

private:
    std::vector<ContentSection> sections;
    std::vector<ElementWriter> elementWriters; // one per section, empty for most

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateDocument)
};

} // namespace harvex
