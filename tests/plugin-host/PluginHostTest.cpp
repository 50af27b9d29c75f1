#include "PointerClicks.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <set>
#include <unistd.h>
#include <vector>

namespace
{
struct Variant
{
    const char* bundle;
    const char* name;
    bool isInstrument;
    const char* category;
};

std::unique_ptr<juce::AudioPluginInstance> load (const Variant& v, juce::PluginDescription& description)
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
std::unique_ptr<juce::AudioPluginInstance> loadPrepared (const Variant& v, int blockSize = 512)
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

bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (c, i)))
                return false;
    return true;
}

void render (juce::AudioPluginInstance& plugin, int blocks, bool withMidi)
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

// One or two properties of every record, in their stored text form; the last three records are
// never restored from a document.
struct RecordValues
{
    const char* record;
    std::vector<std::pair<const char*, const char*>> properties;
    bool restored;
};

const std::vector<RecordValues>& changedRecords()
{
    static const std::vector<RecordValues> records{
        {"InfoState", {{"versionNumber", "2.2.0"}}, true},
        {"DisplayState", {{"font", "Serif"}, {"uiWidth", "1200"}}, true},
        {"AnalyserState", {{"analyserSource", "audio"}}, true},
        {"AudioState", {{"playbackSoundId", "12"}}, true},
        {"TriggerState", {{"scaleLock", "1"}, {"mappedOctave", "4"}}, true},
        // The open pad panel maps the selected second pattern again after a load: source 6.
        {"MappingState", {{"source", "6"}}, true},
        {"ArpState", {{"arpPatternId", "7"}}, true},
        {"StrumState", {{"strumProfileId", "3"}}, true},
        {"ExpressionState", {{"expressionSetUuid", "6cdaaeaa81d84ba68907efd8ebfe4846"}}, true},
        {"VoicingState", {{"voicingProfileId", "4"}}, true},
        {"HumanizeState", {{"humanizeProfileId", "2"}}, true},
        {"BrowserState", {{"selectedTransposition", "5"}}, true},
        {"FilterState", {{"textFilter", "maj"}}, true},
        {"ScaleExplorerState", {{"selectedDisplayMode", "variations"}}, true},
        {"ProgressionState", {{"isPadOpen", "1"}}, true},
        {"ModulationState", {{"triadNum", "4"}}, true},
        {"MultiSelectModel", {{"isMultiSelect", "1"}}, false},
        {"ReverbState", {{"roomSize", "0.9"}}, false},
        {"FlutterState", {{"lfoOneFreq", "0.5"}}, false},
    };
    return records;
}

juce::MemoryBlock chunkOf (const juce::XmlElement& document)
{
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (document, chunk);
    return chunk;
}

// JUCE's VST3 host keeps the plug-in's own chunk, base64-encoded, in the "IComponent" element of a
// document of its own; the plug-in's wrapper may append its private data after the chunk.
juce::MemoryBlock hostStateFor (const void* pluginChunk, size_t size)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")
        ->addTextElement (juce::MemoryBlock (pluginChunk, size).toBase64Encoding());
    return chunkOf (state);
}

juce::MemoryBlock pluginChunkOf (const juce::MemoryBlock& hostState)
{
    auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    juce::MemoryBlock component;
    if (head != nullptr)
        if (auto* element = head->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
}

void setPluginChunk (juce::AudioPluginInstance& plugin, const void* data, size_t size)
{
    const auto hostState = hostStateFor (data, size);
    plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

// Two patterns: a rest and a C major triad in the second, which is selected and loops.
const char* progressionContent()
{
    return R"(<ProgressionContent selectedTabNum="1" isEditingIndex="-1" isEditingTabNum="-1" isLooping="1">)"
           R"(<ProgressionPattern tabIdx="0" tabName="Intro"/>)"
           R"(<ProgressionPattern tabIdx="1" tabName="Verse">)"
           R"(<ProgressionSlot idx="0" repeat="2"><PlayableItem/></ProgressionSlot>)"
           R"(<ProgressionSlot idx="1" octave="4" arpPatternId="3" groupId="2"><PlayableItem>)"
           R"(<MidiNote number="60" velocity="1"/><MidiNote number="64" velocity="100"/>)"
           R"(<MidiNote number="67" velocity="127"/></PlayableItem></ProgressionSlot>)"
           R"(</ProgressionPattern></ProgressionContent>)";
}

juce::MemoryBlock changedStateChunk()
{
    juce::XmlElement document ("Harvex");
    document.setAttribute ("version", "2.2.0");
    auto* state = document.createNewChildElement ("HarvexState");
    for (const auto& r : changedRecords())
    {
        auto* record = state->createNewChildElement (r.record);
        for (const auto& [name, value] : r.properties)
            record->setAttribute (name, value);
    }
    state->addChildElement (juce::parseXML (progressionContent()).release());
    return chunkOf (document);
}

juce::MemoryBlock saveState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock chunk;
    plugin.getStateInformation (chunk);
    return chunk;
}

// The plug-in's chunk inside a saved host state: the magic, the length of the text, the text and
// a zero byte; returns the document it carries.
std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& hostState)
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
} // namespace

