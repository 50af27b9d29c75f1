/*
 * Checks how the processor turns its state tree into the host's binary chunk and reads it back.
 * Most tests build a state in one of two processors, pass it on as a chunk or as handwritten XML,
 * and compare the resulting properties or a second save. Handwritten documents go straight to
 * restoreStateFromXml, past the binary decoding that setStateInformation does first. Some records
 * are kept: a restore leaves them as they are in the receiving instance, so they are compared
 * separately or emptied before two saves are compared. The rest covers damaged chunks, older
 * layouts, a throwing content reader, validation commands and calls from a host's own thread.
 */
#include "core/HarvexAudioProcessor.h"
#include "support/StateFixtures.h"
#include "theory/Chord.h"
#include "theory/RecordedItem.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <thread>

using harvex::PluginVariant;
using harvex::test::changeEveryProperty;
using harvex::test::readKeptRecords;
using harvex::test::readLoadableRecords;

namespace
{
juce::MemoryBlock save (HarvexAudioProcessor& p)
{
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    return chunk;
}

// Gives null when the header or the XML cannot be read, so callers check the result before using
// it.
std::unique_ptr<juce::XmlElement> decode (const juce::MemoryBlock& chunk)
{
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
}

// The document of a chunk as text, with the records that a restore keeps emptied.
juce::String withoutKeptRecords (const juce::MemoryBlock& chunk)
{
    auto xml = decode (chunk);
    if (xml == nullptr)
        return {};

    // Only the attributes go. The emptied elements stay in place, so a missing or reordered record
    // still makes two documents differ.
    for (auto* record : xml->getChildElement (0)->getChildIterator())
        if (harvex::test::isKeptRecord (record->getTagName()))
            record->removeAllAttributes();

    return xml->toString();
}

// ASSERT_NE needs a function returning void and leaves only this helper, so after a failed parse
// the calling test goes on with the state unchanged.
void restore (HarvexAudioProcessor& p, const juce::String& documentText)
{
    auto document = juce::parseXML (documentText);
    ASSERT_NE (document, nullptr) << documentText;
    p.restoreStateFromXml (std::move (document));
}

// The records text is inserted unescaped and must be well-formed XML itself. The default root and
// version match what a save writes.
juce::String document (const juce::String& records, const char* root = "Harvex", const char* version = "2.2.0")
{
    return juce::String ("<") + root + " version=\"" + version + "\"><HarvexState>" + records + "</HarvexState></" +
           root + ">";
}

// EXPECT_NE is used because a function with a return value cannot contain a fatal assertion. An
// unknown name is reported as a failure and null still goes back to the caller.
harvex::ChordPtr chordNamed (const char* name)
{
    auto chord = harvex::getSharedChordByName (name);
    EXPECT_NE (chord, nullptr) << name;
    return chord;
}

// The items are added in list order, which the round trip test relies on when it looks for the
// second chord at index 1.
void addChords (HarvexAudioProcessor& p, std::initializer_list<const char*> names)
{
    for (auto* name : names)
        p.getManager().getAnalyse().addItem (std::make_shared<harvex::RecordedItem> (chordNamed (name)), false);
}

// The references are declared after the processors because members are initialised in declaration
// order. Each test gets its own new pair, so changes do not carry over.
class HostState : public testing::Test
{
protected:
    HarvexAudioProcessor a{PluginVariant::instrument};
    HarvexAudioProcessor b{PluginVariant::instrument};
    harvex::HarvexState& stateA = a.getManager().getState();
    harvex::HarvexState& stateB = b.getManager().getState();
};
} // namespace

