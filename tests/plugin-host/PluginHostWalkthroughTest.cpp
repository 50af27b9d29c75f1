#include "PluginHostSupport.h"
#include "ScreenPixels.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

// A musician's path through the built instrument, driven with the X server's pointer and keys
// (XTEST) on the open editor: every step checks what the user would see or hear.

namespace
{
using Chord = std::set<int>;

void pumpMessages (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

struct NoteEvent
{
    juce::int64 time;
    int pitch;
    bool on;
};

/** The host side of the walkthrough: the instance, its audio blocks and the MIDI they send out. */
struct Host
{
    explicit Host (juce::AudioPluginInstance& p)
        : plugin (p)
    {
        plugin.setPlayHead (&transport);
    }
    ~Host() { plugin.setPlayHead (nullptr); }

    /** Runs audio blocks with the message loop in between, as a host's threads would, and keeps
        the notes the instance sends out. */
    void run (int blocks, juce::MidiBuffer input = {}, int messageMs = 2)
    {
        for (int block = 0; block < blocks; ++block)
        {
            juce::MidiBuffer midi;
            midi.swapWith (input);
            buffer.clear();
            plugin.processBlock (buffer, midi);
            for (const auto meta : midi)
            {
                const auto message = meta.getMessage();
                if (message.isNoteOnOrOff())
                    output.push_back ({clock + meta.samplePosition, message.getNoteNumber(), message.isNoteOn()});
            }
            clock += blockSize;
            if (transport.playing)
                transport.samples += blockSize;
            pumpMessages (messageMs);
        }
    }

    /** Runs blocks until the condition on the output holds, at most for the given number of blocks. */
    bool runUntil (const std::function<bool()>& done, int maxBlocks, int messageMs = 5)
    {
        for (int block = 0; block < maxBlocks; ++block)
        {
            if (done())
                return true;
            run (1, {}, messageMs);
        }
        return done();
    }

    std::vector<NoteEvent> onsetsSince (size_t first) const
    {
        std::vector<NoteEvent> ons;
        for (size_t i = first; i < output.size(); ++i)
            if (output[i].on)
                ons.push_back (output[i]);
        return ons;
    }

    /** The notes still held after the output so far. */
    Chord sounding() const
    {
        std::map<int, int> held;
        for (const auto& e : output)
            held[e.pitch] += e.on ? 1 : -1;
        Chord notes;
        for (const auto& [pitch, count] : held)
            if (count > 0)
                notes.insert (pitch);
        return notes;
    }

    static constexpr int blockSize = 512;
    juce::AudioPluginInstance& plugin;
    // Stands still until the test starts it.
    harvex::test::HostTransport transport{false};
    juce::AudioBuffer<float> buffer{2, blockSize};
    std::vector<NoteEvent> output;
    juce::int64 clock = 0;
};

/** The user's hands: pointer and keys through XTEST, at points of the 1000 x 700 view. */
struct Hands
{
    Display* display;
    juce::Point<int> origin;
    std::function<void (int)> wait; // lets the plug-in (and its audio) take each event in

    void moveTo (int x, int y)
    {
        XTestFakeMotionEvent (display, -1, origin.x + x, origin.y + y, 0);
        XSync (display, False);
        wait (30);
    }

    void button (bool down)
    {
        XTestFakeButtonEvent (display, 1, down ? True : False, 0);
        XSync (display, False);
        wait (40);
    }

    void click (int x, int y)
    {
        moveTo (x - 2, y);
        moveTo (x, y);
        button (true);
        button (false);
    }

    /** Pressed at one point, moved there in steps, released: a drag as a hand makes it. */
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 12)
    {
        moveTo (from.x, from.y);
        button (true);
        for (int i = 1; i <= steps; ++i)
        {
            const auto p = from + (to - from) * i / steps;
            moveTo (p.x, p.y);
        }
        wait (60);
        button (false);
        // JUCE keeps a finished drag's image for its next 200 ms timer tick and starts no other
        // drag until then, so a hand's next drag comes a little later.
        wait (300);
    }

    void key (KeySym symbol, std::initializer_list<KeySym> modifiers = {})
    {
        for (auto m : modifiers)
            XTestFakeKeyEvent (display, XKeysymToKeycode (display, m), True, 0);
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, symbol), True, 0);
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, symbol), False, 0);
        for (auto m : modifiers)
            XTestFakeKeyEvent (display, XKeysymToKeycode (display, m), False, 0);
        XSync (display, False);
        wait (150);
    }

    /** What the screen shows in an area of the view, one 0xRRGGBB value a pixel. */
    std::vector<unsigned long> pixels (juce::Rectangle<int> area) const
    {
        std::vector<unsigned long> values;
        auto* image = XGetImage (display, DefaultRootWindow (display), origin.x + area.getX(), origin.y + area.getY(),
                                 (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);
        if (image == nullptr)
            return values;
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                values.push_back (XGetPixel (image, x, y) & 0xffffff);
        XDestroyImage (image);
        return values;
    }
};