class PluginHost : public testing::TestWithParam<Variant> {};

TEST_P (PluginHost, LoadsRendersAndRoundTripsState)
{
    const auto v = GetParam();
    ASSERT_TRUE (juce::File (v.bundle).isDirectory()) << v.bundle;

    juce::PluginDescription description;
    auto plugin = load (v, description);
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (description.name, v.name);
    EXPECT_EQ (description.isInstrument, v.isInstrument);
    EXPECT_EQ (description.category, v.category);
    EXPECT_EQ (plugin->getName(), v.name);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    EXPECT_EQ (plugin->getBusCount (true), 1);
    EXPECT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);

    juce::AudioProcessor::BusesLayout monoLayout, mismatched;
    monoLayout.inputBuses.add (juce::AudioChannelSet::mono());
    monoLayout.outputBuses.add (juce::AudioChannelSet::mono());
    mismatched.inputBuses.add (juce::AudioChannelSet::stereo());
    mismatched.outputBuses.add (juce::AudioChannelSet::mono());
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (monoLayout));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (mismatched));

    plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
    plugin->prepareToPlay (48000.0, 512);
    render (*plugin, 20, true);

    // There is no editor yet, so the properties reach the instance through a state of its own.
    const auto changed = changedStateChunk();
    setPluginChunk (*plugin, changed.getData(), changed.getSize());
    const auto state = saveState (*plugin);
    ASSERT_NE (documentOf (state), nullptr);
    plugin->releaseResources();
    plugin.reset();

    auto restored = load (v, description);
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    restored->prepareToPlay (48000.0, 512);
    render (*restored, 20, true);

    // What the fresh instance saves again carries every restored property.
    const auto again = saveState (*restored);
    EXPECT_EQ (pluginChunkOf (again), pluginChunkOf (state));
    auto document = documentOf (again);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "Harvex");
    auto* element = document->getChildByName ("HarvexState");
    ASSERT_NE (element, nullptr);
    for (const auto& r : changedRecords())
    {
        auto* record = element->getChildByName (r.record);
        ASSERT_NE (record, nullptr) << r.record;
        for (const auto& [name, value] : r.properties)
            EXPECT_EQ (record->getStringAttribute (name, "(absent)"), r.restored ? value : "(absent)")
                << r.record << "." << name;
    }

    // The progression comes back whole: both patterns of eight slots, the rest, the chord with
    // its velocities and the slot's own settings.
    auto* progression = element->getChildByName ("ProgressionContent");
    ASSERT_NE (progression, nullptr);
    EXPECT_EQ (progression->getStringAttribute ("selectedTabNum"), "1");
    EXPECT_EQ (progression->getStringAttribute ("isLooping"), "1");
    ASSERT_EQ (progression->getNumChildElements(), 2);
    EXPECT_EQ (progression->getChildElement (0)->getStringAttribute ("tabName"), "Intro");
    EXPECT_EQ (progression->getChildElement (0)->getNumChildElements(), 8);
    auto* verse = progression->getChildElement (1);
    EXPECT_EQ (verse->getStringAttribute ("tabName"), "Verse");
    ASSERT_EQ (verse->getNumChildElements(), 8);
    auto* rest = verse->getChildElement (0);
    EXPECT_EQ (rest->getStringAttribute ("repeat"), "2");
    ASSERT_NE (rest->getChildByName ("PlayableItem"), nullptr);
    EXPECT_EQ (rest->getChildByName ("PlayableItem")->getNumChildElements(), 0);
    auto* chord = verse->getChildElement (1);
    EXPECT_EQ (chord->getStringAttribute ("octave"), "4");
    EXPECT_EQ (chord->getStringAttribute ("arpPatternId"), "3");
    EXPECT_EQ (chord->getStringAttribute ("groupId"), "2");
    auto* item = chord->getChildByName ("PlayableItem");
    ASSERT_NE (item, nullptr);
    juce::StringArray notes;
    for (auto* note : item->getChildIterator())
        notes.add (note->getStringAttribute ("number") + "/" + note->getStringAttribute ("velocity"));
    EXPECT_EQ (notes.joinIntoString (" "), "60/1 64/100 67/127");
    EXPECT_EQ (verse->getChildElement (2)->getChildByName ("PlayableItem"), nullptr);
    restored->releaseResources();
}

