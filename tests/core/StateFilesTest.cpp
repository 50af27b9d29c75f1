/*
 * Exercises saving, loading and clearing of the plugin state through a complete processor and its
 * manager. File dialogs are replaced by a script that answers at once, so an export or import has
 * run its course when the call returns, and the tests compare the state, the detection, the
 * progression and the pending notifications directly. Effects that travel as messages show up only
 * after the message loop has been pumped. Each test works in a temporary folder and home of its
 * own.
 */
#include "core/StateFiles.h"
#include "core/HarvexAudioProcessor.h"
#include "data/ChordSetTables.h"
#include "support/StateFixtures.h"
#include "theory/Chord.h"
#include "theory/RecordedItem.h"

#include "core/settings/SettingsTestSupport.h"
#include "engine/instrument/SamplerFixtures.h"

#include <gtest/gtest.h>

using harvex::PluginVariant;
using harvex::StateFiles;

namespace
{
// Answers every launch at once with the file the test chose, and remembers what it was asked.
struct ChooserScript
{
    // The default, an empty file, is what a cancelled dialog returns. An answer stays in place
    // until it is changed, so an export followed by an import uses the same file.
    juce::File answer;
    juce::String title, pattern;
    juce::File initial;
    int launches = 0;
};

// Stands in for the native dialog. Both kinds of launch go through one helper that notes the
// request and then calls the completion before returning, so no test has to wait for a dialog.
class ScriptedChooser : public harvex::IStateFileChooser
{
public:
    explicit ScriptedChooser (ChooserScript& s)
        : script (s)
    {
    }

    void launchSave (const juce::String& title, const juce::File& proposed, const juce::String& pattern,
                     Completion completion) override
    {
        answer (title, proposed, pattern, completion);
    }

    void launchOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                     Completion completion) override
    {
        answer (title, start, pattern, completion);
    }

private:
    void answer (const juce::String& title, const juce::File& initial, const juce::String& pattern,
                 const Completion& completion)
    {
        // The request is noted before the completion runs, so the script is already up to date for
        // code that the completion calls.
        ++script.launches;
        script.title = title;
        script.initial = initial;
        script.pattern = pattern;
        completion (script.answer);
    }

    ChooserScript& script;
};

// Owns the processor under test and the folder for its files. Members are built in the order they
// are declared and destroyed in reverse, so the order below is part of the setup.
class StateFilesTest : public testing::Test
{
protected:
    StateFilesTest()
    {
        // Every chooser writes to the same script, so launches adds up over choosers: one export
        // and one import give 2.
        hub.setStateFileChooserFactory ([this] { return std::make_unique<ScriptedChooser> (script); });
    }

    // This body runs before the members are destroyed, so the folder is deleted while the
    // processor still exists.
    ~StateFilesTest() override { folder.deleteRecursively(); }

    // Runs the message loop for 20 ms so that queued callbacks arrive while the fixture is still
    // alive. A check on an effect that arrives by message has to come after it.
    void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    // Replaces the file if it exists. The check is an EXPECT because the fatal ASSERT macros
    // cannot be used in a function that returns a value.
    juce::File write (const char* name, const juce::String& text)
    {
        auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    // The random part of the name keeps tests that run at the same time out of each other's files.
    const juce::File folder{juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("harvex-state-files-" + juce::Uuid().toString())};
    // A member only so that the folder is created during construction, after its path is known and
    // before the processor starts.
    bool made = folder.createDirectory().wasOk();
    // A sound installed in a home of its own, so the start-up scan leaves the notification queue empty.
    harvex::test::TemporaryHome home;
    harvex::test::InstalledSound sound;
    HarvexAudioProcessor processor{PluginVariant::instrument};
    // This reference and the next point into the processor, so they must be declared after it.
    harvex::HarvexManager& hub = processor.getManager();
    harvex::HarvexState& state = hub.getState();
    ChooserScript script;
};

// Builds the given number of one-note items in the legacy layout, with pitches that run from 0 to
// 11 and then start again.
juce::String legacyItems (int count)
{
    juce::String items;
    for (int i = 0; i < count; ++i)
        items << "<RecordedItem><NOTES><NOTE pitch=\"" << (i % 12) << "\"/></NOTES></RecordedItem>";
    return items;
}
} // namespace