/** Two pixels a user cannot tell apart: the edges of translucent drawing round a little
    differently from one instance to the next. */
bool looksAlike (unsigned long a, unsigned long b)
{
    for (int shift : {0, 8, 16})
        if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > 12)
            return false;
    return true;
}

/** A screen grab as a picture, for build/test-artifacts. */
juce::Image pictureOf (const std::vector<unsigned long>& values, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    if (values.size() == (size_t) (width * height))
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) (0xff000000 | values[(size_t) (y * width + x)])));
    return image;
}

/** Closes the notifications in the stack's lowest place (the view's right edge, above the
    compact builder) with their close buttons, as a user does, while one shows. */
void closeNotifications (Hands& hands)
{
    const auto isAccent = [] (unsigned long pixel)
    {
        const auto r = (int) (pixel >> 16) & 0xff, g = (int) (pixel >> 8) & 0xff, b = (int) pixel & 0xff;
        return b > 150 && b > r + 80 && g > r;
    };
    for (int i = 0; i < 6; ++i)
    {
        const auto frame = hands.pixels ({644, 535, 1, 20});
        if (std::none_of (frame.begin(), frame.end(), isAccent))
            return;
        hands.click (973, 545);
        hands.wait (200); // the stack slides down
    }
}

juce::XmlElement* childOf (juce::XmlElement* parent, const char* name)
{
    return parent != nullptr ? parent->getChildByName (name) : nullptr;
}

/** The document of the instance's saved state, its HarvexState element. */
std::unique_ptr<juce::XmlElement> savedDocument (juce::AudioPluginInstance& plugin)
{
    return documentOf (saveState (plugin));
}

juce::String savedProperty (juce::AudioPluginInstance& plugin, const char* tree, const char* property)
{
    const auto document = savedDocument (plugin);
    auto* element = childOf (childOf (document.get(), "HarvexState"), tree);
    return element != nullptr ? element->getStringAttribute (property) : juce::String();
}

/** The notes of the selected pattern's slots, slot by slot, from the saved state. */
std::vector<Chord> savedSlots (juce::AudioPluginInstance& plugin)
{
    std::vector<Chord> slots;
    const auto document = savedDocument (plugin);
    auto* content = childOf (childOf (document.get(), "HarvexState"), "ProgressionContent");
    if (content == nullptr)
        return slots;
    const auto selected = content->getIntAttribute ("selectedTabNum");
    for (auto* pattern : content->getChildWithTagNameIterator ("ProgressionPattern"))
    {
        if (pattern->getIntAttribute ("tabIdx", -1) != selected)
            continue;
        for (auto* slot : pattern->getChildWithTagNameIterator ("ProgressionSlot"))
        {
            const auto index = slot->getIntAttribute ("idx", -1);
            if (index < 0 || index >= 8)
                continue;
            if ((int) slots.size() <= index)
                slots.resize ((size_t) index + 1);
            if (auto* item = slot->getChildByName ("PlayableItem"))
                for (auto* note : item->getChildWithTagNameIterator ("MidiNote"))
                    slots[(size_t) index].insert (note->getIntAttribute ("number"));
        }
    }
    while (! slots.empty() && slots.back().empty())
        slots.pop_back();
    return slots;
}

