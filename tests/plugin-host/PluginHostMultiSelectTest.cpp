#include "PluginHostSupport.h"
#include "ScreenPixels.h"

#include <X11/keysym.h>

#include <set>
#include <vector>

// Ctrl-clicks select three of a pattern's four tiles in the compact bar, not in their row's order;
// an Alt-click on the fourth then plays the three, in the order they were clicked, and its own
// chord last, as one list at the MIDI output. A lasso drawn backwards over three tiles plays them
// in row order.
TEST (PluginHostEditor, AMultiSelectionPreviewsAsOneListInTheOrderItWasMade)
{
    const QuietSettings quiet;
    auto plugin = loadPrepared (instrumentBundle, 512);
    ASSERT_NE (plugin, nullptr);
    const ClickingDisplay xServer;
    ASSERT_TRUE (xServer.hasXTest()) << "no X display with XTEST";
    auto* display = xServer.get();

    const std::vector<std::vector<int>> chords{{60, 64, 67}, {62, 65, 69}, {64, 67, 71}, {65, 69, 72}};
    juce::String content (R"(<Harvex version="2.2.0"><HarvexState><InfoState versionNumber="2.2.0"/>)"
                          R"(<ProgressionContent selectedTabNum="0" isEditingIndex="-1" isEditingTabNum="-1">)");
    content << patternsXml ({chords}) << "</ProgressionContent></HarvexState></Harvex>";
    const auto chunk = chunkOf (*juce::parseXML (content));
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 1000);
    const auto origin = showUntilMapped (*editor, display);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::int64 sample = 0;
    // Note-ons by the sample they start at.
    std::vector<std::pair<juce::int64, int>> played;
    const auto run = [&] (int blocks)
    {
        for (int block = 0; block < blocks; ++block)
        {
            juce::MidiBuffer midi;
            buffer.clear();
            plugin->processBlock (buffer, midi);
            for (const auto meta : midi)
                if (meta.numBytes == 3 && (meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                    played.emplace_back (sample + meta.samplePosition, meta.data[1]);
            sample += 512;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
    };

    // The compact bar's slot tiles, 92 px apart.
    const auto tileX = [] (int slot) { return 164 + 92 * slot; };
    const auto tileY = 660;
    const auto control = XKeysymToKeycode (display, XK_Control_L);
    XTestFakeKeyEvent (display, control, True, 0);
    XSync (display, False);
    for (const auto slot : {2, 0, 1})
        fakeClickAt (display, origin, tileX (slot), tileY, true);
    // The tiles number themselves while Ctrl is still held: click order, not row order.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    XTestFakeKeyEvent (display, control, False, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (600);
    run (20);
    ASSERT_TRUE (played.empty()) << "selecting plays nothing";

    // An Alt-click plays on release: the selection and then the pressed tile.
    const auto alt = XKeysymToKeycode (display, XK_Alt_L);
    const auto altClickAndListen = [&] (int slot)
    {
        played.clear();
        XTestFakeKeyEvent (display, alt, True, 0);
        fakeClickAt (display, origin, tileX (slot), tileY, true);
        XTestFakeKeyEvent (display, alt, False, 0);
        XSync (display, False);
        run (1000);

        // The chords as they start, each the set of pitches that start at one sample.
        std::vector<juce::int64> onsets;
        std::vector<std::set<int>> heard;
        for (const auto& [at, pitch] : played)
        {
            if (onsets.empty() || at != onsets.back())
            {
                onsets.push_back (at);
                heard.emplace_back();
            }
            heard.back().insert (pitch);
        }
        // One list: each chord follows the one before it at one pace (the first may wait for a block).
        for (size_t i = 2; i < onsets.size(); ++i)
            EXPECT_NEAR ((double) (onsets[i] - onsets[i - 1]), (double) (onsets[1] - onsets[0]), 512.0)
                << "chord " << i;
        return heard;
    };
    const auto chordsOf = [&chords] (std::vector<int> slots)
    {
        std::vector<std::set<int>> out;
        for (const auto slot : slots)
            out.emplace_back (chords[(size_t) slot].begin(), chords[(size_t) slot].end());
        return out;
    };
    EXPECT_EQ (altClickAndListen (3), chordsOf ({2, 0, 1, 3}));

    // A lasso drawn from right to left over three tiles numbers them in row order.
    XTestFakeMotionEvent (display, -1, origin.x + 484, origin.y + 617, 0);
    XTestFakeButtonEvent (display, 1, True, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    for (int step = 1; step <= 10; ++step)
    {
        XTestFakeMotionEvent (display, -1, origin.x + 484 - 25 * step, origin.y + 617 + 7 * step, 0);
        XSync (display, False);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }
    XTestFakeButtonEvent (display, 1, False, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (600);
    EXPECT_EQ (altClickAndListen (0), chordsOf ({1, 2, 3, 0}));

    editor.reset();
    plugin->releaseResources();
}

// With the pads open on two listed patterns, every slot of both is bound to a key. A bound key
// played into the instrument selects its pattern: the saved state says so, and the pad tabs show
// it (the selected pattern's tab is underlined).
TEST (PluginHostEditor, AMappedKeySelectsItsPatternsTab)
{
    const QuietSettings quiet;
    auto plugin = loadPrepared (instrumentBundle, 512);
    ASSERT_NE (plugin, nullptr);
    const ClickingDisplay xServer;
    ASSERT_NE (xServer.get(), nullptr);
    auto* display = xServer.get();

    juce::String content (R"(<Harvex version="2.2.0"><HarvexState><InfoState versionNumber="2.2.0"/>)"
                          R"(<ProgressionState isPadOpen="1" multiTabs="0-2"/><MappingState isMapped="1" source="4"/>)"
                          R"(<ProgressionContent selectedTabNum="1" isEditingIndex="-1" isEditingTabNum="-1">)");
    content << patternsXml ({{{60, 64, 67}, {62, 65, 69}, {64, 67, 71}, {65, 69, 72}},
                             {{57, 60, 64}},
                             {{55, 59, 62}, {53, 57, 60}}})
            << "</ProgressionContent></HarvexState></Harvex>";
    const auto chunk = chunkOf (*juce::parseXML (content));
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 1000);
    const auto origin = showUntilMapped (*editor, display);
    XTestFakeMotionEvent (display, -1, origin.x + 995, origin.y + 695, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);

    const auto selectedTab = [&plugin]
    {
        if (const auto document = documentOf (saveState (*plugin)))
            if (auto* state = document->getChildByName ("HarvexState"))
                if (auto* progression = state->getChildByName ("ProgressionContent"))
                    return progression->getIntAttribute ("selectedTabNum", -1);
        return -1;
    };
    // The pad tabs of the three patterns, one above the other at a 66 px pitch.
    const auto tabs = [&]
    {
        std::vector<juce::Image> out;
        for (int tab = 0; tab < 3; ++tab)
            out.push_back (screenImage (display, juce::Rectangle<int> (96, 24).withPosition (origin + juce::Point<int> (12, 241 + 66 * tab))));
        return out;
    };
    // The screen's own noise changes a few pixels by a step or two; an underline changes a line of them.
    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        int changed = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                if (std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) +
                        std::abs (p.getBlue() - q.getBlue()) >
                    48)
                    ++changed;
            }
        return changed == 0 ? true : changed >= 40 ? false : (ADD_FAILURE() << changed << " pixels changed", false);
    };

    juce::AudioBuffer<float> buffer (2, 512);
    const auto playKey = [&] (int key)
    {
        for (int block = 0; block < 20; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
            if (block == 10)
                midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
            buffer.clear();
            plugin->processBlock (buffer, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
    };

    ASSERT_EQ (selectedTab(), 1);
    const auto before = tabs();
    ASSERT_FALSE (same (before[1], before[2])) << "the selected pattern's tab looks its own";

    // Tab 0's slots take the first eight white keys from C3, tab 2's the next: D4 is its first slot.
    playKey (62);
    EXPECT_EQ (selectedTab(), 2);
    const auto third = tabs();
    EXPECT_TRUE (same (third[0], before[0]));
    EXPECT_FALSE (same (third[1], before[1])) << "the second pattern's tab loses its underline";
    EXPECT_FALSE (same (third[2], before[2])) << "the third pattern's tab is underlined";

    // A key above the bound ones selects nothing.
    playKey (90);
    EXPECT_EQ (selectedTab(), 2);

    playKey (48);
    EXPECT_EQ (selectedTab(), 0);
    const auto first = tabs();
    EXPECT_FALSE (same (first[0], before[0]));
    EXPECT_TRUE (same (first[1], third[1]));
    EXPECT_TRUE (same (first[2], before[2])) << "the third pattern's tab looks as it did";

    editor.reset();
    plugin->releaseResources();
}
