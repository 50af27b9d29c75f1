#include "PluginHostSupport.h"

#include <algorithm>
#include <set>
#include <vector>

// The user's path through the built plug-in: the quick navigation's CHORD opens the chord editor
// on the selected pattern's first slot, three clicks on the piano make a chord, the close button
// closes the editor, and the host's transport then plays the chord from that slot.
TEST (PluginHostEditor, AChordEditedOnThePianoIsSavedInItsSlotAndPlaysFromIt)
{
    // The quick tour would cover the view the clicks are meant for; it shows for a new version.
    const QuietSettings quiet;

    auto plugin = loadPrepared (instrumentBundle, 512);
    ASSERT_NE (plugin, nullptr);
    const auto chunk = chunkOf (*juce::parseXML (
        R"(<Harvex version="2.2.0"><HarvexState><InfoState versionNumber="2.2.0"/>)"
        R"(<TriggerState externalPlayback="1"/>)"
        R"(<ProgressionContent selectedTabNum="0" isEditingIndex="-1" isEditingTabNum="-1">)"
        R"(<ProgressionPattern tabIdx="0" tabName="Pattern 1"/></ProgressionContent>)"
        R"(</HarvexState></Harvex>)"));
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 1000);
    editor->addToDesktop (0);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    // Points of the 1000 x 700 main view, on the screen.
    const auto origin = editor->getScreenPosition();
    const auto click = [&origin] (int x, int y)
    {
        const auto pump = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (60); };
        const auto clicked = movePointerTo (origin.x + x - 2, origin.y + y);
        pump();
        movePointerTo (origin.x + x, origin.y + y);
        pump();
        setLeftButton (true);
        pump();
        setLeftButton (false);
        pump();
        return clicked;
    };

    ASSERT_TRUE (click (973, 115)) << "no XTEST on this display"; // CHORD
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    for (const auto x : { 475, 523, 571 })                       // C3, E3, G3
        click (x, 155);
    click (977, 186);                                            // the editor's close button

    // The first slot's notes in the saved state; a loaded machine may take a while with the clicks.
    const auto storedNotes = [&plugin]
    {
        std::vector<int> stored;
        const auto document = documentOf (saveState (*plugin));
        if (document == nullptr)
            return stored;
        if (auto* state = document->getChildByName ("HarvexState"))
            if (auto* content = state->getChildByName ("ProgressionContent"))
                if (auto* pattern = content->getChildByName ("ProgressionPattern"))
                    for (auto* slot : pattern->getChildWithTagNameIterator ("ProgressionSlot"))
                        if (slot->getIntAttribute ("idx", -1) == 0)
                            if (auto* item = slot->getChildByName ("PlayableItem"))
                                for (auto* note : item->getChildWithTagNameIterator ("MidiNote"))
                                    stored.push_back (note->getIntAttribute ("number"));
        return stored;
    };
    auto stored = storedNotes();
    for (int i = 0; i < 50 && stored.size() < 3; ++i)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        stored = storedNotes();
    }
    EXPECT_EQ (stored, (std::vector<int> { 60, 64, 67 }));

    // The piano's clicks sounded their notes on the output: those go by before the transport starts.
    juce::AudioBuffer<float> buffer (2, 512);
    for (int block = 0; block < 200; ++block)
    {
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    harvex::test::HostTransport transport{true, harvex::test::HostTransport::Bars::stayAtZero};
    plugin->setPlayHead (&transport);
    std::set<int> played;
    for (int block = 0; block < 400 && played.size() < 3; ++block)
    {
        juce::MidiBuffer midi;
        buffer.clear();
        plugin->processBlock (buffer, midi);
        for (const auto meta : midi)
            if (meta.numBytes == 3 && (meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                played.insert (meta.data[1]);
        transport.samples += 512;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    EXPECT_EQ (played, (std::set<int> { 60, 64, 67 }));

    plugin->setPlayHead (nullptr);
    editor.reset();
    plugin->releaseResources();
}

// The user's path through the built plug-in: with the matrix open on its timing section, the
// next arrow of the first chord's duration makes it "x 1.25", and the host's transport then plays
// that chord a quarter longer than the chords after it.
TEST (PluginHostEditor, ADurationChangedInTheTunerLengthensThePlayedChord)
{
    const QuietSettings quiet;

    auto plugin = loadPrepared (instrumentBundle, 512);
    ASSERT_NE (plugin, nullptr);
    const std::vector<std::vector<int>> chords { { 60, 64, 67 }, { 65, 69, 72 }, { 62, 66, 69 } };
    juce::String content (R"(<Harvex version="2.2.0"><HarvexState><InfoState versionNumber="2.2.0"/>)"
                          R"(<TriggerState externalPlayback="1"/>)"
                          R"(<ProgressionState isMatrixOpen="1" isVoicingPanelCollapsed="1" isTimingPanelCollapsed="0"/>)"
                          R"(<ProgressionContent selectedTabNum="0" isEditingIndex="-1" isEditingTabNum="-1">)"
                          R"(<ProgressionPattern tabIdx="0" tabName="Pattern 1">)");
    for (size_t slot = 0; slot < chords.size(); ++slot)
    {
        content << "<ProgressionSlot idx=\"" << (int) slot << "\"><PlayableItem>";
        for (auto pitch : chords[slot])
            content << "<MidiNote number=\"" << pitch << "\" velocity=\"100\"/>";
        content << "</PlayableItem></ProgressionSlot>";
    }
    content << "</ProgressionPattern></ProgressionContent></HarvexState></Harvex>";
    const auto chunk = chunkOf (*juce::parseXML (content));
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 1000);
    editor->addToDesktop (0);
    editor->setVisible (true);
    // The stored open matrix opens after the compact bar has shown, and slides up.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);

    const auto origin = editor->getScreenPosition();
    const auto click = [&origin] (int x, int y)
    {
        const auto pump = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (60); };
        const auto clicked = movePointerTo (origin.x + x - 2, origin.y + y);
        pump();
        movePointerTo (origin.x + x, origin.y + y);
        pump();
        setLeftButton (true);
        pump();
        setLeftButton (false);
        pump();
        return clicked;
    };
    ASSERT_TRUE (click (200, 370)) << "no XTEST on this display"; // the first column's next duration

    const auto storedFactor = [&plugin]
    {
        if (const auto document = documentOf (saveState (*plugin)))
            if (auto* state = document->getChildByName ("HarvexState"))
                if (auto* progression = state->getChildByName ("ProgressionContent"))
                    if (auto* pattern = progression->getChildByName ("ProgressionPattern"))
                        for (auto* slot : pattern->getChildWithTagNameIterator ("ProgressionSlot"))
                            if (slot->getIntAttribute ("idx", -1) == 0)
                                return slot->getDoubleAttribute ("durationCoefficient", 1.0);
        return 1.0;
    };
    auto factor = storedFactor();
    for (int i = 0; i < 50 && factor == 1.0; ++i)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        factor = storedFactor();
    }
    EXPECT_NEAR (factor, 1.25, 1.0e-6);

    harvex::test::HostTransport transport{true, harvex::test::HostTransport::Bars::stayAtZero};
    plugin->setPlayHead (&transport);
    juce::AudioBuffer<float> buffer (2, 512);
    // The sample of the first note-on of each chord's lowest key.
    std::vector<juce::int64> onsets (chords.size(), -1);
    for (int block = 0; block < 1000 && onsets.back() < 0; ++block)
    {
        juce::MidiBuffer midi;
        buffer.clear();
        plugin->processBlock (buffer, midi);
        for (const auto meta : midi)
            if (meta.numBytes == 3 && (meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                for (size_t c = 0; c < chords.size(); ++c)
                    if (meta.data[1] == chords[c][0] && onsets[c] < 0)
                        onsets[c] = transport.samples + meta.samplePosition;
        transport.samples += 512;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    ASSERT_GE (onsets[0], 0);
    ASSERT_GT (onsets[1], onsets[0]);
    ASSERT_GT (onsets[2], onsets[1]);
    const auto first = (double) (onsets[1] - onsets[0]), second = (double) (onsets[2] - onsets[1]);
    EXPECT_NEAR (first / second, 1.25, 0.02) << first << " and " << second << " samples";

    plugin->setPlayHead (nullptr);
    editor.reset();
    plugin->releaseResources();
}

// A user's clicks reach the built instrument's editor through the X server: the first closes the
// quick tour that covers a first editor, the second presses a key of the on-screen piano, which
// the next block sends to the MIDI output.
TEST (PluginHostEditor, ClicksCloseTheTourAndPlayAKeyOfThePiano)
{
    auto plugin = loadPrepared (instrumentBundle);
    ASSERT_NE (plugin, nullptr);
    const ClickingDisplay xServer;
    ASSERT_TRUE (xServer.hasXTest()) << "no X display with XTEST";
    auto* display = xServer.get();

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    editor->setSize (1000, 700);
    const auto origin = showUntilMapped (*editor, display);

    const auto clickAt = [&] (int x, int y, bool release) { fakeClickAt (display, origin, x, y, release); };

    juce::AudioBuffer<float> buffer (2, 512);
    const auto notesOn = [&] (int blocks)
    {
        std::vector<int> notes;
        for (int block = 0; block < blocks && notes.empty(); ++block)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            juce::MidiBuffer midi;
            buffer.clear();
            plugin->processBlock (buffer, midi);
            for (const auto meta : midi)
                if (meta.numBytes == 3 && (meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                    notes.push_back (meta.data[1]);
        }
        return notes;
    };

    // The tour's Close, then a white key low on the piano under the header.
    clickAt (560, 617, true);
    EXPECT_TRUE (notesOn (4).empty()) << "closing the tour plays nothing";
    clickAt (500, 150, false);
    const auto played = notesOn (200);
    XTestFakeButtonEvent (display, 1, False, 0);
    XFlush (display);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    ASSERT_EQ (played.size(), 1u) << "one key pressed";
    EXPECT_FALSE (juce::MidiMessage::isMidiNoteBlack (played[0]));

    editor.reset();
    plugin->releaseResources();
}

// The user's path through the built instrument's side menu: the cog, PREFERENCES, the theme row's
// next arrow. The session then holds the next theme, and the screen shows the editor in it.
TEST (PluginHostEditor, AThemeChosenInTheSideMenuRepaintsTheOpenEditor)
{
    const QuietSettings quiet;

    auto plugin = loadPrepared (instrumentBundle);
    ASSERT_NE (plugin, nullptr);
    const ClickingDisplay xServer;
    ASSERT_NE (xServer.get(), nullptr);
    auto* display = xServer.get();

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 1000);
    const auto origin = showUntilMapped (*editor, display);

    // What the screen shows at a point of the 1000 x 700 view: above the header, only the theme.
    const auto screenPixel = [&] (int x, int y)
    {
        auto* image = XGetImage (display, DefaultRootWindow (display), origin.x + x, origin.y + y, 1, 1, AllPlanes,
                                 ZPixmap);
        const auto pixel = image != nullptr ? XGetPixel (image, 0, 0) : 0ul;
        if (image != nullptr)
            XDestroyImage (image);
        return pixel;
    };

    const auto click = [&origin] (int x, int y)
    {
        const auto pump = [] (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); };
        const auto moved = movePointerTo (origin.x + x - 2, origin.y + y);
        pump (60);
        movePointerTo (origin.x + x, origin.y + y);
        pump (60);
        setLeftButton (true);
        pump (60);
        setLeftButton (false);
        pump (600); // the panel's slide, the section's layout, the repaint
        return moved;
    };

    const auto theme = [&plugin]
    {
        const auto document = documentOf (saveState (*plugin));
        auto* state = document != nullptr ? document->getChildByName ("HarvexState") : nullptr;
        auto* displayState = state != nullptr ? state->getChildByName ("DisplayState") : nullptr;
        return displayState != nullptr ? displayState->getStringAttribute ("backgroundColour", "deepgrey")
                                       : juce::String ("?");
    };

    const auto before = screenPixel (400, 2);
    EXPECT_EQ (theme(), "deepgrey");

    ASSERT_TRUE (click (975, 26)) << "no XTEST on this display"; // the header's cog
    click (860, 57);                                              // PREFERENCES
    click (916, 240);                                             // the theme row's next arrow

    juce::String chosen;
    for (int attempt = 0; attempt < 20 && (chosen = theme()) == "deepgrey"; ++attempt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (chosen, "brown") << "Classic - Bronze follows Classic - Deepgrey";

    auto after = screenPixel (400, 2);
    for (int attempt = 0; attempt < 20 && after == before; ++attempt)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        after = screenPixel (400, 2);
    }
    EXPECT_NE (after, before) << "the open editor shows the new theme";

    editor.reset();
    plugin->releaseResources();
}

// MIDI played into the built instrument with the browser's detect page open, while recording,
// shows as a tile in the detect row; pressing that tile sounds its chord at the MIDI output.
TEST (PluginHostEditor, ADetectedChordShowsAsATileThatSoundsWhenPressed)
{
    auto plugin = loadPrepared (instrumentBundle);
    ASSERT_NE (plugin, nullptr);
    const ClickingDisplay xServer;
    ASSERT_TRUE (xServer.hasXTest()) << "no X display with XTEST";
    auto* display = xServer.get();

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    editor->setSize (1000, 700);
    const auto origin = showUntilMapped (*editor, display);

    const auto clickAt = [&] (int x, int y, bool release) { fakeClickAt (display, origin, x, y, release); };

    juce::AudioBuffer<float> buffer (2, 512);
    const auto run = [&] (juce::MidiBuffer midi)
    {
        buffer.clear();
        plugin->processBlock (buffer, midi);
        std::set<int> on;
        for (const auto meta : midi)
            if (meta.numBytes == 3 && (meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                on.insert (meta.data[1] % 12);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        return on;
    };

    // The tour's Close, then the detect page's record button (the browser band starts at y 178).
    clickAt (560, 617, true);
    clickAt (27, 258, true);

    juce::MidiBuffer on, off;
    for (auto pitch : { 62, 65, 69 })
    {
        on.addEvent (juce::MidiMessage::noteOn (1, pitch, (juce::uint8) 100), 0);
        off.addEvent (juce::MidiMessage::noteOff (1, pitch), 0);
    }
    run (on);
    for (int block = 0; block < 30; ++block)
        run ({});
    run (off);
    for (int block = 0; block < 100; ++block)
        run ({});

    // The first tile of the detect row, pressed and held.
    clickAt (165, 238, false);
    std::set<int> played;
    for (int block = 0; block < 200 && played.empty(); ++block)
        played = run ({});
    XTestFakeButtonEvent (display, 1, False, 0);
    XFlush (display);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    EXPECT_EQ (played, (std::set<int> { 2, 5, 9 })) << "D minor, as played";

    editor.reset();
    plugin->releaseResources();
}
