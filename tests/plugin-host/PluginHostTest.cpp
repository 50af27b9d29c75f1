#include "PluginHostSupport.h"

#include <algorithm>
#include <set>
#include <vector>

namespace
{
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
    auto plugin = loadPrepared (instrumentBundle, 512);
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
    auto plugin = loadPrepared (instrumentBundle, 512);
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
    auto plugin = loadPrepared (effectBundle, blockSize);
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

#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine, so the resident size only grows; its leak
    // check at exit judges this run instead, and a hundred cycles at its pace would outlast the
    // test's time on a busy machine, so forty do.
    for (int i = 0; i < 40; ++i)
        cycle (i);
#else
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    const auto before = harvex::test::residentKilobytes();

    for (int i = 0; i < 100; ++i)
        cycle (i);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    auto growth = harvex::test::residentKilobytes() - before;

    // A leak grows with every hundred cycles; what a busy machine leaves waiting in the message
    // loop or the allocator's caches does not, so a second hundred tells them apart.
    if (growth >= 2048 && std::getenv ("HARVEX_FORCE_OPENGL") == nullptr)
    {
        const auto middle = harvex::test::residentKilobytes();
        for (int i = 0; i < 100; ++i)
            cycle (i);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        growth = juce::jmin (growth, harvex::test::residentKilobytes() - middle);
    }
    std::printf ("%lld kB more resident after 100 cycles\n", (long long) growth);
    // Forced onto Mesa's software GL (which users never get), each context starts the renderer's
    // own threads, whose allocator arenas a busy machine leaves grown: that run checks the
    // cycles' soundness, not the resident size.
    if (std::getenv ("HARVEX_FORCE_OPENGL") == nullptr)
    {
        EXPECT_LT (growth, 2048) << growth << " kB more resident after 100 cycles";
    }
#endif

    // The last size the user gave is the one the next editor opens at.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
    EXPECT_EQ (editor->getWidth(), 840);
    editor.reset();
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Bundles, PluginHost,
                          testing::Values (instrumentBundle, effectBundle),
                          [] (const auto& testInfo) { return testInfo.param.isInstrument ? std::string ("Instrument") : std::string ("AudioEffect"); });