TEST (StateFiles, ProposedNameCarriesTheLocalDateAndTime)
{
    // JUCE counts months from 0, so the 2 is March and appears as 03 in the name. The last
    // argument asks for local time.
    const juce::Time time (2021, 2, 4, 15, 30, 12, 0, true);
    EXPECT_EQ (StateFiles::proposedFileName (time), "Harvex-State_2021-03-04_153012.xml");
}

TEST_F (StateFilesTest, ExportReplacesTheWholeFileAndImportBringsTheStateBack)
{
    // The old file holds 60,000 characters, so a write that only overwrote the beginning would
    // probably leave some of them behind for the check below to find.
    auto target = write ("state.xml", juce::String::repeatedString ("old content ", 5000));
    state.arpState.arpPatternId = 6;
    state.humanizeState.isHumanizeOn = true;
    // With false the item is stored without asking for a detection, which is enough here, since
    // only the items are compared.
    hub.getAnalyse().addItem (std::make_shared<harvex::RecordedItem> (harvex::getSharedChordByName ("C maj")), false);

    script.answer = target;
    hub.exportStateWithChooser();
    EXPECT_EQ (script.title, "Please select the location where to export your state.");
    EXPECT_EQ (script.pattern, "*.xml");
    EXPECT_EQ (script.initial.getParentDirectory(), juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    EXPECT_TRUE (script.initial.getFileName().startsWith ("Harvex-State_"));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (target.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_FALSE (text.contains ("old content"));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The exported file ends with a zero byte after the XML text, and this pins that down.
    EXPECT_EQ (static_cast<const char*> (bytes.getData())[bytes.getSize() - 1], 0);
    // The folder is new for each test, so the one file in it has to be the exported one.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary left

    // Clearing puts the pattern back to 1 and empties the detection, so the 6 and the single item
    // seen after the import can only come from the file.
    hub.clearState();
    EXPECT_EQ (state.arpState.arpPatternId.get(), 1);
    EXPECT_TRUE (hub.getAnalyse().hasNoItems());

    hub.importStateWithChooser();
    EXPECT_EQ (script.title, "Please select the location where your state is saved.");
    EXPECT_EQ (state.arpState.arpPatternId.get(), 6);
    EXPECT_TRUE (state.humanizeState.isHumanizeOn.get());
    EXPECT_EQ (hub.getAnalyse().getItems().size(), 1u);
    EXPECT_EQ (script.launches, 2);
    pump();
}

TEST_F (StateFilesTest, CancelledOrFailedExportKeepsWhatWasThereAndTellsTheUser)
{
    // An empty file means the user cancelled. Neither direction may then leave a notification.
    script.answer = juce::File();
    hub.exportStateWithChooser();
    hub.importStateWithChooser();
    EXPECT_TRUE (hub.getPendingNotifications().empty());

    // A folder that cannot hold the file: the write fails, and the user hears of it.
    auto blocker = write ("blocker", "a file, not a folder");
    script.answer = blocker.getChildFile ("state.xml");
    hub.exportStateWithChooser();
    // The cancelled calls left the queue empty, so this one entry belongs to the failed export.
    ASSERT_EQ (hub.getPendingNotifications().size(), 1u);
    EXPECT_TRUE (hub.getPendingNotifications().front().text.startsWith ("Could not write the state"));
    EXPECT_EQ (blocker.loadFileAsString(), "a file, not a folder");
    pump();
}

TEST_F (StateFilesTest, ImportReadsAnyCaseOfTheRootAndRefusesWhatIsNotXml)
{
    state.arpState.arpPatternId = 2;

    // The root is written in lower case here, while an export uses its own spelling. The 8 differs
    // from the 2 set above, so it shows that the file was read.
    script.answer = write ("lower.xml", "<harvex version=\"2.2.0\"><HarvexState><InfoState/>"
                                        "<ArpState arpPatternId=\"8\"/></HarvexState></harvex>");
    hub.importStateWithChooser();
    EXPECT_EQ (state.arpState.arpPatternId.get(), 8);

    // The elements are never closed, so parsing fails. The pattern stays at 8 and the user gets
    // one notification.
    script.answer = write ("broken.xml", "<Harvex version=\"2.2.0\"><HarvexState>");
    hub.importStateWithChooser();
    EXPECT_EQ (state.arpState.arpPatternId.get(), 8);
    EXPECT_EQ (hub.getPendingNotifications().size(), 1u);

    // A folder in place of a file must leave the state alone as well.
    script.answer = folder;
    hub.importStateWithChooser();
    EXPECT_EQ (state.arpState.arpPatternId.get(), 8);
    pump();
}

// One legacy settings element and the editor size expected after importing it.
struct SizeCase
{
    const char* settings;
    int width, height;
};

class LegacyStateFile : public StateFilesTest, public testing::WithParamInterface<SizeCase>
{
};

// The same file goes through both ways of loading. Loading by path must leave the width unset, and
// only the import through the dialog may store a size.
TEST_P (LegacyStateFile, EditorSizeIsClampedAndOnlyTheImportReadsIt)
{
    const auto c = GetParam();
    state.arpState.arpPatternId = 5;
    const auto file = write ("legacy.xml", juce::String ("<HARVEX version=\"1.7\">") + c.settings + "</HARVEX>");

    // The property itself is looked up in the tree, because reading uiWidth through its accessor
    // could return a default and hide that nothing was stored.
    hub.loadStateFile (file.getFullPathName());
    EXPECT_FALSE (state.displayState.tree.hasProperty ("uiWidth"));

    script.answer = file;
    hub.importStateWithChooser();
    EXPECT_EQ (state.displayState.uiWidth.get(), c.width);
    EXPECT_EQ (state.displayState.uiHeight.get(), c.height);
    EXPECT_EQ (state.arpState.arpPatternId.get(), 5); // nothing else of the state changes
    pump();
}

// The width has a lower limit of 840, and the height runs from 588 to 1400. So 500 by 5000 becomes
// 840 by 1400, and a missing size gives 1000 by 700. Text is read leniently: a leading space and a
// trailing px still give 900, a huge negative number ends at the lower limit, and so does text
// without digits.
INSTANTIATE_TEST_SUITE_P (Sizes, LegacyStateFile,
                          testing::Values (SizeCase{"<SETTINGS uiWidth=\"500\" uiHeight=\"5000\"/>", 840, 1400},
                                           SizeCase{"<settings/>", 1000, 700},
                                           SizeCase{"<SETTINGS uiWidth=\"1200\" uiHeight=\" 900px\"/>", 1200, 900},
                                           SizeCase{"<SETTINGS uiWidth=\"-99999999999\" uiHeight=\"x\"/>", 840, 588}));

TEST_F (StateFilesTest, LegacyDetectionKeepsTheFirst500ItemsOfAnElement)
{
    // STATE comes after another element, so it has to be found by name and not by position. Of the
    // 600 items, the last 100 are dropped.
    script.answer = write ("legacy.xml", "<HARVEX version=\"1.7\"><Other/><STATE><ANALYSE>" + legacyItems (600) +
                                             "</ANALYSE><PROGRESSION/></STATE></HARVEX>");
    hub.importStateWithChooser();
    EXPECT_EQ (hub.getAnalyse().getItems().size(), 500u);
    // The import also runs the detection, since nothing in this test asks for it.
    EXPECT_FALSE (hub.getAnalyse().getResults().empty());

    // A version that does not sort after "0" reads nothing.
    hub.clearState();
    // The layout is the one that was read above, with 3 items in place of 600. The version is what
    // makes the difference.
    script.answer =
        write ("zero.xml", "<HARVEX version=\"0\"><STATE><ANALYSE>" + legacyItems (3) + "</ANALYSE></STATE></HARVEX>");
    hub.importStateWithChooser();
    EXPECT_TRUE (hub.getAnalyse().hasNoItems());
    pump();
}

TEST_F (StateFilesTest, LoadingByPathRestoresStateDocumentsOnly)
{
    const auto file = write ("beside-a-set.xml", "<Harvex version=\"2.2.0\"><HarvexState><InfoState/>"
                                                 "<StrumState isStrumOn=\"1\"/></HarvexState></Harvex>");
    // A relative path is ignored, and the strum stays off.
    hub.loadStateFile ("relative/path.xml");
    EXPECT_FALSE (state.strumState.isStrumOn.get());

    hub.loadStateFile (file.getFullPathName());
    EXPECT_TRUE (state.strumState.isStrumOn.get());

    // The strum was switched on by the previous load, so this shows that a missing file does not
    // reset the state first.
    hub.loadStateFile (folder.getChildFile ("missing.xml").getFullPathName());
    EXPECT_TRUE (state.strumState.isStrumOn.get());
}

//==============================================================================
namespace
{
// Keeps the text of each message, so a test can ask whether a certain one arrived.
struct ActionCounter : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};
} // namespace

// Everything is first moved away from its default, so that a record the reset forgets shows up.
// The detection and the capture are filled for the same reason.
TEST_F (StateFilesTest, ClearingResetsTheRecordsTheDetectionAndTheCapture)
{
    harvex::test::changeEveryProperty (state);
    state.displayState.isEditingChord = false;
    // Taken after the changes, so the comparison below proves that these records survive with
    // their changed values and not merely with defaults.
    const auto kept = harvex::test::readKeptRecords (state);
    // With true the detection runs at once, so there are results for the clear to remove.
    hub.getAnalyse().addItem (std::make_shared<harvex::RecordedItem> (harvex::getSharedChordByName ("C maj")), true);
    ASSERT_FALSE (hub.getAnalyse().getResults().empty());
    hub.getMidiCapture().start();
    // A note-on for key 60 with velocity 64 on the first MIDI channel.
    const juce::uint8 note[] = {0x90, 60, 64};
    hub.getMidiCapture().add (0.0, note, 3);
    hub.getMidiCapture().stop();

    ActionCounter counter;
    hub.getAnalyse().addActionListener (&counter);
    hub.clearState();

    // Relies on the loadable records being the first children of the root. A reset removes the
    // properties and does not write defaults, so a record that nothing touches afterwards has a
    // count of 0.
    for (int i = 0; i < harvex::HarvexState::numLoadableRecords; ++i)
    {
        const auto record = state.rootTree.getChild (i);
        // Written after the reset: the null chord set and the detect page, the unmapping's switch
        // and source, and the three emptied scale filters.
        const auto type = record.getType().toString();
        const auto written = type == "BrowserState" || type == "MappingState" ? 2 : type == "FilterState" ? 3 : 0;
        EXPECT_EQ (record.getNumProperties(), written) << type;
    }
    EXPECT_FALSE (state.mappingState.isMapped.get());
    EXPECT_EQ (state.mappingState.source.get(), 0);
    EXPECT_TRUE (state.browserState.chordSetUUID.get().isNull());
    EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "detect");
    EXPECT_EQ (harvex::test::readKeptRecords (state), kept);

    EXPECT_TRUE (hub.getAnalyse().hasNoItems());
    EXPECT_TRUE (hub.getAnalyse().getResults().empty());
    EXPECT_FALSE (hub.getMidiCapture().isCapturing.load());
    EXPECT_FALSE (hub.getMidiCapture().hasTake);
    EXPECT_EQ (hub.getMidiCapture().getNumEvents(), 0);

    // Action messages are delivered through the message queue, so the listener has received
    // nothing reliable until the loop has run.
    pump();
    EXPECT_TRUE (counter.messages.contains ("isRunning"));
    // The counter is a local variable and goes before the fixture does, so it has to be taken off
    // the broadcaster first.
    hub.getAnalyse().removeActionListener (&counter);
}