TEST_F (HostState, FreshSaveHoldsEveryRecordAndLeavesTheLiveTreeAlone)
{
    const auto chunk = save (a);
    // Nine bytes surround the text: four of magic, four of little-endian length and a closing
    // zero. A chunk of 109 bytes therefore stores the length 100.
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (std::memcmp (chunk.getData(), "VC2!", 4), 0);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (static_cast<const char*> (chunk.getData()) + 4), chunk.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (chunk.getData())[chunk.getSize() - 1], 0);

    auto xml = decode (chunk);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Harvex");
    EXPECT_EQ (xml->getStringAttribute ("version"), "2.2.0");
    ASSERT_EQ (xml->getNumChildElements(), 1);

    auto* element = xml->getChildElement (0);
    EXPECT_EQ (element->getTagName(), "HarvexState");
    EXPECT_EQ (element->getNumAttributes(), 0);
    // These are the 19 records of the live tree, followed by the two content elements that a save
    // appends.
    ASSERT_EQ (element->getNumChildElements(), 21);

    for (int i = 0; i < 19; ++i)
    {
        auto* record = element->getChildElement (i);
        EXPECT_EQ (record->getTagName(), stateA.rootTree.getChild (i).getType().toString());
        // The version, and the switches that the start-up sound load sets.
        const auto type = record->getTagName();
        const auto written = i == 0 || type == "ReverbState" || type == "FlutterState" ? 1 : 0;
        EXPECT_EQ (record->getNumAttributes(), written) << type;
    }
    EXPECT_EQ (element->getChildElement (0)->getStringAttribute ("versionNumber"), "2.2.0");
    EXPECT_EQ (element->getChildElement (19)->getTagName(), "AnalyseContent");
    EXPECT_EQ (element->getChildElement (20)->getTagName(), "ProgressionContent");

    // The version and the content trees went into the copy only.
    EXPECT_FALSE (stateA.infoState.tree.hasProperty ("versionNumber"));
    EXPECT_EQ (stateA.rootTree.getNumChildren(), 19);
    EXPECT_EQ (save (a), chunk);

    // Restoring it leaves every loadable record at its defaults.
    const auto defaults = readLoadableRecords (stateB);
    // Without these changes b would still be at its defaults, and the comparison below would pass
    // even if the restore did nothing.
    changeEveryProperty (stateB);
    b.setStateInformation (chunk.getData(), (int) chunk.getSize());
    auto restored = readLoadableRecords (stateB);
    // Unlike a save, a restore does put the version into the live tree. It is checked alone and
    // then set back in the map, so that the rest can be compared with the defaults in one step.
    EXPECT_EQ (restored["InfoState.versionNumber"], "2.2.0");
    restored["InfoState.versionNumber"] = defaults.at ("InfoState.versionNumber");
    EXPECT_EQ (restored, defaults);
}

TEST_F (HostState, EveryPropertyAndTheDetectionRoundTripButTheKeptRecordsStay)
{
    changeEveryProperty (stateA);
    stateA.displayState.isEditingChord.resetToDefault(); // a restore always closes the editor
    stateA.analyserState.isRecording.resetToDefault();   // and ends recording
    addChords (a, {"C maj", "A min", "F# dim"});
    // Taken before the restore, to show afterwards that b still has its own kept records.
    const auto keptB = readKeptRecords (stateB);

    const auto chunk = save (a);
    b.setStateInformation (chunk.getData(), (int) chunk.getSize());

    auto expected = readLoadableRecords (stateA);
    // The save writes the version into its copy of the tree, so b ends up with 2.2.0 whatever the
    // live tree of a holds.
    expected["InfoState.versionNumber"] = "2.2.0";
    EXPECT_EQ (readLoadableRecords (stateB), expected);
    EXPECT_EQ (readKeptRecords (stateB), keptB);
    // This guards the check above: if both instances had equal kept records, it could not tell
    // whether the restore had copied them.
    EXPECT_NE (readKeptRecords (stateA), keptB);

    auto lastItem = stateB.triggerState.getLastPlayableItem();
    ASSERT_NE (lastItem, nullptr);
    // The pitches 60, 64 and 67 are C, E and G, so the item comes back as something that can be
    // played and not only as stored text.
    EXPECT_EQ (lastItem->getPitches (true), (std::vector<int>{60, 64, 67}));

    const auto items = b.getManager().getAnalyse().getItems();
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[1]->getChord()->getName (false), chordNamed ("A min")->getName (false));

    // What the restored instance saves again is what it was given, detection included.
    EXPECT_EQ (withoutKeptRecords (save (b)), withoutKeptRecords (chunk));
}

