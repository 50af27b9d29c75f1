#include "PluginHostSupport.h"

#include <X11/keysym.h>

#include <algorithm>
#include <vector>

namespace
{
// The state chunk of an instrument whose progression holds the patterns; extra goes into its state.
juce::MemoryBlock stateWith (const std::vector<std::vector<std::vector<int>>>& patterns, const juce::String& extra = {})
{
    juce::String content (R"(<Harvex version="2.2.0"><HarvexState><InfoState versionNumber="2.2.0"/>)");
    content << extra << R"(<ProgressionContent selectedTabNum="0" isEditingIndex="-1" isEditingTabNum="-1">)"
            << patternsXml (patterns) << "</ProgressionContent></HarvexState></Harvex>";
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

// Drops a file on the window at a point of the screen as a file manager does, through the XDND
// protocol: the window asks this source for the file's address and gets it as text/uri-list, and
// the source serves it until the window says it has finished (or 10 s); whether it did.
bool dropFileOn (Display* display, ::Window target, juce::Point<int> at, const juce::File& file)
{
    const auto atom = [display] (const char* name) { return XInternAtom (display, name, False); };
    const auto source = XCreateSimpleWindow (display, DefaultRootWindow (display), -10, -10, 1, 1, 0, 0, 0);
    const auto uriList = atom ("text/uri-list");
    XSetSelectionOwner (display, atom ("XdndSelection"), source, CurrentTime);
    const auto uri = juce::URL (file).toString (false) + "\r\n";

    const auto send = [&] (const char* type, long l1, long l2, long l3, long l4)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.display = display;
        e.xclient.window = target;
        e.xclient.message_type = atom (type);
        e.xclient.format = 32;
        e.xclient.data.l[0] = (long) source;
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent (display, target, False, NoEventMask, &e);
        XFlush (display);
    };
    // Runs the plug-in's loop and answers its requests for the dragged data, until the target's
    // XdndFinished when stopWhenFinished; whether that came.
    const auto finished = atom ("XdndFinished");
    const auto serve = [&] (int milliseconds, bool stopWhenFinished)
    {
        for (int i = 0; i < milliseconds / 10; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            while (XPending (display) > 0)
            {
                XEvent e;
                XNextEvent (display, &e);
                if (e.type == ClientMessage && e.xclient.message_type == finished && stopWhenFinished)
                    return true;
                if (e.type != SelectionRequest)
                    continue;
                const auto& request = e.xselectionrequest;
                XChangeProperty (display, request.requestor, request.property, request.target, 8, PropModeReplace,
                                 (const unsigned char*) uri.toRawUTF8(), (int) uri.getNumBytesAsUTF8());
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.display = display;
                reply.xselection.requestor = request.requestor;
                reply.xselection.selection = request.selection;
                reply.xselection.target = request.target;
                reply.xselection.property = request.property;
                reply.xselection.time = request.time;
                XSendEvent (display, request.requestor, False, NoEventMask, &reply);
                XFlush (display);
            }
        }
        return false;
    };

    send ("XdndEnter", 3L << 24, (long) uriList, None, None);
    send ("XdndPosition", 0, ((long) at.x << 16) | (long) at.y, CurrentTime, (long) atom ("XdndActionCopy"));
    serve (500, false);
    send ("XdndDrop", 0, CurrentTime, 0, 0);
    const auto done = serve (10000, true);
    XDestroyWindow (display, source);
    XSync (display, False);
    return done;
}

// The plug-in's own window inside the host's: the deepest one that takes drops (XdndAware), as a
// file manager finds it under the pointer.
::Window dropTargetIn (Display* display, ::Window window)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = dropTargetIn (display, children[i]);
        if (children != nullptr)
            XFree (children);
    }
    if (found != 0)
        return found;

    int numProperties = 0;
    auto* properties = XListProperties (display, window, &numProperties);
    const auto aware = XInternAtom (display, "XdndAware", False);
    for (int i = 0; i < numProperties && found == 0; ++i)
        if (properties[i] == aware)
            found = window;
    if (properties != nullptr)
        XFree (properties);
    return found;
}