//==============================================================================
TEST_F (StateFilesTest, DetectedItemsAreReplacedOnlyWhileNothingWasDetected)
{
    // Both values start away from what is expected, a different page and a set that is not null,
    // so the checks below see a real change.
    state.browserState.selectedBrowserTab = juce::String ("scales");
    state.browserState.chordSetUUID = juce::Uuid();
    hub.setDetectedItems (
        {harvex::getSharedChordByName ("C maj"), harvex::getRestChord(), harvex::getSharedChordByName ("G maj")});

    auto items = hub.getAnalyse().getItems();
    // Three entries went in and two came out: the rest is skipped.
    ASSERT_EQ (items.size(), 2u);
    EXPECT_TRUE (items[0]->isChord());
    EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "detect");
    EXPECT_TRUE (state.browserState.chordSetUUID.get().isNull());

    // Nothing detected yet (setDetectedItems does not rebuild): replaced at once.
    hub.replaceDetectedItems ({harvex::getSharedChordByName ("A min")});
    // The two earlier items gave way to one, so this was a replacement and not an addition.
    ASSERT_EQ (hub.getAnalyse().getItems().size(), 1u);

    // Once chords were found, the replacement waits for a confirmation no view can give here.
    hub.getAnalyse().rebuild (true);
    hub.replaceDetectedItems ({harvex::getSharedChordByName ("F maj"), harvex::getSharedChordByName ("C maj")});
    // The refused list has two chords, so a count of 1 shows that the old item is still there.
    EXPECT_EQ (hub.getAnalyse().getItems().size(), 1u);
}

