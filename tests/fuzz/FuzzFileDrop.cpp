// A file dropped on the editor: its path as JUCE's X11 drop hands it on (the decoded bytes copied
// into a String unchecked), planned, and what a drop of a supported file then reaches.
#include "FuzzSupport.h"
#include "ui/shell/FileDrops.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::fuzz::initialiseJuce();
    static const juce::StringArray types{"mid", "wav", "aif", "aiff", "flac", "xml"};

    // One path a line, as the drop's URI list gives them.
    juce::StringArray paths;
    const auto* text = reinterpret_cast<const char*> (data);
    for (size_t start = 0, i = 0; i <= size; ++i)
    {
        if (i == size || text[i] == '\n' || text[i] == '\0')
        {
            if (i > start)
                paths.add (juce::String::fromUTF8 (text + start, (int) (i - start)));
            start = i + 1;
        }
    }

    const auto plan = harvex::planFileDrop (paths, types);

    if (plan.kind != harvex::FileDropKind::unsupported && plan.kind != harvex::FileDropKind::several)
    {
        // The link made for a name that is not UTF-8 goes with its folder.
        const juce::File file (plan.path);
        if (file.getParentDirectory().getFileName().startsWith ("harvex2-drop-"))
            file.getParentDirectory().deleteRecursively();
    }

    return 0;
}