// Every cut of a real chunk, and random bytes: the instance ignores them, keeps its state and
// goes on working.
TEST_P (PluginHost, DamagedStateLeavesAFreshInstanceAsItWas)
{
    const auto v = GetParam();
    juce::PluginDescription description;
    auto plugin = load (v, description);
    ASSERT_NE (plugin, nullptr);

    const auto before = saveState (*plugin);
    const auto real = changedStateChunk();
    const auto* bytes = static_cast<const char*> (real.getData());

    for (size_t size = 0; size < real.getSize(); ++size)
    {
        setPluginChunk (*plugin, bytes, size);
        ASSERT_EQ (saveState (*plugin), before) << "cut at " << size;
    }

    juce::Random random (18);
    for (int i = 0; i < 100; ++i)
    {
        juce::MemoryBlock noise ((size_t) random.nextInt (600));
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        if (i % 2 == 0 && noise.getSize() >= 8)
            std::memcpy (noise.getData(), "VC2!", 4); // past the magic too
        setPluginChunk (*plugin, noise.getData(), noise.getSize());
        ASSERT_EQ (saveState (*plugin), before) << "noise " << i;
        plugin->setStateInformation (noise.getData(), (int) noise.getSize());
        ASSERT_EQ (saveState (*plugin), before) << "unwrapped noise " << i;
    }

    // The real chunk still restores afterwards.
    setPluginChunk (*plugin, bytes, real.getSize());
    auto document = documentOf (saveState (*plugin));
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (
        document->getChildByName ("HarvexState")->getChildByName ("ArpState")->getStringAttribute ("arpPatternId"),
        "7");

    plugin->setPlayConfigDetails (2, 2, 48000.0, 512);
    plugin->prepareToPlay (48000.0, 512);
    render (*plugin, 5, true);
    plugin->releaseResources();
}

// A fresh instance listens for audio detection, so the audio effect lets the track's audio through
// and the instrument replaces it with its own (silent) output.
TEST_P (PluginHost, TrackAudioPassesOnlyThroughTheAudioEffect)
{
    const auto v = GetParam();
    auto plugin = loadPrepared (v);
    ASSERT_NE (plugin, nullptr);

    juce::AudioBuffer<float> buffer (2, 512);
    for (int block = 0; block < 4; ++block)
    {
        for (int i = 0; i < 512; ++i)
        {
            buffer.setSample (0, i, 1.0f);
            buffer.setSample (1, i, -0.25f);
        }
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);

        const auto expectedLeft = v.isInstrument ? 0.0f : 1.0f;
        const auto expectedRight = v.isInstrument ? 0.0f : -0.25f;
        for (int i = 0; i < 512; i += 37)
        {
            ASSERT_EQ (buffer.getSample (0, i), expectedLeft) << "block " << block << " sample " << i;
            ASSERT_EQ (buffer.getSample (1, i), expectedRight) << "block " << block << " sample " << i;
        }
    }
    plugin->releaseResources();
}

// The engine counts whole ticks (960 a beat): a note leaves on the tick it came in on, which at
// 48 kHz and 90 to 120 beats a minute is at most 34 samples away.
TEST_P (PluginHost, NotesComeOutWithTheirTiming)
{
    const auto v = GetParam();
    auto plugin = loadPrepared (v);
    ASSERT_NE (plugin, nullptr);

    struct Step
    {
        int status, position;
    };
    juce::AudioBuffer<float> buffer (2, 512);
    for (auto step : { Step { 0x90, 96 }, Step { 0x80, 300 }, Step { 0x90, 0 }, Step { 0x80, 511 } })
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage (step.status, 62, step.status == 0x90 ? 100 : 0), step.position);
        plugin->processBlock (buffer, midi);

        std::vector<std::pair<int, int>> notes; // status, offset
        for (const auto meta : midi)
            if (meta.numBytes == 3 && meta.data[1] == 62)
                notes.emplace_back (meta.data[0] & 0xf0, meta.samplePosition);
        ASSERT_EQ (notes.size(), 1u) << step.position;
        EXPECT_EQ (notes[0].first, step.status);
        EXPECT_LE (std::abs (notes[0].second - step.position), 34) << step.position;
        EXPECT_LE (notes[0].second, step.position);
    }
    plugin->releaseResources();
}