TEST_F (StateFilesTest, DetectionResultsSelectTheirScaleExceptOnTheScalesPage)
{
    hub.getAnalyse().addItem (std::make_shared<harvex::RecordedItem> (harvex::getSharedChordByName ("C maj")), false);

    state.browserState.selectedBrowserTab = juce::String ("scales");
    hub.getAnalyse().rebuild (false);
    // The selection follows the rebuild by message. Without this pump the next check would pass
    // even if the scales page were treated like the others.
    pump();
    EXPECT_FALSE (hub.hasSelectedScale());

    state.browserState.selectedBrowserTab = juce::String ("detect");
    hub.getAnalyse().rebuild (false);
    pump();
    ASSERT_TRUE (hub.hasSelectedScale());
    // The first result decides which scale is selected.
    EXPECT_EQ (hub.getSelectedScale(), hub.getAnalyse().getResults().front()->getScale());
}

TEST_F (StateFilesTest, ExploringAScaleClearsTheHoverLayersAndSelectsIt)
{
    auto& keys = hub.getKeyState();
    // Two keys are lit on two different layers, 2 and 6, and exploring has to clear both.
    keys.setKey (61, 2, true);
    keys.setKey (64, 6, true);
    // The detection has to run at once, because the next line takes the first result.
    hub.getAnalyse().addItem (std::make_shared<harvex::RecordedItem> (harvex::getSharedChordByName ("C maj")), true);
    const auto scale = hub.getAnalyse().getResults().front()->getScale();

    hub.exploreScaleFromChord (scale, harvex::getSharedChordByName ("C maj"), false);
    EXPECT_FALSE (keys.isKeyOn (61, 2));
    EXPECT_FALSE (keys.isKeyOn (64, 6));
    EXPECT_EQ (state.scaleExplorerState.selectedDisplayMode.get(), "variations");
    EXPECT_EQ (hub.getSelectedScale(), scale);

    // The last argument picks the page: false opened the variations, true opens the diatonic view.
    hub.exploreScaleFromChord (scale, harvex::getSharedChordByName ("C maj"), true);
    EXPECT_EQ (state.scaleExplorerState.selectedDisplayMode.get(), "diatonic");
}