std::string describe (const std::vector<Chord>& chords)
{
    std::string text;
    for (const auto& chord : chords)
    {
        text += "{";
        for (auto n : chord)
            text += " " + std::to_string (n);
        text += " } ";
    }
    return text;
}

/** Groups note-ons that start together into chords, in time order. */
std::vector<Chord> chordsOf (const std::vector<NoteEvent>& onsets, juce::int64 window = 64)
{
    std::vector<Chord> chords;
    juce::int64 start = -1;
    for (const auto& e : onsets)
    {
        if (start < 0 || e.time - start > window)
        {
            chords.emplace_back();
            start = e.time;
        }
        chords.back().insert (e.pitch);
    }
    return chords;
}

juce::MidiBuffer keyEvent (int pitch, bool on)
{
    juce::MidiBuffer midi;
    midi.addEvent (on ? juce::MidiMessage::noteOn (1, pitch, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, pitch),
                   0);
    return midi;
}

/** A host's track as a drop target on the screen: an X window that takes XDND drops of files
    (text/uri-list) as a DAW's arrangement does, and keeps the files it was given. */
struct DropTarget
{
    explicit DropTarget (juce::Rectangle<int> area)
        : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;
        const auto atom = [this] (const char* name) { return XInternAtom (display, name, False); };
        aware = atom ("XdndAware");
        enter = atom ("XdndEnter");
        position = atom ("XdndPosition");
        status = atom ("XdndStatus");
        drop = atom ("XdndDrop");
        finished = atom ("XdndFinished");
        selection = atom ("XdndSelection");
        copy = atom ("XdndActionCopy");
        uriList = atom ("text/uri-list");
        property = atom ("HARVEX_TEST_DROP");

        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0x303030;
        window = XCreateWindow (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                (unsigned) area.getWidth(), (unsigned) area.getHeight(), 0, CopyFromParent, InputOutput,
                                nullptr /* the parent's visual */, CWOverrideRedirect | CWBackPixel, &attributes);
        const long version = 5;
        XChangeProperty (display, window, aware, XA_ATOM, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (&version), 1);
        XMapRaised (display, window);
        XSync (display, False);
    }

    ~DropTarget()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    /** Answers the source's messages that have arrived. */
    void serve()
    {
        while (display != nullptr && XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            if (event.type == ClientMessage)
            {
                const auto& message = event.xclient;
                source = (::Window) message.data.l[0];
                if (message.message_type == enter)
                    entered = true;
                else if (message.message_type == position)
                    reply (status, 1 | 2, copy);
                else if (message.message_type == drop)
                    XConvertSelection (display, selection, uriList, property, window, (Time) message.data.l[2]);
            }
            else if (event.type == SelectionNotify && event.xselection.property != None)
            {
                Atom type = None;
                int format = 0;
                unsigned long items = 0, left = 0;
                unsigned char* data = nullptr;
                if (XGetWindowProperty (display, window, property, 0, 65536, True, AnyPropertyType, &type, &format,
                                        &items, &left, &data) == Success &&
                    data != nullptr)
                {
                    for (auto line :
                         juce::StringArray::fromLines (juce::String::fromUTF8 ((const char*) data, (int) items)))
                        if (line.trim().startsWith ("file://"))
                            files.add (juce::URL::removeEscapeChars (
                                line.trim().fromFirstOccurrenceOf ("file://", false, false)));
                    XFree (data);
                }
                reply (finished, 1, copy);
            }
        }
    }

    void reply (Atom type, long flags, Atom action)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = source;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) window;
        event.xclient.data.l[1] = flags;
        event.xclient.data.l[4] = (long) action;
        if (type == finished)
            event.xclient.data.l[2] = (long) action;
        XSendEvent (display, source, False, NoEventMask, &event);
        XFlush (display);
    }

    Display* display;
    ::Window window = 0, source = 0;
    Atom aware{}, enter{}, position{}, status{}, drop{}, finished{}, selection{}, copy{}, uriList{}, property{};
    bool entered = false;
    juce::StringArray files;
};