TEST_F (HostState, DamagedChunksRestoreNothing)
{
    changeEveryProperty (stateA);
    stateA.displayState.isEditingChord.resetToDefault();
    stateA.analyserState.isRecording.resetToDefault();
    addChords (a, {"C maj"});
    const auto chunk = save (a);
    // The full chunk of b, kept records included, is the reference here, so a change to anything
    // that a save writes shows up as a byte difference.
    const auto before = save (b);
    const auto* bytes = static_cast<const char*> (chunk.getData());

    // The cuts run from an empty chunk to one that lacks only the closing zero, so they fall in
    // the magic, in the length and at each position of the text. Even the last one has to be
    // refused.
    for (size_t size = 0; size < chunk.getSize(); ++size)
    {
        b.setStateInformation (bytes, (int) size);
        ASSERT_EQ (save (b), before) << "cut at " << size;
    }

    std::vector<std::vector<char>> damaged;
    // The fixed seed gives the same noise in each run, so a failing index can be reproduced. Sizes
    // range from 0 to 399 bytes, which allows an empty chunk.
    std::mt19937 random (7);
    for (int i = 0; i < 50; ++i)
    {
        std::vector<char> noise ((size_t) (random() % 400));
        for (auto& c : noise)
            c = (char) (random() & 0xff);
        damaged.push_back (noise);
    }

    std::vector<char> copy (bytes, bytes + chunk.getSize());
    auto wrongMagic = copy;
    wrongMagic[0] = 'X';
    auto longer = copy;
    const auto length = (juce::uint32) (chunk.getSize() - 9);
    // The stored length becomes one more than the text that follows, written low byte first. For a
    // length of 300 the bytes would be 0x2d, 0x01, 0, 0, which is 301.
    for (int i = 0; i < 4; ++i)
        longer[(size_t) (4 + i)] = (char) (((length + 1) >> (8 * i)) & 0xff);
    auto negative = copy;
    // Byte 7 is the highest byte of the little-endian length, so 0x80 sets the sign bit and the
    // length is negative when read as a signed 32-bit number.
    negative[7] = (char) 0x80;
    juce::MemoryBlock notXml;
    // This chunk decodes without error, so it gets past the header checks and has to be refused
    // for its root tag.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("Other"), notXml);
    auto otherRoot = std::vector<char> (static_cast<const char*> (notXml.getData()),
                                        static_cast<const char*> (notXml.getData()) + notXml.getSize());
    damaged.insert (damaged.end(), {wrongMagic, longer, negative, otherRoot});

    for (size_t i = 0; i < damaged.size(); ++i)
    {
        b.setStateInformation (damaged[i].data(), (int) damaged[i].size());
        ASSERT_EQ (save (b), before) << "damaged chunk " << i;
    }

    // A null pointer with a size above zero must leave the state as it was.
    b.setStateInformation (nullptr, 100);
    EXPECT_EQ (save (b), before);

    // Still working: the real chunk restores afterwards.
    b.setStateInformation (bytes, (int) chunk.getSize());
    EXPECT_EQ (withoutKeptRecords (save (b)), withoutKeptRecords (chunk));
}

// The name becomes part of the test name, so it may hold only letters, digits and underscores. A
// null version means that the attribute is absent, while an empty string leaves it present but
// empty.
struct DocumentCase
{
    const char* name;
    const char* root;
    const char* version;
    bool restores;
};

class HostStateRoots : public testing::TestWithParam<DocumentCase>
{
};

TEST_P (HostStateRoots, OnlyAHarvexRootWithAVersionAfterZeroRestores)
{
    const auto c = GetParam();
    HarvexAudioProcessor p (PluginVariant::instrument);
    auto& state = p.getManager().getState();

    // The helper always writes a version, so for the case without one the document is built with 1
    // and the attribute is removed after parsing.
    auto xml = juce::parseXML (document ("<InfoState versionNumber=\"2.2.0\"/><ArpState isArpOn=\"1\"/>", c.root,
                                         c.version != nullptr ? c.version : "1"));
    if (c.version == nullptr)
        xml->removeAttribute ("version");
    p.restoreStateFromXml (std::move (xml));
    // The arp is off in a new processor and the document turns it on, so this one property tells
    // whether the restore took place.
    EXPECT_EQ (state.arpState.isArpOn.get(), c.restores);
}