//==============================================================================
namespace
{
// Goes through the undo manager, so the chord can be undone, and the undo manager takes ownership
// of the action created here. Note the order: this function takes tab then slot, the action slot
// then tab.
void putChord (harvex::ProgressionModel& model, int tab, int slot, const char* name)
{
    model.getUndoManager().perform (
        new harvex::ProgressionModel::AddSlotAt (model, slot, tab, harvex::getSharedChordByName (name)));
}

// Describes a slot as text, so that one comparison covers all cases: no slot, empty, rest or a
// chord name. The order of the tests matters, as the chord is read only once the other three are
// ruled out.
juce::String chordAt (harvex::ProgressionModel& model, int tab, int slot)
{
    const auto s = model.getSlot (slot, tab);
    return s == nullptr ? "(no slot)" : s->isEmpty() ? "-" : s->isRest() ? "rest" : s->getChord()->getName (false);
}
} // namespace

TEST_F (StateFilesTest, ProgressionTravelsWithTheStateAndClearingResetsIt)
{
    auto& model = hub.getProgressionModel();
    ASSERT_TRUE (model.addNewTab (1, "Chorus"));
    // Slot 2 is filled and slot 1 is left empty, so the import also has to preserve the gap.
    putChord (model, 1, 2, "G maj");
    model.selectedTabNum = 1;

    script.answer = folder.getChildFile ("with-progression.xml");
    hub.exportStateWithChooser();

    // Clearing is one undoable step back to a single empty pattern.
    model.getUndoManager().beginNewTransaction();
    // The transaction begun just above separates the clear from the chord added earlier. Without
    // it, one undo would take back both, and the chord could not be found again.
    hub.clearState();
    EXPECT_EQ (model.getNumTabs(), 1);
    EXPECT_EQ (model.getTab (0)->tabName, "Pattern 1");
    EXPECT_TRUE (model.isTabEmpty (0));
    EXPECT_EQ (model.selectedTabNum.load(), 0);
    ASSERT_TRUE (model.getUndoManager().undo());
    EXPECT_EQ (chordAt (model, 1, 2), "G maj");

    // The undo brought the progression back, so it is cleared once more to make the import do the
    // work. The dialog still answers with the exported file.
    hub.clearState();
    hub.importStateWithChooser();
    EXPECT_EQ (model.getNumTabs(), 2);
    EXPECT_EQ (model.getTab (1)->tabName, "Chorus");
    EXPECT_EQ (chordAt (model, 1, 1), "-");
    EXPECT_EQ (chordAt (model, 1, 2), "G maj");
    EXPECT_EQ (model.selectedTabNum.load(), 1);

    // The legacy layout arrives through the legacy state file.
    script.answer =
        write ("legacy-progression.xml",
               "<HARVEX version=\"1.7\"><STATE><PROGRESSION><EMPTY/>"
               "<CHORD type=\"min\" octave=\"3\"><NOTE pitch=\"9\"/></CHORD></PROGRESSION></STATE></HARVEX>");
    hub.importStateWithChooser();
    // The legacy file has a single pattern, which replaces the two tabs. Its empty element becomes
    // a rest, and pitch 9, counted in semitones from C, with type min becomes A min.
    EXPECT_EQ (model.getNumTabs(), 1);
    EXPECT_EQ (chordAt (model, 0, 0), "rest");
    EXPECT_EQ (chordAt (model, 0, 1), "A min");
    pump();
}

