#pragma once

// What the host tests share: loading the built bundles, their state chunks, the host's windows
// and clicks, and a playing transport.

#include "PointerClicks.h"
#include "support/HostTransport.h"
#include "support/RunLoop.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

struct Variant
{
    const char* bundle;
    const char* name;
    bool isInstrument;
    const char* category;
};

inline std::unique_ptr<juce::AudioPluginInstance> load (const Variant& v, juce::PluginDescription& description)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, v.bundle);
    if (found.size() != 1)
        return nullptr;

    description = *found[0];
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

/** A loaded instance, stereo in and out, prepared for 48 kHz and the block size; null when it does not load. */
inline std::unique_ptr<juce::AudioPluginInstance> loadPrepared (const Variant& v, int blockSize = 512)
{
    juce::PluginDescription description;
    auto plugin = load (v, description);
    if (plugin != nullptr)
    {
        plugin->setPlayConfigDetails (2, 2, 48000.0, blockSize);
        plugin->prepareToPlay (48000.0, blockSize);
    }
    return plugin;
}

inline bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (c, i)))
                return false;
    return true;
}

inline void render (juce::AudioPluginInstance& plugin, int blocks, bool withMidi)
{
    juce::AudioBuffer<float> buffer (2, 512);
    for (int block = 0; block < blocks; ++block)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        if (withMidi)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block % 12, (juce::uint8) 100), 10);
            midi.addEvent (juce::MidiMessage::noteOff (1, 60 + block % 12), 400);
        }
        plugin.processBlock (buffer, midi);
        ASSERT_TRUE (allFinite (buffer)) << "block " << block;
    }
}

inline juce::MemoryBlock chunkOf (const juce::XmlElement& document)
{
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (document, chunk);
    return chunk;
}

// JUCE's VST3 host keeps the plug-in's own chunk, base64-encoded, in the "IComponent" element of a
// document of its own; the plug-in's wrapper may append its private data after the chunk.
inline juce::MemoryBlock hostStateFor (const void* pluginChunk, size_t size)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")
        ->addTextElement (juce::MemoryBlock (pluginChunk, size).toBase64Encoding());
    return chunkOf (state);
}

inline juce::MemoryBlock pluginChunkOf (const juce::MemoryBlock& hostState)
{
    auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    juce::MemoryBlock component;
    if (head != nullptr)
        if (auto* element = head->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
}

inline void setPluginChunk (juce::AudioPluginInstance& plugin, const void* data, size_t size)
{
    const auto hostState = hostStateFor (data, size);
    plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

inline juce::MemoryBlock saveState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock chunk;
    plugin.getStateInformation (chunk);
    return chunk;
}

/** Patterns of chords in slot order, as the state chunk keeps them. */
inline juce::String patternsXml (const std::vector<std::vector<std::vector<int>>>& patterns)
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

// The plug-in's chunk inside a saved host state: the magic, the length of the text, the text and
// a zero byte; returns the document it carries.
inline std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& hostState)
{
    const auto chunk = pluginChunkOf (hostState);
    const auto* bytes = static_cast<const char*> (chunk.getData());
    EXPECT_GT (chunk.getSize(), 9u);
    if (chunk.getSize() <= 9)
        return nullptr;

    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_LE (length + 9, chunk.getSize());
    if (length + 9 > chunk.getSize())
        return nullptr;

    EXPECT_EQ (bytes[8 + length], 0);
    const auto rest = chunk.getSize() - length - 9;
    EXPECT_TRUE (rest == 0 ||
                 juce::String (juce::CharPointer_UTF8 (bytes + chunk.getSize() - 15), 15) == "JUCEPrivateData")
        << rest << " bytes after the chunk";
    return juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) length));
}
// Puts the host's window at the screen's top left and waits until the X server has mapped it, since
// clicks before that go nowhere; returns the view's origin on the screen.
inline juce::Point<int> showUntilMapped (juce::AudioProcessorEditor& editor, Display* display)
{
    editor.addToDesktop (0);
    editor.setTopLeftPosition (0, 0);
    editor.setVisible (true);

    const auto window = (::Window) (juce::pointer_sized_int) editor.getWindowHandle();
    for (int i = 0; i < 100; ++i)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable)
            break;
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    return editor.getScreenPosition();
}

// The left button pressed (and released) at a point of the view, through XTEST, and the time the
// plug-in needs to take it in.
inline void fakeClickAt (Display* display, juce::Point<int> origin, int x, int y, bool release)
{
    XTestFakeMotionEvent (display, -1, origin.x + x, origin.y + y, 0);
    XTestFakeButtonEvent (display, 1, True, 0);
    if (release)
        XTestFakeButtonEvent (display, 1, False, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (800);
}

using harvex::test::runLoopUntil;

/** A connection to the X server for a test that clicks and reads the screen, closed when the test
    ends; null without a display. */
class ClickingDisplay
{
public:
    ClickingDisplay() = default;
    ~ClickingDisplay()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* get() const { return display; }

    bool hasXTest() const
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return display != nullptr && XTestQueryExtension (display, &event, &error, &major, &minor);
    }

private:
    Display* display = XOpenDisplay (nullptr);

    JUCE_DECLARE_NON_COPYABLE (ClickingDisplay)
};

inline const Variant instrumentBundle { HARVEX_INSTRUMENT_BUNDLE, "Harvex 2", true, "Instrument" };
inline const Variant effectBundle { HARVEX_EFFECT_BUNDLE, "HarvexAudio 2", false, "Fx|Generator" };

/** Writes the settings a clicking test needs (no quick tour, no welcome for a new version; the
    rendering at its default) and puts the user's back when it goes. */
struct QuietSettings
{
    QuietSettings()
    {
        settings.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?><PROPERTIES>)"
                                  R"(<VALUE name="guide" val="0"/><VALUE name="currentVersion" val="2.2.0"/></PROPERTIES>)");
    }

    ~QuietSettings() { settings.replaceWithText (previous); }

    const juce::File settings = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                    .getChildFile (".config/Quindle Works/Harvex2/Harvex2.settings");
    const juce::String previous = settings.loadFileAsString();
};