// The whole engine on the built instrument: the pad panel's first pattern of four chords is mapped
// to the white keys from 48, and the mapped keys play an "Up" arpeggio of sixteenths at half
// length. Without a transport the tempo is 90 bpm: at 48 kHz a sixteenth (240 ticks) is 8000
// samples, and blocks of 400 samples are 12 whole ticks.
TEST (PluginHostEngine, MappedTabPlaysItsChordsAsArpeggiosAtTheirSampleOffsets)
{
    const Variant instrument{HARVEX_INSTRUMENT_BUNDLE, "Harvex 2", true, "Instrument"};
    auto plugin = loadPrepared (instrument, 400);
    ASSERT_NE (plugin, nullptr);

    const std::vector<std::vector<int>> chords{{60, 64, 67}, {62, 65, 69}, {64, 67, 71}, {65, 69, 72}};
    juce::XmlElement document ("Harvex");
    document.setAttribute ("version", "2.2.0");
    auto* state = document.createNewChildElement ("HarvexState");
    state->createNewChildElement ("InfoState")->setAttribute ("versionNumber", "2.2.0");
    state->createNewChildElement ("ProgressionState")->setAttribute ("isPadOpen", "1");
    auto* mapping = state->createNewChildElement ("MappingState");
    mapping->setAttribute ("isMapped", "1");
    mapping->setAttribute ("source", "5");
    auto* arp = state->createNewChildElement ("ArpState");
    arp->setAttribute ("isArpOn", "1");
    arp->setAttribute ("arpPatternId", "1");
    arp->setAttribute ("arpTimingId", "13");
    arp->setAttribute ("arpNoteDurationPercentage", "50");
    arp->setAttribute ("arpOctaveRange", "1");
    juce::String content (R"(<ProgressionContent selectedTabNum="0" isEditingIndex="-1" isEditingTabNum="-1">)"
                          R"(<ProgressionPattern tabIdx="0" tabName="Verse">)");
    for (size_t slot = 0; slot < chords.size(); ++slot)
    {
        content << "<ProgressionSlot idx=\"" << (int) slot << "\"><PlayableItem>";
        for (auto pitch : chords[slot])
            content << "<MidiNote number=\"" << pitch << "\" velocity=\"100\"/>";
        content << "</PlayableItem></ProgressionSlot>";
    }
    content << "</ProgressionPattern></ProgressionContent>";
    state->addChildElement (juce::parseXML (content).release());
    const auto chunk = chunkOf (document);
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    struct Note
    {
        bool on;
        int pitch, sample;
    };
    std::vector<Note> played;
    juce::AudioBuffer<float> buffer (2, 400);
    int sample = 0;
    const auto block = [&] (juce::MidiBuffer& midi)
    {
        buffer.clear();
        plugin->processBlock (buffer, midi);
        for (const auto meta : midi)
        {
            const auto type = meta.data[0] & 0xf0;
            if (meta.numBytes == 3 && (type == 0x90 || type == 0x80))
                played.push_back ({type == 0x90 && meta.data[2] > 0, meta.data[1], sample + meta.samplePosition});
        }
        sample += 400;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    };
    const auto runUntil = [&] (int end)
    {
        while (sample < end)
        {
            juce::MidiBuffer none;
            block (none);
        }
    };

    runUntil (4800);
    std::vector<Note> expected;
    const auto pattern = [&expected] (const std::vector<int>& chord, int start, int steps)
    {
        for (int step = 0; step < steps; ++step)
        {
            const auto pitch = chord[(size_t) step % chord.size()];
            expected.push_back ({true, pitch, start + step * 8000});
            expected.push_back ({false, pitch, start + step * 8000 + 4000});
        }
    };

    // Key 48, 100 samples into a block, held for three sixteenths.
    juce::MidiBuffer press;
    press.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 100);
    block (press);
    pattern (chords[0], 4900, 3);
    runUntil (28800);

    // Key 50 takes over at a block start and plays two sixteenths of its own chord.
    juce::MidiBuffer second;
    second.addEvent (juce::MidiMessage::noteOff (1, 48), 0);
    second.addEvent (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 100), 0);
    block (second);
    pattern (chords[1], 28800, 2);
    runUntil (44800);

    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::noteOff (1, 50), 0);
    block (off);
    runUntil (60800);

    ASSERT_EQ (played.size(), expected.size());
    for (size_t i = 0; i < played.size(); ++i)
    {
        EXPECT_EQ (played[i].on, expected[i].on) << i;
        EXPECT_EQ (played[i].pitch, expected[i].pitch) << i;
        EXPECT_EQ (played[i].sample, expected[i].sample) << i;
    }
    plugin->releaseResources();
}