/** The note-ons of a MIDI file: tick and pitch, in time order. */
[[maybe_unused]] std::vector<std::pair<double, int>> notesOfFile (const juce::File& file, short& ticksPerQuarter)
{
    std::vector<std::pair<double, int>> notes;
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    if (! in.openedOk() || ! midi.readFrom (in))
        return notes;
    ticksPerQuarter = midi.getTimeFormat();
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* e : *midi.getTrack (t))
            if (e->message.isNoteOn())
                notes.emplace_back (e->message.getTimeStamp(), e->message.getNoteNumber());
    std::sort (notes.begin(), notes.end());
    return notes;
}

// Points of the 1000 x 700 main view, from the views' layouts.
constexpr int tileY = 243; // the chord-set page's tiles (browser band at y 178)
int tileX (int i)
{
    return 164 + 92 * i;
} // 80 px tiles every 92 px from x 124
constexpr int slotY = 652; // the compact builder's slots (builder at y 572)
int slotX (int i)
{
    return 164 + 92 * i;
} // slots of 92 px from x 113, the tile 11 px in
const juce::Point<int> songsNext{535, 192};   // the Songs picker's next arrow
const juce::Point<int> chordButton{973, 115}; // the quick navigation's CHORD
const juce::Point<int> editorClose{977, 186}; // the chord editor's close button
const juce::Point<int> builderBind{970, 651}; // the builder's bind indicator
const juce::Point<int> dragButton{925, 668};  // the builder's MIDI drag button
const juce::Point<int> cog{975, 26};          // the header's settings button
const juce::Point<int> playbackSection{770, 57};
const juce::Point<int> arpeggioToggle{790, 364};
const juce::Point<int> sideMenuClose{740, 20};
const juce::Point<int> restingPlace{60, 22}; // on the header's logo side, over nothing that reacts

/** The centre of a white key on the on-screen piano (C1 at its left edge, 24 px keys from x 127). */
int whiteKeyX (int pitch)
{
    int whites = 0;
    for (int p = 36; p < pitch; ++p)
        if (! juce::MidiMessage::isMidiNoteBlack (p))
            ++whites;
    return 127 + 24 * whites + 12;
}
} // namespace