// The saved state's browser page; empty without one.
juce::String savedBrowserTab (juce::AudioPluginInstance& plugin)
{
    const auto document = documentOf (saveState (plugin));
    auto* state = document != nullptr ? document->getChildByName ("HarvexState") : nullptr;
    auto* browser = state != nullptr ? state->getChildByName ("BrowserState") : nullptr;
    return browser != nullptr ? browser->getStringAttribute ("selectedBrowserTab") : juce::String();
}

// The saved detection results: each item's MIDI notes.
std::vector<std::vector<int>> detectedItems (juce::AudioPluginInstance& plugin)
{
    std::vector<std::vector<int>> out;
    if (const auto document = documentOf (saveState (plugin)))
        if (auto* state = document->getChildByName ("HarvexState"))
            if (auto* analyse = state->getChildByName ("AnalyseContent"))
                for (auto* item : analyse->getChildIterator())
                {
                    out.emplace_back();
                    for (auto* note : item->getChildWithTagNameIterator ("MidiNote"))
                        out.back().push_back (note->getIntAttribute ("number"));
                    std::sort (out.back().begin(), out.back().end());
                }
    return out;
}

// What the screen shows in an area of the view.
juce::Image screenArea (Display* display, juce::Point<int> origin, juce::Rectangle<int> area)
{
    juce::Image out (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    if (auto* image = XGetImage (display, DefaultRootWindow (display), origin.x + area.getX(), origin.y + area.getY(),
                                 (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap))
    {
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto p = XGetPixel (image, x, y);
                out.setPixelAt (x, y, juce::Colour ((juce::uint8) (p >> 16), (juce::uint8) (p >> 8), (juce::uint8) p));
            }
        XDestroyImage (image);
    }
    return out;
}

// How many pixels differ between two pictures of one area by more than the screen's own noise.
int changedPixels (const juce::Image& a, const juce::Image& b)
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
    return changed;
}

void typeText (Display* display, const char* text)
{
    for (auto* c = text; *c != 0; ++c)
    {
        const auto upper = *c >= 'A' && *c <= 'Z';
        const auto shift = XKeysymToKeycode (display, XK_Shift_L);
        if (upper)
            XTestFakeKeyEvent (display, shift, True, 0);
        const char lower[] = {(char) (upper ? *c - 'A' + 'a' : *c), 0};
        const auto code = XKeysymToKeycode (display, XStringToKeysym (lower));
        XTestFakeKeyEvent (display, code, True, 0);
        XTestFakeKeyEvent (display, code, False, 0);
        if (upper)
            XTestFakeKeyEvent (display, shift, False, 0);
        XSync (display, False);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
    }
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

// A MIDI file of chords dropped on the editor from outside and YES in the confirmation: the
// detection results are the chords as the file holds them, each the notes sounding together.
TEST (PluginHostEditor, AMidiFileOfChordsDroppedOnTheEditorBecomesItsChords)
{
    const QuietSettings quiet;
    auto plugin = loadPrepared (instrumentBundle, 512);
    ASSERT_NE (plugin, nullptr);
    // On the scales page: the drop turns the browser to the detect page as it asks, which shows
    // that the question is up (the window hands its drop on through a message of its own).
    const auto chunk = stateWith ({{{60, 64, 67}}}, R"(<BrowserState selectedBrowserTab="scales"/>)");
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());
    ASSERT_EQ (savedBrowserTab (*plugin), "scales");
    const ClickingDisplay xServer;
    ASSERT_TRUE (xServer.hasXTest()) << "no X display with XTEST";
    auto* display = xServer.get();

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Dropped chords.mid");
    const std::vector<std::vector<int>> chords{{60, 64, 67}, {62, 66, 69}, {45, 60, 64}};
    {
        juce::MidiMessageSequence notes;
        for (size_t c = 0; c < chords.size(); ++c)
            for (auto pitch : chords[c])
            {
                notes.addEvent (juce::MidiMessage::noteOn (1, pitch, 0.8f), 960.0 * (double) c);
                notes.addEvent (juce::MidiMessage::noteOff (1, pitch), 960.0 * (double) (c + 1));
            }
        notes.updateMatchedPairs();
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (960);
        midi.addTrack (notes);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (midi.writeTo (out));
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 1000);
    const auto origin = showUntilMapped (*editor, display);

    const auto hostWindow = (::Window) (juce::pointer_sized_int) editor->getWindowHandle();
    const auto target = dropTargetIn (display, hostWindow);
    ASSERT_NE (target, 0u);
    ASSERT_NE (target, hostWindow) << "the plug-in's window takes the drop, not the host's";
    ASSERT_TRUE (dropFileOn (display, target, origin + juce::Point<int> (500, 400), file))
        << "the plug-in's window never finished the drop";
    ASSERT_TRUE (runLoopUntil ([&] { return savedBrowserTab (*plugin) == "detect"; })) << "the drop was never taken";
    EXPECT_TRUE (detectedItems (*plugin).empty()) << "nothing changes before the answer";
    fakeClickAt (display, origin, 694, 322, true); // YES
    runLoopUntil ([&] { return ! detectedItems (*plugin).empty(); });
    EXPECT_EQ (detectedItems (*plugin), chords);

    editor.reset();
    plugin->releaseResources();
    file.deleteFile();
}