// A key mapped to the browser's chord source plays the browser's current chord: the song set
// "Sunken Corridors" opens at its first chord, E minor over B (B3 E4 G4), on the white key 48.
TEST (PluginHostEngine, BrowserMappedKeyPlaysTheCurrentChordSetChord)
{
    auto plugin = loadPrepared (Variant { HARVEX_INSTRUMENT_BUNDLE, "Harvex 2", true, "Instrument" }, 512);
    ASSERT_NE (plugin, nullptr);

    const auto chunk = chunkOf (*juce::parseXML (
        R"(<Harvex version="2.2.0"><HarvexState><InfoState versionNumber="2.2.0"/>)"
        R"(<BrowserState selectedBrowserTab="song" chordSetUUID="281096f81bdb418dbe496628097561c5"/>)"
        R"(<MappingState isMapped="1" source="2"/>)"
        R"(<ProgressionContent selectedTabNum="0" isEditingIndex="-1" isEditingTabNum="-1">)"
        R"(<ProgressionPattern tabIdx="0" tabName="Pattern 1"/></ProgressionContent>)"
        R"(</HarvexState></Harvex>)"));
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    std::vector<int> on;
    juce::AudioBuffer<float> buffer (2, 512);
    for (int block = 0; block < 8 && on.empty(); ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        buffer.clear();
        plugin->processBlock (buffer, midi);
        for (const auto meta : midi)
            if (meta.numBytes == 3 && (meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                on.push_back (meta.data[1]);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    std::sort (on.begin(), on.end());
    EXPECT_EQ (on, (std::vector<int> { 59, 64, 67 }));
    plugin->releaseResources();
}

// With the editor open, the scale explorer of the selected scale (C major, sevenths on every
// degree) holds the keys' binding: the lowest mapped key plays its first chord.
TEST (PluginHostEngine, ScaleExplorerBoundKeyPlaysItsFirstChord)
{
    auto plugin = loadPrepared (Variant { HARVEX_INSTRUMENT_BUNDLE, "Harvex 2", true, "Instrument" }, 512);
    ASSERT_NE (plugin, nullptr);

    const auto chunk = chunkOf (*juce::parseXML (
        R"(<Harvex version="2.2.0"><HarvexState><InfoState versionNumber="2.2.0"/>)"
        R"(<DisplayState selectedScale="ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451"/>)"
        R"(<BrowserState selectedBrowserTab="scales"/>)"
        R"(<ScaleExplorerState isOpen="1" selectedDisplayMode="diatonic" diatonicShapes="1,1,1,1,1,1,1"/>)"
        R"(<MappingState isMapped="1" source="3"/>)"
        R"(</HarvexState></Harvex>)"));
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    std::vector<int> on;
    juce::AudioBuffer<float> buffer (2, 512);
    for (int block = 0; block < 8 && on.empty(); ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        buffer.clear();
        plugin->processBlock (buffer, midi);
        for (const auto meta : midi)
            if (meta.numBytes == 3 && (meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                on.push_back (meta.data[1]);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    std::vector<int> pitchClasses;
    for (auto note : on)
        pitchClasses.push_back (note % 12);
    std::sort (pitchClasses.begin(), pitchClasses.end());
    EXPECT_EQ (pitchClasses, (std::vector<int> { 0, 4, 7, 11 })) << "C maj7";

    editor.reset();
    plugin->releaseResources();
}

// The modulation explorer, reopened with the editor on the SECONDARY SCALE tool, binds the
// unmapped keys to its first row, the selected scale's chords: the white keys from 48 play
// C major's triads, at the explorer's octave.
TEST (PluginHostEngine, KeyBoundToAModulationRowPlaysThatRowsChord)
{
    auto plugin = loadPrepared (Variant{HARVEX_INSTRUMENT_BUNDLE, "Harvex 2", true, "Instrument"}, 512);
    ASSERT_NE (plugin, nullptr);

    const auto chunk = chunkOf (*juce::parseXML (
        R"(<Harvex version="2.2.0"><HarvexState><InfoState versionNumber="2.2.0"/>)"
        R"(<DisplayState selectedScale="ad72b5cb571e401ba882a686c8bdaec6,92345c1c9f7049c7b65fbd1f80e30451"/>)"
        R"(<ModulationState isModulationOpen="1" selectedToolId="1"/>)"
        R"(<ProgressionContent selectedTabNum="0" isEditingIndex="-1" isEditingTabNum="-1">)"
        R"(<ProgressionPattern tabIdx="0" tabName="Pattern 1"/></ProgressionContent>)"
        R"(</HarvexState></Harvex>)"));
    setPluginChunk (*plugin, chunk.getData(), chunk.getSize());

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);

    const auto press = [&plugin] (int key)
    {
        std::vector<int> on;
        juce::AudioBuffer<float> buffer (2, 512);
        for (int block = 0; block < 8 && on.empty(); ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
            buffer.clear();
            plugin->processBlock (buffer, midi);
            for (const auto meta : midi)
                if (meta.numBytes == 3 && (meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                    on.push_back (meta.data[1]);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        juce::MidiBuffer release;
        release.addEvent (juce::MidiMessage::noteOff (1, key), 0);
        juce::AudioBuffer<float> buffer2 (2, 512);
        plugin->processBlock (buffer2, release);
        std::sort (on.begin(), on.end());
        return on;
    };

    EXPECT_EQ (press (48), (std::vector<int>{48, 52, 55})) << "C maj";
    EXPECT_EQ (press (50), (std::vector<int>{50, 53, 57})) << "D min";

    editor.reset();
    plugin->releaseResources();
}

// A validation tool drives audio detection through the state chunk alone: a command chunk starts
// it, the track's audio goes through the effect's input, and the saved state lists the chords.
TEST (PluginHostValidation, AudioDetectionThroughTheStateChunk)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    auto plugin = loadPrepared (Variant { HARVEX_EFFECT_BUNDLE, "HarvexAudio 2", false, "Fx|Generator" }, blockSize);
    ASSERT_NE (plugin, nullptr);

    const auto foundChords = [&plugin]() -> std::unique_ptr<juce::XmlElement>
    {
        auto document = documentOf (saveState (*plugin));
        if (document == nullptr)
            return nullptr;
        auto* data = document->getChildByName ("PluginvalData");
        auto* found = data != nullptr && data->getChildByName ("AudioDetection") != nullptr
                          ? data->getChildByName ("AudioDetection")->getChildByName ("FoundChords")
                          : nullptr;
        return found != nullptr ? std::make_unique<juce::XmlElement> (*found) : nullptr;
    };

    EXPECT_EQ (foundChords(), nullptr);

    // The root in other letters is no command, so it starts nothing.
    const auto send = [&plugin] (const char* tag)
    {
        juce::XmlElement commands (tag);
        commands.createNewChildElement ("StartAudioDetection");
        const auto chunk = chunkOf (commands);
        setPluginChunk (*plugin, chunk.getData(), chunk.getSize());
    };
    send ("pluginvalMessage");
    EXPECT_EQ (foundChords(), nullptr);
    send ("PluginvalMessage");

    auto empty = foundChords();
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->getNumChildElements(), 0);

    // Four triads on their bass notes, each after silence: a tone and two harmonics per note.
    std::vector<float> audio;
    const auto append = [&audio] (const std::vector<int>& pitches, double seconds)
    {
        const auto start = audio.size();
        audio.resize (start + (size_t) (seconds * rate), 0.0f);
        for (auto pitch : pitches)
        {
            const auto hz = 440.0 * std::pow (2.0, (pitch - 69) / 12.0);
            for (size_t i = start; i < audio.size(); ++i)
            {
                const auto t = (double) (i - start) / rate;
                audio[i] += 0.15f * (float) (std::sin (2.0 * M_PI * hz * t) + 0.4 * std::sin (4.0 * M_PI * hz * t)
                                             + 0.2 * std::sin (6.0 * M_PI * hz * t));
            }
        }
    };
    for (const auto& chord : std::vector<std::vector<int>> { { 36, 60, 64, 67 }, { 45, 69, 72, 76 },
                                                             { 41, 65, 69, 72 }, { 43, 67, 71, 74 } })
    {
        append ({}, 0.6);
        append (chord, 1.5);
    }
    append ({}, 0.6);

    juce::AudioBuffer<float> buffer (2, blockSize);
    for (size_t start = 0; start + blockSize <= audio.size(); start += blockSize)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, audio.data() + start, blockSize);
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
        // Faster than real time, but never so fast that the analysis falls a ring behind.
        juce::Thread::sleep (1);
    }

    juce::StringArray names;
    for (int attempt = 0; attempt < 50 && names.size() < 4; ++attempt)
    {
        juce::Thread::sleep (20);
        names.clear();
        if (auto found = foundChords())
            for (auto* chord : found->getChildWithTagNameIterator ("Chord"))
                names.add (chord->getStringAttribute ("name"));
    }
    EXPECT_EQ (names, juce::StringArray ({ "C maj", "A min", "F maj", "G maj" })) << names.joinIntoString (", ");
    plugin->releaseResources();
}

long residentKilobytes()
{
    long pages = 0, resident = 0;
    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return resident * (sysconf (_SC_PAGESIZE) / 1024);
}

// The host opens the editor in a window, resizes it and closes it, a hundred times.
TEST_P (PluginHost, EditorOpensResizesAndClosesAHundredTimes)
{
    auto plugin = loadPrepared (GetParam());
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    const auto cycle = [&plugin] (int i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth() * 7, editor->getHeight() * 10) << editor->getWidth();
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->setSize (i % 2 == 0 ? 1500 : 840, i % 2 == 0 ? 1050 : 588);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        // Deleting the host's window detaches the plug-in's view before the window goes.
        editor.reset();
    };

    for (int i = 0; i < 10; ++i)
        cycle (i);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    const auto before = residentKilobytes();

    for (int i = 0; i < 100; ++i)
        cycle (i);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    auto growth = residentKilobytes() - before;

    // A leak grows with every hundred cycles; what a busy machine leaves waiting in the message
    // loop or the allocator's caches does not, so a second hundred tells them apart.
    if (growth >= 2048)
    {
        const auto middle = residentKilobytes();
        for (int i = 0; i < 100; ++i)
            cycle (i);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        growth = juce::jmin (growth, residentKilobytes() - middle);
    }
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine, so the resident size only grows; its leak
    // check at exit judges this run instead.
    juce::ignoreUnused (growth);
#else
    EXPECT_LT (growth, 2048) << growth << " kB more resident after 100 cycles";
#endif

    // The last size the user gave is the one the next editor opens at.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    EXPECT_EQ (editor->getWidth(), 840);
    editor.reset();
    plugin->releaseResources();
}

// Puts the host's window at the screen's top left and waits until the X server has mapped it, since
// clicks before that go nowhere; returns the view's origin on the screen.
juce::Point<int> showUntilMapped (juce::AudioProcessorEditor& editor, Display* display)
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
void fakeClickAt (Display* display, juce::Point<int> origin, int x, int y, bool release)
{
    XTestFakeMotionEvent (display, -1, origin.x + x, origin.y + y, 0);
    XTestFakeButtonEvent (display, 1, True, 0);
    if (release)
        XTestFakeButtonEvent (display, 1, False, 0);
    XSync (display, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (800);
}

// A host's transport that plays on from the first beat at 120 beats a minute, 4/4.
struct PlayingTransport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setTimeInSamples (samples);
        info.setPpqPosition ((double) samples / 24000.0);
        info.setPpqPositionOfLastBarStart (0.0);
        return info;
    }

    juce::int64 samples = 0;
};

// The user's path through the built plug-in: the quick navigation's CHORD opens the chord editor
// on the selected pattern's first slot, three clicks on the piano make a chord, the close button
// closes the editor, and the host's transport then plays the chord from that slot.
TEST (PluginHostEditor, AChordEditedOnThePianoIsSavedInItsSlotAndPlaysFromIt)
{
    // The quick tour would cover the view the clicks are meant for; it shows for a new version.
    const auto settings = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                              .getChildFile (".config/Quindle Works/Harvex2/Harvex2.settings");
    const auto previousSettings = settings.loadFileAsString();
    settings.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?><PROPERTIES><VALUE name="openGLRendering" val="0"/>)"
                              R"(<VALUE name="guide" val="0"/><VALUE name="currentVersion" val="2.2.0"/></PROPERTIES>)");

    auto plugin = loadPrepared (Variant { HARVEX_INSTRUMENT_BUNDLE, "Harvex 2", true, "Instrument" }, 512);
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

    PlayingTransport transport;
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
    settings.replaceWithText (previousSettings);
}

