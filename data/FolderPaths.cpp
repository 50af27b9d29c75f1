/*
 * Builds child paths in which a leading "~" stays part of the name, and tests by full path whether
 * a file lies below a folder.
 */
#include "data/FolderPaths.h"

namespace harvex::FolderPaths
{

juce::File childOf (const juce::File& folder, const juce::String& relativePath)
{
    // "./" makes JUCE read the rest as a name below the folder.
    if (relativePath.startsWithChar ('~'))
        return folder.getChildFile ("./" + relativePath);

    return folder.getChildFile (relativePath);
}

juce::File nonexistentChildOf (const juce::File& folder, const juce::String& prefix, const juce::String& suffix)
{
    // The false leaves the number without brackets: with take.mid present, "take" and ".mid" give
    // take2.mid.
    return folder.getNonexistentChildFile (prefix.startsWithChar ('~') ? "./" + prefix : prefix, suffix, false);
}

bool isInside (const juce::File& file, const juce::File& folder)
{
    const auto& path = file.getFullPathName();
    const auto& parent = folder.getFullPathName();

    if (! path.startsWithChar ('/') || ! parent.startsWithChar ('/'))
        return false;

    return file != folder && file.isAChildOf (folder);
}

} // namespace harvex::FolderPaths