// The root tag is accepted in any letter case, unlike the InfoState tag inside it. A missing or
// empty version is refused just as 0 is.
INSTANTIATE_TEST_SUITE_P (Documents, HostStateRoots,
                          testing::Values (DocumentCase{"Harvex", "Harvex", "2.2.0", true},
                                           DocumentCase{"lowerCase", "harvex", "2.2.0", true},
                                           DocumentCase{"upperCase", "HARVEX", "1", true},
                                           DocumentCase{"versionZero", "Harvex", "0", false},
                                           DocumentCase{"noVersion", "Harvex", nullptr, false},
                                           DocumentCase{"emptyVersion", "Harvex", "", false},
                                           DocumentCase{"otherRoot", "Harvey", "2.2.0", false}),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (HostState, MissingRecordsAndPropertiesReadTheirDefaults)
{
    stateA.displayState.uiWidth = 1500;
    stateA.scaleExplorerState.isOpen = true;
    stateA.scaleExplorerState.playbackOctave = 5;
    stateA.reverbState.roomSize = 0.9f;
    stateA.displayState.isEditingChord = true;

    // DisplayState is present but lacks uiWidth, and the scale explorer has no record at all. In
    // both cases the earlier value must give way to the default instead of surviving the restore.
    restore (a, document ("<InfoState versionNumber=\"2.2.0\"/><DisplayState font=\"Serif\" isEditingChord=\"1\"/>"
                          "<ReverbState roomSize=\"0.1\"/>"));

    EXPECT_EQ (stateA.displayState.uiWidth.get(), stateA.displayState.uiWidth.getDefault());
    EXPECT_EQ (stateA.displayState.font.get(), "Serif");
    EXPECT_FALSE (stateA.scaleExplorerState.tree.hasProperty ("isOpen"));
    EXPECT_EQ (stateA.scaleExplorerState.tree.getNumProperties(), 0);
    // The reverb is a kept record, so the 0.1 in the document is ignored and the live 0.9 stays.
    EXPECT_FLOAT_EQ (stateA.reverbState.roomSize.get(), 0.9f);
    // The flag was set both in the live state and in the document, yet the restore ends with the
    // editor closed.
    EXPECT_FALSE (stateA.displayState.isEditingChord.get());
}

TEST_F (HostState, OlderDocumentIsConvertedBeforeItLoads)
{
    restore (a, document ("<InfoState versionNumber=\"2.0.1\"/><DisplayState/><TriggerState/>"
                          "<ExpressionState expressionProfileId=\"2\" isExpressionOn=\"1\"/>"));

    // The version read back is the one converted to, not the 2.0.1 of the document.
    EXPECT_EQ (stateA.infoState.versionNumber.get(), "2.2.0");
    // The numeric profile id 2 is replaced by a UUID under a new property, and the old property
    // must not remain beside it.
    EXPECT_EQ (stateA.expressionState.expressionSetUuid.get(), juce::Uuid ("6cdaaeaa81d84ba68907efd8ebfe4846"));
    EXPECT_FALSE (stateA.expressionState.tree.hasProperty ("expressionProfileId"));
    EXPECT_EQ (stateA.displayState.selectedArticulationPanel.get(), 1);
    // The trigger record in the document is empty, so the conversion has to write this property
    // itself. Asking for its presence matters, because reading the value could just return a
    // default.
    EXPECT_TRUE (stateA.triggerState.tree.hasProperty ("groupPlaybackBehaviour"));
}

TEST_F (HostState, FirstGenerationStateChangesOnlyItsValues)
{
    // The document does not mention the arp. In the current layout a missing record falls back to
    // its defaults, but here the arp has to stay on.
    stateA.arpState.isArpOn = true;
    const auto before = readLoadableRecords (stateA);

    // This layout has no InfoState record and stores values as items with an id inside named
    // sections. The recorded chord is written without an XML header because a declaration is not
    // allowed in the middle of a document.
    restore (a, document ("<Section name=\"Trigger\"><Item id=\"scaleLock\" value=\"1\"/></Section>"
                          "<AnalyseContent>" +
                              harvex::RecordedItem (chordNamed ("G maj"))
                                  .toValueTree()
                                  .createXml()
                                  ->toString (juce::XmlElement::TextFormat().withoutHeader()) +
                              "</AnalyseContent>",
                          "Harvex", "1.5"));

    auto expected = before;
    // The item's id becomes the property name in the trigger record, and this is the only loadable
    // value that may differ from before.
    expected["TriggerState.scaleLock"] = "1";
    EXPECT_EQ (readLoadableRecords (stateA), expected);
    EXPECT_EQ (a.getManager().getAnalyse().getItems().size(), 1u);
}

// Only a record tagged exactly "InfoState" makes a state of the current layout.
TEST_F (HostState, AnInfoRecordTaggedInAnotherCaseIsReadAsTheFirstGeneration)
{
    stateA.arpState.isArpOn = true;
    const auto before = readLoadableRecords (stateA);

    restore (a, document ("<infostate versionNumber=\"2.2.0\"/>"
                          "<Section name=\"Trigger\"><Item id=\"scaleLock\" value=\"1\"/></Section>"));

    // Had the record been taken for an InfoState, the missing arp record would have switched the
    // arp off and the section would not have been read as a first-generation one.
    auto expected = before;
    expected["TriggerState.scaleLock"] = "1";
    EXPECT_EQ (readLoadableRecords (stateA), expected);
}

TEST_F (HostState, AFailingContentReaderKeepsTheLoadedRecords)
{
    // The reader registered for the Broken element throws as soon as the restore reaches it.
    a.getManager().getStateDocument().addContentSection ({"Broken",
                                                          nullptr,
                                                          [] (const juce::XmlElement&)
                                                          { throw std::runtime_error ("broken content"); },
                                                          {},
                                                          nullptr});
    stateA.displayState.isEditingChord = true;

    // The second state element would switch the strum on if the restore went on after the
    // exception. The exception must also stay inside the restore, since one that escaped would end
    // the test before its checks.
    restore (a, "<Harvex version=\"2.2.0\"><HarvexState><InfoState versionNumber=\"2.2.0\"/>"
                "<DisplayState isEditingChord=\"1\"/><ArpState isArpOn=\"1\"/><Broken/></HarvexState>"
                "<HarvexState><InfoState/><StrumState isStrumOn=\"1\"/></HarvexState></Harvex>");

    EXPECT_TRUE (stateA.arpState.isArpOn.get());
    EXPECT_TRUE (stateA.displayState.isEditingChord.get()); // the steps after the load were skipped
    EXPECT_FALSE (stateA.strumState.isStrumOn.get());       // and so was the second state element
}

TEST_F (HostState, ValidationCommandsRunInsteadOfARestore)
{
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (
        *juce::parseXML ("<PluginvalMessage><StartAudioDetection/></PluginvalMessage>"), chunk);
    a.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_TRUE (stateA.analyserState.isRecording.get());
    EXPECT_EQ (stateA.analyserState.analyserSource.get(), "audio");

    // The commands run in document order, so ClearState undoes the detection that was just
    // started. The unknown command is passed over, and the chord set asked for after it leaves the
    // browser's UUID null.
    juce::AudioProcessor::copyXmlToBinary (
        *juce::parseXML ("<PluginvalMessage><StartAudioDetection/><ClearState/><Unknown/>"
                         "<LoadChordSet chordSetUUID=\"1234567890abcdef1234567890abcdef\"/></PluginvalMessage>"),
        chunk);
    a.setStateInformation (chunk.getData(), (int) chunk.getSize());
    // Clearing removes the properties from the tree instead of writing false or an empty source
    // into it.
    EXPECT_FALSE (stateA.analyserState.tree.hasProperty ("isRecording"));
    EXPECT_FALSE (stateA.analyserState.tree.hasProperty ("analyserSource"));
    EXPECT_TRUE (stateA.browserState.chordSetUUID.get().isNull());
}

// A project file can run the validation tool's commands and nothing more: MIDI detection is not one.
TEST_F (HostState, ValidationCommandsAreOnlyThoseOfTheValidationTool)
{
    // The source is set to audio first, so a MIDI command that did run would show up as a changed
    // source as well as in the recording flag.
    stateA.analyserState.analyserSource = juce::String ("audio");
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (
        *juce::parseXML ("<PluginvalMessage><StartMidiDetection/></PluginvalMessage>"), chunk);
    a.setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_FALSE (stateA.analyserState.isRecording.get());
    EXPECT_EQ (stateA.analyserState.analyserSource.get(), "audio");
}

TEST_F (HostState, ValidationModeAddsTheFoundChordsToEverySave)
{
    // The result separates two cases: the single entry "none" means that the save has no
    // validation data, while an empty list means that validation mode is on but no chord was
    // found.
    const auto foundChords = [this]() -> juce::StringArray
    {
        const auto chunk = save (a);
        auto document = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        EXPECT_NE (document, nullptr);
        auto* data = document != nullptr ? document->getChildByName ("PluginvalData") : nullptr;
        if (data == nullptr)
            return {"none"};
        // The validation data must follow everything else, which leaves the state element first in
        // the document.
        EXPECT_EQ (document->getChildElement (document->getNumChildElements() - 1), data);
        auto* found = data->getChildByName ("AudioDetection")->getChildByName ("FoundChords");
        juce::StringArray names;
        for (auto* chord : found->getChildIterator())
            names.add (chord->getTagName() + ":" + chord->getStringAttribute ("name"));
        return names;
    };

    const auto send = [this] (const char* xml)
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), chunk);
        a.setStateInformation (chunk.getData(), (int) chunk.getSize());
    };

    EXPECT_EQ (foundChords(), juce::StringArray ("none"));
    // A LoadChordSet without a chordSetUUID has no effect and does not switch validation mode on
    // either.
    send ("<PluginvalMessage><LoadChordSet browserTab=\"sets\"/></PluginvalMessage>");
    EXPECT_EQ (foundChords(), juce::StringArray ("none"));
    EXPECT_TRUE (stateA.browserState.chordSetUUID.get().isNull());

    send ("<PluginvalMessage><StartAudioDetection/></PluginvalMessage>");
    EXPECT_TRUE (foundChords().isEmpty());

    // A group of notes is no chord; ClearState keeps validation mode on.
    auto& analyse = a.getManager().getAnalyse();
    analyse.setItems ({std::make_shared<harvex::RecordedItem> (harvex::getSharedChordByName ("C maj")),
                       std::make_shared<harvex::RecordedItem> (std::vector<harvex::NotePtr>{harvex::getNoteByName ("D")})},
                      false, false);
    EXPECT_EQ (foundChords(), juce::StringArray ("Chord:C maj"));

    send ("<PluginvalMessage><ClearState/></PluginvalMessage>");
    EXPECT_TRUE (foundChords().isEmpty());
}