// The user's path through the built plug-in: with the matrix open on its timing section, the
// next arrow of the first chord's duration makes it "x 1.25", and the host's transport then plays
// that chord a quarter longer than the chords after it.
TEST (PluginHostEditor, ADurationChangedInTheTunerLengthensThePlayedChord)
{
    const auto settings = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                              .getChildFile (".config/Quindle Works/Harvex2/Harvex2.settings");
    const auto previousSettings = settings.loadFileAsString();
    settings.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?><PROPERTIES><VALUE name="openGLRendering" val="0"/>)"
                              R"(<VALUE name="guide" val="0"/><VALUE name="currentVersion" val="2.2.0"/></PROPERTIES>)");

    auto plugin = loadPrepared (Variant { HARVEX_INSTRUMENT_BUNDLE, "Harvex 2", true, "Instrument" }, 512);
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

    PlayingTransport transport;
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
    settings.replaceWithText (previousSettings);
}

// A user's clicks reach the built instrument's editor through the X server: the first closes the
// quick tour that covers a first editor, the second presses a key of the on-screen piano, which
// the next block sends to the MIDI output.
TEST (PluginHostEditor, ClicksCloseTheTourAndPlayAKeyOfThePiano)
{
    auto plugin = loadPrepared (Variant { HARVEX_INSTRUMENT_BUNDLE, "Harvex 2", true, "Instrument" });
    ASSERT_NE (plugin, nullptr);
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE (XTestQueryExtension (display, &event, &error, &major, &minor)) << "the X server has no XTEST";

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
    XCloseDisplay (display);
    plugin->releaseResources();
}