TEST (PluginHostEditor, TheInstrumentFromBrowsingAChordSetToARestoredSession)
{
    const QuietSettings quiet;

    auto plugin = loadPrepared (instrumentBundle, Host::blockSize);
    ASSERT_NE (plugin, nullptr);
    const ClickingDisplay xServer;
    ASSERT_TRUE (xServer.hasXTest()) << "no X display with XTEST";
    auto* display = xServer.get();

    // The host's transport drives playback.
    const auto chunk =
        chunkOf (*juce::parseXML (R"(<Harvex version="2.2.0"><HarvexState><InfoState versionNumber="2.2.0"/>)"
                                  R"(<TriggerState externalPlayback="1"/>)"
                                  R"(<ProgressionContent selectedTabNum="0" isEditingIndex="-1" isEditingTabNum="-1">)"
                                  R"(<ProgressionPattern tabIdx="0" tabName="Pattern 1"/></ProgressionContent>)"
                                  R"(</HarvexState></Harvex>)"));
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());

    Host host (*plugin);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 1000);
    Hands hands{display, showUntilMapped (*editor, display),
                [&host] (int ms) { host.run (juce::jmax (1, ms / 10), {}, 10); }};

    // Browsing: the Songs picker's next arrow opens the first song set on the chord-set page.
    const juce::Rectangle<int> tileRow (124, 215, 368, 56);
    const auto emptyRow = hands.pixels (tileRow);
    hands.click (songsNext.x, songsNext.y);
    host.runUntil ([&] { return hands.pixels (tileRow) != emptyRow; }, 100);
    EXPECT_EQ (savedProperty (*plugin, "BrowserState", "selectedBrowserTab"), "song");
    EXPECT_NE (savedProperty (*plugin, "BrowserState", "chordSetUUID"), juce::Uuid::null().toString());
    EXPECT_NE (hands.pixels (tileRow), emptyRow) << "the set's tiles show";

    // Previewing: each of the first four tiles sounds its chord while pressed and stops on release.
    std::vector<Chord> previewed;
    for (int i = 0; i < 4; ++i)
    {
        hands.moveTo (tileX (i), tileY);
        const auto first = host.output.size();
        hands.button (true);
        host.runUntil ([&] { return ! host.onsetsSince (first).empty(); }, 100);
        host.run (10);
        previewed.push_back (host.sounding());
        hands.button (false);
        host.runUntil ([&] { return host.sounding().empty(); }, 100);
        EXPECT_TRUE (host.sounding().empty()) << "tile " << i << " stops sounding on release";
    }
    for (const auto& chord : previewed)
        EXPECT_GE (chord.size(), 3u) << describe (previewed);

    // Four drags from the tiles into the builder's first four slots: each slot shows its tile.
    const auto slotArea = [] (int i) { return juce::Rectangle<int> (slotX (i) - 40, slotY - 28, 80, 56); };
    for (int i = 0; i < 4; ++i)
    {
        const auto emptySlot = hands.pixels (slotArea (i));
        hands.drag ({tileX (i), tileY}, {slotX (i), slotY});
        host.runUntil ([&] { return savedSlots (*plugin).size() > (size_t) i; }, 100);
        EXPECT_NE (hands.pixels (slotArea (i)), emptySlot) << "slot " << i << " shows the dropped tile";
    }
    ASSERT_EQ (savedSlots (*plugin), previewed) << describe (savedSlots (*plugin));

    // The host's transport plays: the four chords come out in the order of the slots, two beats
    // (a second at 120 beats a minute) each, and the pattern ends there.
    hands.moveTo (restingPlace.x, restingPlace.y);
    const auto beforePlay = host.output.size();
    host.transport.playing = true;
    host.runUntil ([&] { return chordsOf (host.onsetsSince (beforePlay)).size() >= 4; }, 600, 1);
    host.run (150, {}, 1);
    const auto onsets = host.onsetsSince (beforePlay);
    EXPECT_EQ (chordsOf (onsets), previewed) << describe (chordsOf (onsets));
    std::vector<juce::int64> starts;
    for (const auto& e : onsets)
        if (starts.empty() || e.time - starts.back() > 64)
            starts.push_back (e.time);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR ((double) (starts[i] - starts[i - 1]), 48000.0, 600.0) << "chord " << i;
    host.transport.playing = false;
    host.runUntil ([&] { return host.sounding().empty(); }, 200);
    EXPECT_TRUE (host.sounding().empty()) << "the transport's stop ends the chord";

    // The chord editor: CHORD opens it on the first slot, whose keys the piano shows; one more key
    // on the piano adds that note to the chord, and the close button closes the editor.
    const juce::Rectangle<int> overlayArea (0, 300, 1000, 200);
    const auto withoutEditor = hands.pixels (overlayArea);
    hands.click (chordButton.x, chordButton.y);
    host.runUntil ([&] { return savedProperty (*plugin, "DisplayState", "isEditingChord") == "1"; }, 100);
    host.runUntil ([&] { return hands.pixels (overlayArea) != withoutEditor; }, 100);
    EXPECT_NE (hands.pixels (overlayArea), withoutEditor) << "the chord editor shows";
    auto edited = previewed[0];
    auto added = *edited.rbegin() + 1;
    while (juce::MidiMessage::isMidiNoteBlack (added))
        ++added;
    edited.insert (added);
    hands.click (whiteKeyX (added), 155);
    host.runUntil ([&] { return ! savedSlots (*plugin).empty() && savedSlots (*plugin)[0] == edited; }, 100);
    EXPECT_EQ (savedSlots (*plugin)[0], edited) << describe (savedSlots (*plugin));
    hands.click (editorClose.x, editorClose.y);
    host.runUntil ([&] { return savedProperty (*plugin, "DisplayState", "isEditingChord") != "1"; }, 100);
    EXPECT_NE (savedProperty (*plugin, "DisplayState", "isEditingChord"), "1") << "the editor closed";

    // Undo and redo with the keys the editor binds.
    hands.moveTo (restingPlace.x, restingPlace.y);
    hands.key (XK_z, {XK_Control_L});
    host.runUntil ([&] { return savedSlots (*plugin)[0] == previewed[0]; }, 100);
    EXPECT_EQ (savedSlots (*plugin)[0], previewed[0]) << "undone: " << describe (savedSlots (*plugin));
    hands.key (XK_z, {XK_Control_L, XK_Shift_L});
    host.runUntil ([&] { return savedSlots (*plugin)[0] == edited; }, 100);
    EXPECT_EQ (savedSlots (*plugin)[0], edited) << "redone: " << describe (savedSlots (*plugin));

    // Mapping: the builder's bind indicator binds the pattern to the white keys from C1; each key
    // played into the instrument sounds its slot's chord.
    hands.click (builderBind.x, builderBind.y);
    host.runUntil ([&] { return savedProperty (*plugin, "MappingState", "isMapped") == "1"; }, 100);
    EXPECT_EQ (savedProperty (*plugin, "MappingState", "source"), "4") << "bound to the builder's pattern";
    const auto patternNow = savedSlots (*plugin);
    const int mappedKeys[] = {48, 50, 52, 53};
    for (size_t i = 0; i < 4; ++i)
    {
        const auto first = host.output.size();
        host.run (1, keyEvent (mappedKeys[i], true));
        host.runUntil ([&] { return ! host.onsetsSince (first).empty(); }, 50);
        host.run (5);
        EXPECT_EQ (host.sounding(), patternNow[i]) << "key " << mappedKeys[i];
        host.run (1, keyEvent (mappedKeys[i], false));
        host.runUntil ([&] { return host.sounding().empty(); }, 50);
        EXPECT_TRUE (host.sounding().empty()) << "key " << mappedKeys[i] << " released";
    }

    // The side menu's arpeggio: the cog, PLAYBACK, the ARPEGGIO switch. A held key now plays its
    // chord's notes one after another.
    const juce::Rectangle<int> underTheMenu (720, 215, 230, 56);
    const auto withoutMenu = hands.pixels (underTheMenu);
    hands.click (cog.x, cog.y);
    host.runUntil ([&] { return savedProperty (*plugin, "DisplayState", "isSideMenuOpen") == "1"; }, 100);
    // The panel's slide, until the menu covers the row and stands still.
    auto withMenu = hands.pixels (underTheMenu);
    host.runUntil (
        [&]
        {
            auto now = hands.pixels (underTheMenu);
            std::swap (now, withMenu);
            return now == withMenu && withMenu != withoutMenu;
        },
        100, 20);
    EXPECT_NE (withMenu, withoutMenu) << "the side menu shows";
    hands.click (playbackSection.x, playbackSection.y);
    hands.click (arpeggioToggle.x, arpeggioToggle.y);
    host.runUntil ([&] { return savedProperty (*plugin, "ArpState", "isArpOn") == "1"; }, 100);
    ASSERT_EQ (savedProperty (*plugin, "ArpState", "isArpOn"), "1");
    {
        const auto first = host.output.size();
        host.run (1, keyEvent (mappedKeys[1], true));
        host.runUntil ([&] { return host.onsetsSince (first).size() >= 4; }, 300);
        host.run (1, keyEvent (mappedKeys[1], false));
        host.runUntil ([&] { return host.sounding().empty(); }, 100);
        const auto notes = host.onsetsSince (first);
        ASSERT_GE (notes.size(), 3u);
        std::set<juce::int64> times;
        for (const auto& n : notes)
        {
            times.insert (n.time);
            EXPECT_EQ (patternNow[1].count (n.pitch), 1u) << n.pitch << " is one of the chord's notes";
        }
        EXPECT_EQ (times.size(), notes.size()) << "one note at a time";
    }
    hands.click (sideMenuClose.x, sideMenuClose.y);
    host.runUntil ([&] { return savedProperty (*plugin, "DisplayState", "isSideMenuOpen") != "1"; }, 100);
    // Until the screen has left the menu's picture and stands still: a slow render thread may not
    // have drawn a frame of the slide between two looks.
    auto underTheMenuNow = hands.pixels (underTheMenu);
    host.runUntil (
        [&]
        {
            auto now = hands.pixels (underTheMenu);
            std::swap (now, underTheMenuNow);
            return now == underTheMenuNow && underTheMenuNow != withMenu;
        },
        100, 100);
    EXPECT_NE (underTheMenuNow, withMenu) << "the side menu has slid away";

    // Drag-out, as a user drags onto a host's track: a chord tile drops its chord there as a MIDI
    // file, then the builder's drag button the progression. Both run under AddressSanitizer too,
    // where a drag image that JUCE freed inside the mouse event would stop it.
    DropTarget track ({1250, 250, 400, 300});
    ASSERT_NE (track.display, nullptr);
    const auto serve = [&track, &host] (int ms)
    {
        for (int t = 0; t < ms; t += 10)
        {
            track.serve();
            host.run (1, {}, 10);
        }
        track.serve();
    };
    Hands outward{display, hands.origin, serve};
    const juce::Point<int> onTheTrack{1400 - hands.origin.x, 400 - hands.origin.y};
    {
        // Held outside the window for a second: JUCE hands a drag that passed over a target inside
        // to the outside only after 700 ms over none.
        outward.moveTo (tileX (1), tileY);
        outward.button (true);
        for (int i = 1; i <= 16; ++i)
        {
            const auto p =
                juce::Point<int> (tileX (1), tileY) + (onTheTrack - juce::Point<int> (tileX (1), tileY)) * i / 16;
            outward.moveTo (p.x, p.y);
        }
        for (int i = 0; i < 30 && ! track.entered; ++i)
            outward.moveTo (onTheTrack.x + (i % 2), onTheTrack.y);
        // The track's answer to the position reaches the plug-in before the release, as a hand
        // that stops over a track gives it time to.
        for (int i = 0; i < 6; ++i)
            outward.moveTo (onTheTrack.x + (i % 2), onTheTrack.y);
        outward.button (false);
        for (int i = 0; i < 100 && track.files.isEmpty(); ++i)
            serve (20);
        EXPECT_TRUE (track.entered) << "the tile's drag reached the track";
        ASSERT_EQ (track.files.size(), 1) << track.files.joinIntoString (", ");
        short tileTicks = 0;
        Chord pitches;
        for (const auto& note : notesOfFile (juce::File (track.files[0]), tileTicks))
            pitches.insert (note.second);
        EXPECT_EQ (pitches, previewed[1]) << "the tile's chord: " << describe ({pitches});
        track.files.clear();
        track.entered = false;
        serve (300);
    }
    outward.drag ({dragButton.x, dragButton.y}, onTheTrack, 16);
    for (int i = 0; i < 100 && track.files.isEmpty(); ++i)
        serve (20);
    EXPECT_TRUE (track.entered) << "the drag reached the track";
    ASSERT_EQ (track.files.size(), 1) << track.files.joinIntoString (", ");
    const juce::File dropped (track.files[0]);
    EXPECT_TRUE (dropped.hasFileExtension ("mid")) << dropped.getFullPathName();
    // Two beats of 960 ticks a slot, in the slots' order, as arpeggios now: one note at a time.
    short ticks = 0;
    const auto notes = notesOfFile (dropped, ticks);
    std::vector<Chord> perSlot;
    std::set<double> fileOnsets;
    for (const auto& [tick, pitch] : notes)
    {
        const auto slot = (size_t) (tick / (2 * 960));
        if (perSlot.size() <= slot)
            perSlot.resize (slot + 1);
        perSlot[slot].insert (pitch);
        EXPECT_TRUE (fileOnsets.insert (tick).second) << "two notes start at tick " << tick;
    }
    EXPECT_EQ (perSlot, patternNow) << describe (perSlot);
    EXPECT_EQ (ticks, 960);

    // The host saves its state and loads it into a fresh instance, whose editor shows the same
    // screen once the user has closed the notifications each brought (the drag's, the new
    // instance's sound library).
    hands.moveTo (restingPlace.x, restingPlace.y);
    host.run (10);
    closeNotifications (hands);
    // Pulsing controls (a bound indicator, an active performance block) change by themselves: the
    // pixels that change while the screen is left alone are not compared.
    const juce::Rectangle<int> screen (0, 0, 1000, 700);
    const auto before = hands.pixels (screen);
    std::vector<bool> pulsing (before.size(), false);
    for (int frame = 0; frame < 10; ++frame)
    {
        host.run (20, {}, 10);
        const auto later = hands.pixels (screen);
        for (size_t i = 0; i < later.size() && i < before.size(); ++i)
            pulsing[i] = pulsing[i] || later[i] != before[i];
    }
    const auto pulsingCount = std::count (pulsing.begin(), pulsing.end(), true);
    EXPECT_LT (pulsingCount, (long) before.size() / 50) << "most of the screen stands still";
    const auto saved = saveState (*plugin);
    editor.reset();

    auto restored = loadPrepared (instrumentBundle, Host::blockSize);
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    Host restoredHost (*restored);
    std::unique_ptr<juce::AudioProcessorEditor> restoredEditor (restored->createEditor());
    ASSERT_NE (restoredEditor, nullptr);
    Hands restoredHands{display, showUntilMapped (*restoredEditor, display),
                        [&restoredHost] (int ms) { restoredHost.run (juce::jmax (1, ms / 10), {}, 10); }};
    restoredHands.moveTo (restingPlace.x, restingPlace.y);