// SAVE clicked, a name typed and Return: the browser turns from the detect page to the user sets,
// showing the new set's tiles, and the USER selector names it.
TEST (PluginHostEditor, ASavedChordSetIsShownInTheBrowserAtOnce)
{
    const QuietSettings quiet;
    auto plugin = loadPrepared (instrumentBundle, 512);
    ASSERT_NE (plugin, nullptr);
    const ClickingDisplay xServer;
    ASSERT_TRUE (xServer.hasXTest()) << "no X display with XTEST";
    auto* display = xServer.get();

    const auto sets = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                          .getChildFile ("Quindle Works/Harvex2/Sets/Evening");
    sets.deleteRecursively();
    const auto chunk = stateWith ({{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}}});
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 1000);
    const auto origin = showUntilMapped (*editor, display);

    const juce::Rectangle<int> userSelector (770, 182, 170, 22), page (120, 215, 860, 60);
    const auto selectorBefore = screenArea (display, origin, userSelector);
    const auto pageBefore = screenArea (display, origin, page);

    fakeClickAt (display, origin, 880, 668, true); // SAVE
    fakeClickAt (display, origin, 480, 405, true); // into the name field
    typeText (display, "Evening");
    pressKey (display, XK_Return);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (800);

    EXPECT_TRUE (sets.isDirectory()) << "the set is written";
    EXPECT_EQ (savedBrowserTab (*plugin), "user");
    EXPECT_GT (changedPixels (selectorBefore, screenArea (display, origin, userSelector)), 40)
        << "the USER selector names the new set";
    EXPECT_GT (changedPixels (pageBefore, screenArea (display, origin, page)), 400)
        << "the page shows the new set's tiles";

    editor.reset();
    plugin->releaseResources();
    sets.deleteRecursively();
}

