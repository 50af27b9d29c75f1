#include "PluginHostSupport.h"

#include <X11/keysym.h>

#include <vector>

namespace
{
// Patterns of chords in slot order, as the state chunk keeps them.
juce::String progressionXml (const std::vector<std::vector<std::vector<int>>>& patterns)
{
    juce::String content;
    for (size_t tab = 0; tab < patterns.size(); ++tab)
    {
        content << "<ProgressionPattern tabIdx=\"" << (int) tab << "\" tabName=\"Pattern " << (int) tab + 1 << "\">";
        for (size_t slot = 0; slot < patterns[tab].size(); ++slot)
        {
            content << "<ProgressionSlot idx=\"" << (int) slot << "\"><PlayableItem>";
            for (auto pitch : patterns[tab][slot])
                content << "<MidiNote number=\"" << pitch << "\" velocity=\"100\"/>";
            content << "</PlayableItem></ProgressionSlot>";
        }
        content << "</ProgressionPattern>";
    }
    return content;
}

// The state chunk of an instrument whose progression holds the patterns; extra goes into its state.
juce::MemoryBlock stateWith (const std::vector<std::vector<std::vector<int>>>& patterns, const juce::String& extra = {})
{
    juce::String content (R"(<Harvex version="2.2.0"><HarvexState><InfoState versionNumber="2.2.0"/>)");
    content << extra << R"(<ProgressionContent selectedTabNum="0" isEditingIndex="-1" isEditingTabNum="-1">)"
            << progressionXml (patterns) << "</ProgressionContent></HarvexState></Harvex>";
    return chunkOf (*juce::parseXML (content));
}

// The saved progression's chords per pattern, each as its number of notes.
std::vector<int> chordsPerPattern (juce::AudioPluginInstance& plugin)
{
    std::vector<int> out;
    if (const auto document = documentOf (saveState (plugin)))
        if (auto* state = document->getChildByName ("HarvexState"))
            if (auto* progression = state->getChildByName ("ProgressionContent"))
                for (auto* pattern : progression->getChildWithTagNameIterator ("ProgressionPattern"))
                {
                    int chords = 0;
                    for (auto* slot : pattern->getChildWithTagNameIterator ("ProgressionSlot"))
                        if (auto* item = slot->getChildByName ("PlayableItem");
                            item != nullptr && item->getNumChildElements() > 0)
                            ++chords;
                    out.push_back (chords);
                }
    return out;
}

void pressKey (Display* display, KeySym key)
{
    const auto code = XKeysymToKeycode (display, key);
    XTestFakeKeyEvent (display, code, True, 0);
    XTestFakeKeyEvent (display, code, False, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
}

void rightClickAt (Display* display, juce::Point<int> origin, int x, int y)
{
    XTestFakeMotionEvent (display, -1, origin.x + x, origin.y + y, 0);
    XTestFakeButtonEvent (display, 3, True, 0);
    XTestFakeButtonEvent (display, 3, False, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (800);
}

// The compact bar's slot tiles, 92 px apart.
int tileX (int slot)
{
    return 164 + 92 * slot;
}
constexpr int tileY = 660;
} // namespace

// A right click on a slot tile, "Generate Parallel Harmony" chosen from its menu with the keys, and
// YES in the confirmation: the progression becomes the chord's 24 transpositions in three patterns.
TEST (PluginHostEditor, GenerateParallelHarmonyFromATilesMenuReplacesTheProgressionAfterYes)
{
    const QuietSettings quiet;
    auto plugin = loadPrepared (instrumentBundle, 512);
    ASSERT_NE (plugin, nullptr);
    const ClickingDisplay xServer;
    ASSERT_TRUE (xServer.hasXTest()) << "no X display with XTEST";
    auto* display = xServer.get();

    const auto chunk = stateWith ({{{60, 64, 67}, {57, 60, 64}}});
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 1000);
    const auto origin = showUntilMapped (*editor, display);
    ASSERT_EQ (chordsPerPattern (*plugin), std::vector<int> ({2}));

    // Detect, Add to Selection, Explore Scales, Generate Parallel Harmony.
    rightClickAt (display, origin, tileX (0), tileY);
    for (int i = 0; i < 4; ++i)
        pressKey (display, XK_Down);
    pressKey (display, XK_Return);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (600);
    EXPECT_EQ (chordsPerPattern (*plugin), std::vector<int> ({2})) << "nothing changes before the answer";

    fakeClickAt (display, origin, 694, 322, true); // YES
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (chordsPerPattern (*plugin), std::vector<int> ({8, 8, 8}));

    editor.reset();
    plugin->releaseResources();
}