// The user's path through the built instrument's side menu: the cog, PREFERENCES, the theme row's
// next arrow. The session then holds the next theme, and the screen shows the editor in it.
TEST (PluginHostEditor, AThemeChosenInTheSideMenuRepaintsTheOpenEditor)
{
    const auto settings = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                              .getChildFile (".config/Quindle Works/Harvex2/Harvex2.settings");
    const auto previousSettings = settings.loadFileAsString();
    settings.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?><PROPERTIES><VALUE name="openGLRendering" val="0"/>)"
                              R"(<VALUE name="guide" val="0"/><VALUE name="currentVersion" val="2.2.0"/></PROPERTIES>)");

    auto plugin = loadPrepared (Variant { HARVEX_INSTRUMENT_BUNDLE, "Harvex 2", true, "Instrument" });
    ASSERT_NE (plugin, nullptr);
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);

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
    XCloseDisplay (display);
    plugin->releaseResources();
    settings.replaceWithText (previousSettings);
}

// MIDI played into the built instrument with the browser's detect page open, while recording,
// shows as a tile in the detect row; pressing that tile sounds its chord at the MIDI output.
TEST (PluginHostEditor, ADetectedChordShowsAsATileThatSoundsWhenPressed)
{
    auto plugin = loadPrepared (Variant { HARVEX_INSTRUMENT_BUNDLE, "Harvex 2", true, "Instrument" });
    ASSERT_NE (plugin, nullptr);
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE (XTestQueryExtension (display, &event, &error, &major, &minor)) << "the X server has no XTEST";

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
    XCloseDisplay (display);
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Bundles, PluginHost,
                          testing::Values (Variant { HARVEX_INSTRUMENT_BUNDLE, "Harvex 2", true, "Instrument" },
                                           Variant { HARVEX_EFFECT_BUNDLE, "HarvexAudio 2", false, "Fx|Generator" }),
                          [] (const auto& testInfo) { return testInfo.param.isInstrument ? std::string ("Instrument") : std::string ("AudioEffect"); });