// Shift-click on a slot tile of the compact bar opens the chord editor over the browser, and the
// other slots show their orange "Edit" corners.
TEST (PluginHostEditor, AShiftClickOnASlotTileOpensTheChordEditorWithEditCorners)
{
    const QuietSettings quiet;
    auto plugin = loadPrepared (instrumentBundle, 512);
    ASSERT_NE (plugin, nullptr);
    const ClickingDisplay xServer;
    ASSERT_TRUE (xServer.hasXTest()) << "no X display with XTEST";
    auto* display = xServer.get();

    const auto chunk = stateWith ({{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}}});
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 1000);
    const auto origin = showUntilMapped (*editor, display);

    // The top right corner of each slot tile, where its "Edit" corner shows.
    const auto orangeCorners = [&]
    {
        std::vector<bool> found;
        for (int slot = 0; slot < 3; ++slot)
        {
            const auto corner = screenArea (display, origin, {tileX (slot) + 26, 632, 10, 6});
            bool orange = false;
            for (int y = 0; y < corner.getHeight(); ++y)
                for (int x = 0; x < corner.getWidth(); ++x)
                {
                    const auto c = corner.getPixelAt (x, y);
                    orange =
                        orange || (c.getRed() > 200 && c.getGreen() > 110 && c.getGreen() < 200 && c.getBlue() < 90);
                }
            found.push_back (orange);
        }
        return found;
    };
    const juce::Rectangle<int> middle (0, 290, 1000, 200);
    const auto before = screenArea (display, origin, middle);
    ASSERT_EQ (orangeCorners(), (std::vector<bool>{false, false, false}));

    const auto shift = XKeysymToKeycode (display, XK_Shift_L);
    XTestFakeKeyEvent (display, shift, True, 0);
    XSync (display, False);
    fakeClickAt (display, origin, tileX (1), tileY, true);
    XTestFakeKeyEvent (display, shift, False, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (600);

    EXPECT_GT (changedPixels (before, screenArea (display, origin, middle)), 20000)
        << "the chord editor covers the browser";
    EXPECT_EQ (orangeCorners(), (std::vector<bool>{true, false, true})) << "every slot but the edited one";

    editor.reset();
    plugin->releaseResources();
}

// A bound key held on the MIDI input sounds its slot's chord; a click on another slot's tile lets
// that chord go before the tile's own sounds.
TEST (PluginHostEditor, ATilePressReleasesTheMappedChordStillHeld)
{
    const QuietSettings quiet;
    auto plugin = loadPrepared (instrumentBundle, 512);
    ASSERT_NE (plugin, nullptr);
    const ClickingDisplay xServer;
    ASSERT_TRUE (xServer.hasXTest()) << "no X display with XTEST";
    auto* display = xServer.get();

    const auto chunk = stateWith ({{{60, 64, 67}, {57, 60, 64}}}, R"(<MappingState isMapped="1" source="4"/>)");
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    const auto origin = showUntilMapped (*editor, display);

    juce::AudioBuffer<float> buffer (2, 512);
    std::vector<int> sounding;
    const auto run = [&] (int blocks, juce::MidiBuffer first = {})
    {
        for (int block = 0; block < blocks; ++block)
        {
            auto midi = block == 0 ? first : juce::MidiBuffer();
            buffer.clear();
            plugin->processBlock (buffer, midi);
            for (const auto meta : midi)
            {
                const auto m = meta.getMessage();
                if (m.isNoteOn())
                    sounding.push_back (m.getNoteNumber());
                else if (m.isNoteOff())
                    sounding.erase (std::remove (sounding.begin(), sounding.end(), m.getNoteNumber()), sounding.end());
            }
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        }
    };

    // C3 is the first slot's key: its chord sounds while the key is held.
    juce::MidiBuffer press;
    press.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    run (20, press);
    std::sort (sounding.begin(), sounding.end());
    ASSERT_EQ (sounding.size(), 3u) << "the held key sounds the first slot's chord";
    const auto held = sounding;

    // A press on the second slot's tile, the key still down.
    XTestFakeMotionEvent (display, -1, origin.x + tileX (1), origin.y + tileY, 0);
    XTestFakeButtonEvent (display, 1, True, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    run (20);
    for (auto pitch : held)
    {
        if (std::find (sounding.begin(), sounding.end(), pitch) != sounding.end())
        {
            EXPECT_NE (pitch % 12, 7) << "the held chord's G still sounds under the press";
        }
    }
    EXPECT_NE (std::find_if (sounding.begin(), sounding.end(), [] (int p) { return p % 12 == 9; }), sounding.end())
        << "the tile's A minor sounds";
    XTestFakeButtonEvent (display, 1, False, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    juce::MidiBuffer release;
    release.addEvent (juce::MidiMessage::noteOff (1, 48), 0);
    run (5, release);
    editor.reset();
    plugin->releaseResources();
}
