#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace harvex
{

/** The files a user exports the state to and imports it from. */
class StateFiles
{
public:
    /** "Harvex-State_" with the local date and time, ".xml": Harvex-State_2021-03-04_153012.xml. */
    static juce::String proposedFileName (const juce::Time& localTime);

    /**
        Writes the document as XML text with a closing zero byte. The text goes to a temporary file
        beside the target, which replaces the target only once it is complete, so a failed write
        leaves the old file as it was. Returns an empty text on success, else what went wrong.
    */
    static juce::String writeDocument (const juce::XmlElement& document, const juce::File& target);

    /** The parsed document of a file; nothing for a folder, an unreadable file or text that is not XML. */
    static std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file);

    /** The root of the legacy state files, which only the import reads. */
    static constexpr const char* legacyRootTag = "HARVEX";
};

} // namespace harvex
