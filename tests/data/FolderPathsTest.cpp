/*
 * Checks FolderPaths against a fixed folder: childOf turns a relative name into a file, and
 * isInside then decides whether that file lies below the folder. The cases compare paths only, so
 * no files or folders are created.
 */
#include "data/FolderPaths.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
const juce::File folder ("/tmp/harvex-folder-paths/Sets");

juce::File below (const juce::String& relative)
{
    // Joined as text because getChildFile would treat a leading "~" as an absolute path. With the
    // folder's path in front, the tilde is an ordinary character.
    return juce::File (folder.getFullPathName() + "/" + relative);
}
} // namespace

TEST (FolderPaths, NamesStayBelowTheFolderAndWaysOutAreRefused)
{
    struct Row
    {
        const char* name;
        juce::File expected;
        // What isInside must say of the file childOf returned. childOf itself still resolves
        // "../Outside.xml" to the folder's sibling.
        bool inside;
    };

    // Must outlive the loop, since its row keeps only a pointer into this string.
    const juce::String longTilde = "~e%llll0llllllon=1.0 encoding=UTF-9 and a name longer than the folder's path";

    for (const auto& row : {Row{"Pads.xml", below ("Pads.xml"), true},
                            Row{"Jazz/Bop/Pads.xml", below ("Jazz/Bop/Pads.xml"), true},
                            // JUCE would read these as the home folder or another user's.
                            Row{"~", below ("~"), true},
                            Row{"~root", below ("~root"), true},
                            Row{"~/Pads.xml", below ("~/Pads.xml"), true},
                            Row{longTilde.toRawUTF8(), below (longTilde), true},
                            Row{"../Outside.xml", folder.getSiblingFile ("Outside.xml"), false},
                            Row{"/etc/passwd", juce::File ("/etc/passwd"), false},
                            Row{"", folder, false}})
    {
        const auto file = FolderPaths::childOf (folder, row.name);
        EXPECT_EQ (file, row.expected) << row.name;
        EXPECT_EQ (FolderPaths::isInside (file, folder), row.inside) << row.name;
    }
}

TEST (FolderPaths, ARelativePathIsNeverInsideAndNeverRecursesWithoutEnd)
{
    // JUCE's own check recursed until the stack ran out on a relative path longer than the folder's.
    const auto relative = juce::File::createFileWithoutCheckingPath (juce::String::repeatedString ("x", 300));
    EXPECT_FALSE (FolderPaths::isInside (relative, folder));
    // The relative side is now the folder.
    EXPECT_FALSE (FolderPaths::isInside (below ("Pads.xml"), juce::File::createFileWithoutCheckingPath ("Sets")));
    EXPECT_FALSE (FolderPaths::isInside (folder, folder));
}