// A host window that closes takes the plug-in's X window with it, and a request the plug-in's JUCE
// makes on it in between gets BadWindow. Hosts install an X error handler for this (JUCE's own
// applications ignore every error); this one lets BadWindow pass and counts every other error.
static int otherXErrors = 0;

static int onXError (Display*, XErrorEvent* event)
{
    if (event->error_code != BadWindow)
    {
        ++otherXErrors;
        std::fprintf (stderr, "X error %d (request %d)\n", (int) event->error_code, (int) event->request_code);
    }
    return 0;
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    XSetErrorHandler (onXError);

    // The plug-ins open the user's settings file, so they get a home folder of their own.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("harvex-host-home-" + juce::Uuid().toString());
    home.getChildFile (".config").createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    // Tests render in software: a headless server may have no GLX at all.
    home.getChildFile (".config/Quindle Works/Harvex2").createDirectory();
    home.getChildFile (".config/Quindle Works/Harvex2/Harvex2.settings")
        .replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?><PROPERTIES><VALUE name="openGLRendering" val="0"/></PROPERTIES>)");

    auto result = RUN_ALL_TESTS();
    if (otherXErrors > 0)
    {
        std::fprintf (stderr, "%d X errors other than BadWindow\n", otherXErrors);
        result = 1;
    }
    home.deleteRecursively();

    // The lock file that the settings layer names after the settings file it guards.
    const auto settingsFile = home.getChildFile (".config/Quindle Works/Harvex2/Harvex2.settings");
    const auto lockName = settingsFile.getFileName() + "."
                        + juce::String::toHexString (settingsFile.getFullPathName().hashCode64());
    for (auto* lockFolder : { "/var/tmp", "/tmp" })
        juce::File (lockFolder).getChildFile (lockName).deleteFile();

    return result;
}
