/*
 * Exports a state document to a file and reads one back; writing reports a failure as a text,
 * reading as a null pointer.
 */
#include "core/StateFiles.h"

#include "data/SafeXml.h"

namespace harvex
{

juce::String StateFiles::proposedFileName (const juce::Time& localTime)
{
    return "Harvex-State_" + localTime.formatted ("%Y-%m-%d_%H%M%S") + ".xml";
}

juce::String StateFiles::writeDocument (const juce::XmlElement& document, const juce::File& target)
{
    if (target == juce::File() || target.isDirectory())
        return "Could not write the state to " + target.getFullPathName();

    // Its destructor deletes the temporary file, so the early returns below leave no partial file
    // beside the target.
    juce::TemporaryFile temporary (target);

    {
        juce::FileOutputStream out (temporary.getFile(), 16384);

        if (! out.openedOk())
            return "Could not write the state to " + target.getFullPathName() + ": " +
                   out.getStatus().getErrorMessage();

        document.writeTo (out);
        out.writeByte (0);
        // Up to 16384 bytes may still sit in the stream's buffer. Flushing them now lets the
        // status check below notice an error such as a full disk, before the old file is replaced.
        out.flush();

        if (out.getStatus().failed())
            return "Could not write the state to " + target.getFullPathName() + ": " +
                   out.getStatus().getErrorMessage();
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return "Could not write the state to " + target.getFullPathName();

    return {};
}

std::unique_ptr<juce::XmlElement> StateFiles::readDocument (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    juce::String error;
    auto document = SafeXml::parseFile (file, error);

    if (document == nullptr)
        juce::Logger::writeToLog ("StateFiles:: [WARN] " + file.getFullPathName() + " is not readable XML (" + error + ")");

    return document;
}

} // namespace harvex