#if defined(__SANITIZE_ADDRESS__)
    // At the sanitizer's pace a key the arpeggio sounded last may still be lit on the piano.
    const juce::Rectangle<int> ringing (125, 60, 820, 110);
#else
    const juce::Rectangle<int> ringing;
#endif
    // What differs from the saved screen, leaving out the pulsing pixels.
    const auto differing = [&] (bool listThem, juce::RectangleList<int>* where)
    {
        const auto after = restoredHands.pixels (screen);
        if (after.size() != before.size())
            return (int) before.size();
        int count = 0;
        for (size_t i = 0; i < after.size(); ++i)
            if (! pulsing[i] && ! ringing.contains ((int) i % 1000, (int) i / 1000) &&
                ! looksAlike (after[i], before[i]))
            {
                ++count;
                if (listThem && where != nullptr)
                    where->addWithoutMerging ({(int) i % 1000, (int) i / 1000, 1, 1});
            }
        if (listThem)
            writeScreenshot (pictureOf (after, 1000, 700), "walkthrough-instrument-restored");
        return count;
    };
    restoredHost.runUntil (
        [&]
        {
            closeNotifications (restoredHands);
            return differing (false, nullptr) == 0;
        },
        150, 40);
    writeScreenshot (pictureOf (before, 1000, 700), "walkthrough-instrument-saved");
    juce::RectangleList<int> left;
    const auto count = differing (true, &left);
    left.consolidate();
    juce::StringArray areas;
    for (const auto& r : left)
        if (areas.size() < 12)
            areas.add (r.toString());
    EXPECT_EQ (count, 0) << "the restored editor differs in " << areas.joinIntoString ("; ")
                         << " (build/test-artifacts/walkthrough-instrument-*.png)";
    EXPECT_EQ (savedSlots (*restored), patternNow);
    EXPECT_EQ (savedProperty (*restored, "ArpState", "isArpOn"), "1");
    EXPECT_EQ (savedProperty (*restored, "MappingState", "isMapped"), "1");

    restoredEditor.reset();
    restored->releaseResources();
    plugin->releaseResources();
}