// Only patterns that hold chords become sets, and the browser then shows the set of the selected
// pattern. The cases that follow cover an empty selection, a name that cannot be used and a folder
// that cannot be written.
TEST_F (StateFilesTest, SavingTheProgressionAsChordSetsSelectsTheSelectedPatternsSet)
{
    using Outcome = harvex::ProgressionSetWriter::Outcome;
    const auto sets = folder.getChildFile ("Sets");
    // The sets go below the test folder, so they are removed along with it.
    hub.getSchema().setsFolderPath.setValue (hub, sets.getFullPathName(), false);

    auto& model = hub.getProgressionModel();
    ASSERT_TRUE (model.addNewTab (1, "Pattern 2"));
    ASSERT_TRUE (model.addNewTab (2, "Pattern 3"));
    putChord (model, 0, 0, "C maj");
    putChord (model, 2, 1, "D min");
    model.selectedTabNum = 2;

    // Returns the null id for an unknown name. The tests therefore check that an id is not null
    // before they rely on it.
    const auto uuidOfSet = [] (const juce::String& name)
    {
        for (const auto& [index, set] : harvex::ChordSetTables::get().userSets)
            if (set->name == name)
                return set->uuid;

        return juce::Uuid::null();
    };

    const auto saved = hub.saveProgressionAsChordSet ("Ballads/Mine", false);
    ASSERT_EQ (saved.outcome, Outcome::saved) << saved.message;
    EXPECT_EQ (harvex::ChordSetTables::get().userSets.size(), 2u);
    // The number counts the sets written, not the tabs. Pattern 2 is empty and skipped, so Pattern
    // 3 becomes set 2. Only the last part of Ballads/Mine goes into the name.
    EXPECT_FALSE (uuidOfSet ("Mine-2-Pattern 3").isNull());
    EXPECT_EQ (state.browserState.chordSetUUID.get(), uuidOfSet ("Mine-2-Pattern 3"));
    EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "user");

    // The session copy beside the sets restores this state.
    const auto session = saved.folder.findChildFiles (juce::File::findFiles, false, "Mine-Session-*.xml");
    ASSERT_EQ (session.size(), 1);
    EXPECT_NE (harvex::StateFiles::readDocument (session[0])->getChildByName ("HarvexState"), nullptr);

    // An empty selected pattern shows the first set.
    model.selectedTabNum = 1;
    ASSERT_EQ (hub.saveProgressionAsChordSet ("Other", false).outcome, Outcome::saved);
    // Two sets from the first save and two from this one.
    EXPECT_EQ (harvex::ChordSetTables::get().userSets.size(), 4u);
    EXPECT_EQ (state.browserState.chordSetUUID.get(), uuidOfSet ("Other-1-Pattern 1"));

    // An existing name is for the popup to ask about; a failed save tells the user and reloads nothing.
    const auto notifications = hub.getPendingNotifications().size();
    // Neither refusal may add a notification, which is why the queue length was noted beforehand.
    EXPECT_EQ (hub.saveProgressionAsChordSet ("Other", false).outcome, Outcome::nameExists);
    EXPECT_EQ (hub.saveProgressionAsChordSet ("", false).outcome, Outcome::emptyName);
    EXPECT_EQ (hub.getPendingNotifications().size(), notifications);

    // A path below a plain file cannot be turned into a folder, so the save is bound to fail.
    const auto blocked = write ("not-a-folder", "x");
    hub.getSchema().setsFolderPath.setValue (hub, blocked.getChildFile ("Sets").getFullPathName(), false);
    // A successful save switches to the user page, so starting from detect shows that the failed
    // one leaves the browser alone.
    state.browserState.selectedBrowserTab = juce::String ("detect");
    EXPECT_EQ (hub.saveProgressionAsChordSet ("Third", false).outcome, Outcome::failed);
    EXPECT_EQ (hub.getPendingNotifications().size(), notifications + 1);
    EXPECT_TRUE (hub.getPendingNotifications().back().text.contains ("Third"));
    EXPECT_EQ (harvex::ChordSetTables::get().userSets.size(), 4u);
    EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "detect");

    pump();
}