// A host may save and restore on a thread of its own: the tree is then only touched while that
// thread holds the message thread locked, which the test keeps running.
TEST_F (HostState, SaveAndRestoreFromAnotherThreadWorkOnTheMessageThread)
{
    // b still has its default here, so the restore really changes the property. Writing an equal
    // value to a ValueTree notifies nobody, and the callback below would not run.
    stateA.arpState.arpPatternId = 9;
    const auto expected = save (a);
    bool changedUnderTheLock = false;
    // The callback runs on the thread that writes the property, at the moment of the change. The
    // check is true on the message thread itself and on a thread that holds its lock.
    const auto handle = stateB.addPropertyCallback (
        stateB.arpState.arpPatternId,
        [&] { changedUnderTheLock = juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager(); });

    juce::MemoryBlock savedOffThread;
    std::atomic<bool> done{false};
    std::thread host (
        [&]
        {
            a.getStateInformation (savedOffThread);
            b.setStateInformation (savedOffThread.getData(), (int) savedOffThread.getSize());
            done = true;
        });

    // The other thread can get the message thread only while messages are dispatched, so joining
    // straight away could block forever. The loop gives it up to 500 turns of 10 ms, about five
    // seconds, and ends early once it is done.
    for (int i = 0; i < 500 && ! done; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    host.join();

    EXPECT_EQ (savedOffThread, expected);
    EXPECT_EQ (stateB.arpState.arpPatternId.get(), 9);
    EXPECT_TRUE (changedUnderTheLock);
    // The callback refers to a local variable, while stateB outlives this test body, so it has to
    // be removed before the variable is gone.
    stateB.removePropertyCallback (stateB.arpState.arpPatternId, handle);
}

TEST_F (HostState, ResetToDefaultsKeepsThreeRecords)
{
    changeEveryProperty (stateA);
    // Read after the changes, so the kept records hold altered values and a reset that touched
    // them would be noticed.
    const auto kept = readKeptRecords (stateA);
    stateA.resetToDefaults();

    // The loadable records come first in the tree, so their count also serves as the end of the
    // index range. A reset leaves them without properties, and reading one then gives its default,
    // as uiWidth shows below.
    for (int i = 0; i < harvex::HarvexState::numLoadableRecords; ++i)
        EXPECT_EQ (stateA.rootTree.getChild (i).getNumProperties(), 0) << i;
    EXPECT_EQ (readKeptRecords (stateA), kept);
    EXPECT_EQ (stateA.displayState.uiWidth.get(), stateA.displayState.uiWidth.getDefault());
}
