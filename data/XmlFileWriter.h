#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>
#include <vector>

namespace harvex
{

/**
    Writes XML documents (JUCE's default text format) so that a reader never meets a half-written
    file: the text goes to a hidden temporary file beside the target, whose size is checked (a full
    disk can cut a write short without an error from the stream), and is then renamed over the
    target in one step. The temporary name does not end in ".xml", so a scan never reads one.
*/
class XmlFileWriter
{
public:
    /** The document written whole to a new temporary file beside the target; File() on failure. */
    static juce::File writeTemporary (const juce::XmlElement& document, const juce::File& target);

    /** Renames the file over the target, replacing it in one step. */
    static bool replace (const juce::File& temporary, const juce::File& target);

    /** writeTemporary, then replace; on failure the target keeps its old content. */
    static bool write (const juce::XmlElement& document, const juce::File& target);

    /**
        Writes every document or none: all go to temporary files first; only when each is whole are
        they renamed over their targets, and a rename that fails puts back the files replaced so
        far. On failure every target keeps its old content (or stays absent).
    */
    static bool writeAll (const std::vector<std::pair<const juce::XmlElement*, juce::File>>& documents);
};

} // namespace harvex
