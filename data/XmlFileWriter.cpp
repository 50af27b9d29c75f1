/*
 * Serialises documents in memory, puts them on disk under hidden names in the target's folder and
 * renames them into place. The batch write prepares every temporary file first, then swaps them in
 * one by one while noting how far each got. A last backward walk over those notes either undoes
 * the swaps or discards the old copies.
 */
#include "data/XmlFileWriter.h"

#include <cstdio>

namespace harvex
{

namespace
{
    // For "a.xml" and ".writing" this gives ".a.writing.tmp", with a number added when that name
    // is taken, so a leftover file is not overwritten.
    juce::File hiddenSibling (const juce::File& target, const char* suffix)
    {
        return target.getParentDirectory().getNonexistentChildFile ("." + target.getFileNameWithoutExtension() + suffix,
                                                                    ".tmp", false);
    }
} // namespace

juce::File XmlFileWriter::writeTemporary (const juce::XmlElement& document, const juce::File& target)
{
    juce::MemoryOutputStream text;
    document.writeTo (text, {});

    const auto temp = hiddenSibling (target, ".writing");
    bool written = false;

    {
        // The inner scope closes the stream before the size is read and the file renamed; an open
        // file can block a rename on Windows.
        juce::FileOutputStream out (temp);

        if (out.openedOk())
        {
            out.write (text.getData(), text.getDataSize());
            out.flush();
            // Read after the flush, because a buffered write may fail only when the bytes leave
            // the buffer.
            written = out.getStatus().wasOk();
        }
    }

    if (written && temp.getSize() == (juce::int64) text.getDataSize())
        return temp;

    temp.deleteFile();
    return {};
}

bool XmlFileWriter::replace (const juce::File& temporary, const juce::File& target)
{
#if JUCE_WINDOWS
    return temporary.moveFileTo (target);
#else
    // rename() replaces the target in one step; File::moveFileTo deletes it first.
    return std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
#endif
}

bool XmlFileWriter::write (const juce::XmlElement& document, const juce::File& target)
{
    const auto temp = writeTemporary (document, target);

    if (temp == juce::File())
        return false;

    if (replace (temp, target))
        return true;

    temp.deleteFile();
    return false;
}

bool XmlFileWriter::writeAll (const std::vector<std::pair<const juce::XmlElement*, juce::File>>& documents)
{
    // One target's progress: kept is set once the old file is moved aside, done once the new one
    // is in place.
    struct Step
    {
        juce::File target, temp, kept;
        bool done = false;
    };

    std::vector<Step> steps;
    bool ok = true;

    for (const auto& [document, target] : documents)
    {
        // A null document counts as a failed write and so cancels the whole batch.
        const auto temp = document != nullptr ? writeTemporary (*document, target) : juce::File();

        if (temp == juce::File())
        {
            ok = false;
            break;
        }

        steps.push_back ({target, temp, {}});
    }

    // If a temporary file failed, this loop ends at once with every target untouched.
    for (auto& step : steps)
    {
        if (! ok)
            break;

        // The old file is moved aside, not deleted, so that a later failure can put it back.
        if (step.target.existsAsFile())
        {
            step.kept = hiddenSibling (step.target, ".kept");

            if (! replace (step.target, step.kept))
            {
                // Cleared so that the undo below does not try to restore a file that was never
                // moved.
                step.kept = juce::File();
                ok = false;
                break;
            }
        }

        step.done = replace (step.temp, step.target);
        ok = step.done;
    }

    // Last to first, so that a target listed twice ends with its oldest content. If B's new file
    // cannot be renamed after A's succeeded, B's old file is moved back first, then the new A is
    // deleted and the old A restored.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    {
        if (! ok)
        {
            if (it->done)
                it->target.deleteFile();

            if (it->kept != juce::File())
                replace (it->kept, it->target);

            it->temp.deleteFile();
        }
        else if (it->kept != juce::File())
        {
            it->kept.deleteFile();
        }
    }

    return ok;
}

} // namespace harvex
