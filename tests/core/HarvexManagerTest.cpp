/*
 * Drives the hub without an open editor, mostly by building it on a null pointer, changing its
 * state or settings and reading the effect through the objects it owns. The fixture supplies a
 * temporary home, and a settings file has to be written there before a hub is constructed, since
 * the constructor reads it. Scales and chord sets are shared by the hubs of the process, so the
 * order in which hubs are built and the braces that end their lives are part of several tests.
 * Work posted from another thread arrives once pump() runs the message loop.
 */
#include "core/HarvexManager.h"
#include "core/GlobalFontSizeOffset.h"
#include "core/settings/SettingsTestSupport.h"
#include "core/settings/SoundCatalogue.h"
#include "core/settings/StateDefaultSettings.h"
#include "data/ContentLibrary.h"
#include "data/GuitarTuning.h"
#include "engine/instrument/SamplerFixtures.h"
#include "theory/ScaleLookups.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using harvex::HarvexManager;
using harvex::PlayableItem;
using harvex::test::CapturedLog;
using harvex::test::TemporaryHome;

namespace
{
// Counts the changes of the state tree it is attached to. onMessageThread is overwritten by each
// call, so it describes the latest change.
struct Counter : harvex::HarvexState::StateListener
{
    void stateChanged (const juce::Identifier&, const juce::Identifier&) override
    {
        ++count;
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    }
    // A plain int is enough because the callbacks arrive on the thread that reads it; the test
    // that posts from a second thread joins that thread before looking.
    int count = 0;
    bool onMessageThread = false;
};

// Used with synchronous change messages, so the count is up to date as soon as the send returns.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// The test body occupies the message thread, so queued messages and timers get their turn while
// this loop runs.
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Builds the XML layout of a JUCE PropertiesFile, one VALUE element per pair. Names and values are
// pasted in unescaped, so they must not contain quotes, ampersands or angle brackets.
juce::String settingsFileWith (const juce::StringPairArray& values)
{
    juce::String xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
    for (int i = 0; i < values.size(); ++i)
        xml << "  <VALUE name=\"" << values.getAllKeys()[i] << "\" val=\"" << values.getAllValues()[i] << "\"/>\n";
    return xml + "</PROPERTIES>\n";
}

harvex::ScalePtr scaleNamed (const char* name)
{
    auto scale = harvex::getScaleByName (name);
    // The ASSERT macros cannot be used in a function that returns a value. An unknown name
    // therefore marks the test as failed and hands back null to the caller.
    EXPECT_NE (scale, nullptr) << name;
    return scale;
}

// Members are built in order, so the temporary home is in place before the sound is installed, and
// it goes after the sound does.
class HubTest : public testing::Test
{
protected:
    TemporaryHome home;
    // A sound installed, so the start-up scan leaves the notification queue empty.
    harvex::test::InstalledSound sound;
};
} // namespace

// The first hub of the process scans the sets folder its settings name; later hubs share that scan.
TEST_F (HubTest, FirstHubLoadsTheUserSetsOfTheSettingsFolder)
{
    const auto folder = home.folder.getChildFile ("My Sets");
    // create() also makes the missing My Sets folder, which the write below needs.
    folder.getChildFile ("Mine.xml").create();
    folder.getChildFile ("Mine.xml")
        .replaceWithText (R"(<CHORDSET version="2" uuid="0f8e3b6a-51c2-4d7e-9a10-3c4b5d6e7f80">)"
                          R"(<CHORD><NOTE MIDI="60"/><NOTE MIDI="64"/></CHORD></CHORDSET>)");
    juce::StringPairArray stored;
    stored.set ("setsFolderPath", folder.getFullPathName());
    home.writeSettingsFile (settingsFileWith (stored));

    HarvexManager first (nullptr);
    ASSERT_EQ (harvex::ChordSetTables::get().userSets.size(), 1u);
    const auto held = harvex::ChordSetTables::get().userSets.at (10000);

    // Makes a second scan visible: it would find an empty folder and the size would fall to 0. The
    // comparison with held shows in addition that the entry was not loaded anew.
    folder.getChildFile ("Mine.xml").deleteFile();
    HarvexManager second (nullptr);
    EXPECT_EQ (harvex::ChordSetTables::get().userSets.size(), 1u);
    EXPECT_EQ (harvex::ChordSetTables::get().userSets.at (10000), held);
}

//==============================================================================
// The audio thread hands the played item over; the message thread writes it into the state.
TEST_F (HubTest, LastPlayedItemReachesTheStateOnTheMessageThread)
{
    HarvexManager manager (nullptr);
    auto& state = manager.getState();
    Counter changes;
    state.addStateListener (&changes, state.triggerState);

    std::thread audio (
        [&]
        {
            PlayableItem item;
            for (int i = 0; i < 100; ++i)
            {
                // One item serves all the posts, so it is emptied first and each post carries two
                // pitches. The first runs from 48 to 59 and thus never coincides with 60.
                item.clearNotes();
                item.addPitches ({48 + i % 12, 60}, 1.0f);
                manager.getLastPlayedItemMailbox().post (&item);
            }
        });
    // The message thread waits here and dispatches nothing, so all 100 posts are made before the
    // first delivery can happen.
    audio.join();
    EXPECT_EQ (changes.count, 0); // nothing written off the message thread

    // Waits up to 200 times 5 ms, about a second, and stops at the first change, so a quick
    // delivery does not cost the whole time.
    for (int i = 0; i < 200 && changes.count == 0; ++i)
        pump (5);

    // A hundred posts end in a single state change: the mailbox keeps the latest item instead of
    // queueing them. The last i is 99, and 99 % 12 is 3, so the pitches are 51 and 60.
    EXPECT_EQ (changes.count, 1);
    EXPECT_TRUE (changes.onMessageThread);
    ASSERT_NE (state.triggerState.getLastPlayableItem(), nullptr);
    EXPECT_EQ (state.triggerState.getLastPlayableItem()->getPitches (true), (std::vector<int>{48 + 99 % 12, 60}));
    state.removeStateListener (&changes, state.triggerState);
}

// The music database is shared: the first hub builds it, the last one frees it. Leaks show in the
// sanitizer build and in JUCE's leak detector at exit.
TEST_F (HubTest, HubsComeAndGoAloneAndTwoAtOnce)
{
    for (int round = 0; round < 3; ++round)
    {
        {
            HarvexManager one (nullptr);
            EXPECT_FALSE (harvex::MusicDatabase::get().allScales.empty());
            one.addNotification ("alone");
            one.getKeyState().setKey (60, 0, true);
        }
        // The braces above end the hub's life before this check; with no hub left the shared
        // database has to be empty again. The next round then builds it once more.
        EXPECT_TRUE (harvex::MusicDatabase::get().allScales.empty());

        {
            // Held by pointer so that it can be destroyed before the second hub, the reverse of
            // what scopes would do.
            auto first = std::make_unique<HarvexManager> (nullptr);
            HarvexManager second (nullptr);
            first->setSelectedScale (scaleNamed ("C Major scale"));
            second.setSelectedScale (scaleNamed ("D Dorian mode"));
            // The first hub goes while the second still uses the database. The second must keep
            // its scale, and the pump lets messages left behind by the first run out.
            first.reset();
            EXPECT_TRUE (second.hasSelectedScale());
            pump (20);
        }
        EXPECT_TRUE (harvex::MusicDatabase::get().allScales.empty());
    }
}

//==============================================================================
TEST_F (HubTest, NotificationQueueDropsTwinsAndCountsIds)
{
    HarvexManager hub (nullptr);
    EXPECT_FALSE (hub.isTimerRunning (HarvexManager::notificationTimerId));

    hub.addNotification ("Max tab num");
    // The twin is dropped without using up an id, so the next text gets 2 and not 3.
    hub.addNotification ("Max tab num");
    hub.addNotification ("Bind is active");

    ASSERT_EQ (hub.getPendingNotifications().size(), 2u);
    EXPECT_EQ (hub.getPendingNotifications()[0].text, "Max tab num");
    EXPECT_EQ (hub.getPendingNotifications()[0].id, 1);
    EXPECT_EQ (hub.getPendingNotifications()[0].kind, 1);
    EXPECT_EQ (hub.getPendingNotifications()[1].id, 2);

    // Once its toast has gone, the same text queues again with the next id.
    hub.removeNotification (1);
    hub.addNotification ("Max tab num");
    ASSERT_EQ (hub.getPendingNotifications().size(), 2u);
    EXPECT_EQ (hub.getPendingNotifications()[0].text, "Bind is active");
    // Ids go on counting when an entry is removed: the text that had id 1 comes back as 3, behind
    // the entry that was waiting.
    EXPECT_EQ (hub.getPendingNotifications()[1].id, 3);
    EXPECT_EQ (hub.getNotificationCounter(), 3);
}

TEST_F (HubTest, NotificationsWaitWhileNoEditorIsOpen)
{
    HarvexManager hub (nullptr);
    hub.addNotification ("Select a Bass sound for optimal results");
    // Adding to an empty queue starts the timer, at first with a short interval of 100 ms.
    EXPECT_TRUE (hub.isTimerRunning (HarvexManager::notificationTimerId));
    EXPECT_EQ (hub.getTimerInterval (HarvexManager::notificationTimerId), 100);

    // The timer's polls, called directly: no editor is open at either.
    hub.timerCallback (HarvexManager::notificationTimerId);
    EXPECT_TRUE (hub.isTimerRunning (HarvexManager::notificationTimerId));
    // The first poll that finds no editor slows the timer from 100 to 1000 ms. The message loop is
    // not run in this test, so the timer does not fire on its own between the direct calls.
    EXPECT_EQ (hub.getTimerInterval (HarvexManager::notificationTimerId), 1000);

    hub.timerCallback (HarvexManager::notificationTimerId);
    // A further poll keeps both the entry and the slow interval; nothing is lost while the queue
    // waits.
    ASSERT_EQ (hub.getPendingNotifications().size(), 1u);
    EXPECT_EQ (hub.getTimerInterval (HarvexManager::notificationTimerId), 1000);

    hub.removeNotification (1);
    EXPECT_TRUE (hub.getPendingNotifications().empty());
    // Removing the last entry stops the timer, so an empty queue costs no polling.
    EXPECT_FALSE (hub.isTimerRunning (HarvexManager::notificationTimerId));
}

//==============================================================================
TEST_F (HubTest, InstallsTheFrenchTable)
{
    HarvexManager hub (nullptr);
    // juce::translate looks in the process-wide table, here the one the hub has installed. Both
    // spellings have to give the same result, so the lookup must ignore case.
    EXPECT_EQ (juce::translate ("DETECT"), "Detection");
    EXPECT_EQ (juce::translate ("detect"), "Detection");
    // juce::translate returns the text itself where the table has no entry, and this text has to
    // read the same either way.
    EXPECT_EQ (juce::translate ("Scales"), "Scales");
    ASSERT_NE (juce::LocalisedStrings::getCurrentMappings(), nullptr);
    EXPECT_EQ (juce::LocalisedStrings::getCurrentMappings()->getLanguageName(), "French");
}

//==============================================================================
struct UpgradeCase
{
    const char* stored; // nullptr: no settings file
    bool guideAfter;
    const char* versionAfter;
};

// Joins the fixture with the parameter, so each version runs as its own test with a new temporary
// home.
class SettingsUpgrade : public HubTest, public testing::WithParamInterface<UpgradeCase>
{
};

TEST_P (SettingsUpgrade, SetsTheGuideAndTheVersion)
{
    const auto& c = GetParam();
    if (c.stored != nullptr)
    {
        juce::StringPairArray stored;
        stored.set ("currentVersion", c.stored);
        // Stored as off, so a guide that is on afterwards was switched on by the hub and not
        // merely left alone.
        stored.set ("guide", "0");
        home.writeSettingsFile (settingsFileWith (stored));
    }

    {
        // The hub lives in its own scope because the file is read back after its destruction.
        HarvexManager hub (nullptr);
        EXPECT_EQ (hub.getString ("currentVersion"), c.versionAfter);
        EXPECT_EQ (hub.getBool ("guide"), c.guideAfter);
    }

    // The writes reach the file when the hub goes.
    const auto file = harvex::test::readStoredValues (home.getSettingsFile());
    EXPECT_EQ (file["currentVersion"], c.versionAfter);
    EXPECT_EQ (file["guide"], c.guideAfter ? "1" : "0");
}

INSTANTIATE_TEST_SUITE_P (Versions, SettingsUpgrade,
                          testing::Values (UpgradeCase{nullptr, true, "2.2.0"}, UpgradeCase{"0.0", true, "2.2.0"},
                                           UpgradeCase{"1.5", true, "2.2.0"}, UpgradeCase{"1.5b2", true, "2.2.0"},
                                           UpgradeCase{"1.7a", true, "2.2.0"}, UpgradeCase{"1.7", false, "2.2.0"},
                                           UpgradeCase{"2.1.0", false, "2.2.0"}, UpgradeCase{"2.2.0a3", false, "2.2.0"},
                                           UpgradeCase{"2.2.0", false, "2.2.0"}, UpgradeCase{"3.0", false, "3.0"}));

TEST (HarvexManagerVersions, ComparesTheTexts)
{
    EXPECT_TRUE (HarvexManager::isVersionBeforeCurrent ("2.10.0")); // '1' sorts before '2'
    // An empty text sorts before any other, so a missing version counts as old.
    EXPECT_TRUE (HarvexManager::isVersionBeforeCurrent (""));
    // A lower-case letter makes a text count as earlier whatever its number: 3.0b1 is before the
    // current version although plain 3.0 is not.
    EXPECT_TRUE (HarvexManager::isVersionBeforeCurrent ("3.0b1"));
    EXPECT_FALSE (HarvexManager::isVersionBeforeCurrent ("2.2.1"));
    EXPECT_FALSE (HarvexManager::isVersionBeforeCurrent ("3.0A")); // only lower-case letters count
}

//==============================================================================
TEST_F (HubTest, UserDefaultsBecomeTheStateDefaults)
{
    // Eighteen settings are stored, one for each state property that the loop below has to find.
    juce::StringPairArray stored;
    stored.set ("defaultTooltips", "0");
    stored.set ("defaultPlaybackSoundId", "49");
    stored.set ("defaultPlayChordOnChange", "0");
    stored.set ("defaultExternalPlayback", "1");
    stored.set ("defaultBackgroundColour", "lava");
    stored.set ("defaultUiWidth", "1200");
    stored.set ("defaultUiHeight", "800");
    stored.set ("defaultDarkChordItem", "0");
    stored.set ("defaultFont", "Poppins");
    stored.set ("defaultBassNotation", "0");
    stored.set ("defaultPlaybackChordDuration", "4.0");
    stored.set ("defaultBlinkActive", "0");
    stored.set ("defaultQuantizeMode", "2");
    stored.set ("defaultMidiChannel", "5");
    stored.set ("defaultFontSizeDiff", "1.0");
    stored.set ("defaultExportMIDIChordMarkers", "1");
    stored.set ("defaultSustainPedalBehaviour", "2");
    stored.set ("defaultGroupPlaybackBehaviour", "2");
    home.writeSettingsFile (settingsFileWith (stored));

    HarvexManager hub (nullptr);
    auto& state = hub.getState();
    int checked = 0;

    for (const auto& row : harvex_settings_data::getStateDefaultSettings (hub.getSchema()))
    {
        // The expected value goes through the settings' own reader, so texts such as 4.0 are
        // compared in the type that the setting has.
        const auto expected = harvex_settings_data::readSettingValue (*row.setting, hub);

        // The properties have different value types, hence the generic lambda. Rows are matched by
        // the type name of the tree together with the property name.
        state.forEachProperty (
            [&] (juce::ValueTree& tree, auto& cached, bool)
            {
                if (tree.getType() != juce::StringRef (row.stateTree) ||
                    cached.getPropertyID() != juce::StringRef (row.stateProperty))
                    return;

                using Type = std::decay_t<decltype (cached.get())>;
                ++checked;
                // The value must come from the default and not be written into the tree, otherwise
                // later changes of the default would not show after a reset.
                EXPECT_TRUE (cached.isUsingDefault()) << row.stateProperty;
                // equalsWithSameType also compares the type: the text 5 would not pass for the
                // number 5.
                EXPECT_TRUE (juce::VariantConverter<Type>::toVar (cached.get()).equalsWithSameType (expected))
                    << row.stateTree << "." << row.stateProperty << " reads "
                    << juce::VariantConverter<Type>::toVar (cached.get()).toString() << ", not " << expected.toString();
            });
    }

    // A row that names a tree or property the state does not have is skipped silently by the
    // lambda. The total catches that.
    EXPECT_EQ (checked, 18);
}

// The plug-in reads the shared file as the settings program does: a text that is no number is the default.
TEST_F (HubTest, ValuesThatAreNoNumbersGiveTheStateTheSettingsDefaults)
{
    juce::StringPairArray stored;
    stored.set ("defaultTooltips", "banana");
    stored.set ("defaultBassNotation", "true");
    stored.set ("defaultMidiChannel", "five");
    stored.set ("defaultPlaybackChordDuration", "long");
    home.writeSettingsFile (settingsFileWith (stored));

    HarvexManager hub (nullptr);
    auto& state = hub.getState();
    // A plain conversion would turn banana and five into 0, which means tooltips off and MIDI
    // channel 0. The expected values are the defaults instead.
    EXPECT_TRUE (state.displayState.tooltips.get());
    EXPECT_TRUE (state.displayState.bassNotation.get());
    EXPECT_EQ (state.triggerState.outputMIDIChannel.get(), 1);
    EXPECT_FLOAT_EQ ((float) state.triggerState.playbackSpeedFactor.get(), 2.0f);
}

TEST_F (HubTest, DefaultsWithoutAFileAndLaterDefaults)
{
    HarvexManager hub (nullptr);
    auto& display = hub.getState().displayState;

    // The setting's default, although the state's own default is false.
    EXPECT_TRUE (display.bassNotation.get());
    EXPECT_EQ (display.backgroundColour.get(), "deepgrey");

    // This writes the property into the tree, while uiWidth stays absent. The two differ in how
    // they react to new defaults below.
    display.backgroundColour = "forest";
    hub.setValue ("defaultBackgroundColour", "lava", false);
    hub.setValue ("defaultUiWidth", 1300, false);
    hub.applyDefaultSettings (false);
    EXPECT_EQ (display.backgroundColour.get(), "forest"); // present: kept
    EXPECT_EQ (display.uiWidth.get(), 1000);              // absent: changes when next reset
    display.uiWidth.resetToDefault();
    EXPECT_EQ (display.uiWidth.get(), 1300);

    // Attached after forest was written, so that write is not counted.
    Counter changes;
    hub.getState().addStateListener (&changes, display);
    // With true, properties present in the tree are removed as well, so they fall back to the new
    // defaults. uiWidth was reset before and has nothing left to remove.
    hub.applyDefaultSettings (true);
    EXPECT_EQ (display.backgroundColour.get(), "lava");
    EXPECT_TRUE (display.backgroundColour.isUsingDefault());
    EXPECT_EQ (changes.count, 1); // only the removal of the one present property
    hub.getState().removeStateListener (&changes, display);
}

//==============================================================================
TEST_F (HubTest, DetectionSwitchesTheTogglesOffAndBack)
{
    HarvexManager hub (nullptr);
    auto& s = hub.getState();
    // Arpeggio and strum are on, voicing preview, humanize and expression stay off. The end of
    // detection must bring back this mixture, not switch everything on.
    s.arpState.isArpOn = true;
    s.strumState.isStrumOn = true;
    s.triggerState.scaleLock = true;

    hub.beginDetection();
    EXPECT_FALSE (s.arpState.isArpOn.get());
    EXPECT_FALSE (s.strumState.isStrumOn.get());
    EXPECT_FALSE (s.triggerState.scaleLock.get());
    EXPECT_TRUE (s.analyserState.isRecording.get());

    hub.endDetection();
    EXPECT_TRUE (s.arpState.isArpOn.get());
    EXPECT_TRUE (s.strumState.isStrumOn.get());
    EXPECT_FALSE (s.voicingState.isVoicingPreviewOn.get());
    EXPECT_FALSE (s.humanizeState.isHumanizeOn.get());
    EXPECT_FALSE (s.expressionState.isExpressionOn.get());
    EXPECT_FALSE (s.triggerState.scaleLock.get()); // not remembered
    EXPECT_FALSE (s.analyserState.isRecording.get());
}

TEST_F (HubTest, SuspendAndRestore)
{
    HarvexManager hub (nullptr);
    auto& s = hub.getState();

    s.triggerState.scaleLock = true;
    // Suspending remembers the current value and switches the lock off; restoring brings back a
    // remembered true.
    hub.suspendScaleLock();
    EXPECT_FALSE (s.triggerState.scaleLock.get());
    hub.restoreScaleLock();
    EXPECT_TRUE (s.triggerState.scaleLock.get());

    s.triggerState.scaleLock = false;
    hub.suspendScaleLock();
    s.triggerState.scaleLock = true; // switched on meanwhile: restore does not switch it off
    hub.restoreScaleLock();
    EXPECT_TRUE (s.triggerState.scaleLock.get());

    s.voicingState.isVoicingPreviewOn = true;
    s.humanizeState.isHumanizeOn = true;
    s.expressionState.isExpressionOn = true;
    // The scale lock is still on from the step above, and suspending the articulations switches it
    // off with them.
    hub.suspendArticulations();
    EXPECT_FALSE (s.triggerState.scaleLock.get());
    EXPECT_FALSE (s.voicingState.isVoicingPreviewOn.get());
    EXPECT_FALSE (s.humanizeState.isHumanizeOn.get());
    EXPECT_FALSE (s.expressionState.isExpressionOn.get());

    hub.restoreArticulations();
    EXPECT_TRUE (s.voicingState.isVoicingPreviewOn.get());
    EXPECT_TRUE (s.humanizeState.isHumanizeOn.get());
    EXPECT_TRUE (s.expressionState.isExpressionOn.get());
    EXPECT_FALSE (s.arpState.isArpOn.get());
    EXPECT_FALSE (s.strumState.isStrumOn.get());
    // restoreArticulations does not bring the lock back, although suspending cleared it. Arpeggio
    // and strum were off at the time and therefore stay off.
    EXPECT_FALSE (s.triggerState.scaleLock.get());
}

//==============================================================================
TEST_F (HubTest, EditorRequestsWithoutAnEditor)
{
    // Reports its own destruction through the flag, which has to outlive it because the popup
    // holds a reference.
    struct Popup : juce::Component
    {
        explicit Popup (bool& d)
            : deleted (d)
        {
        }
        ~Popup() override { deleted = true; }
        bool& deleted;
    };

    HarvexManager hub (nullptr);
    // Starts after the hub is built, so messages from its construction do not count towards the
    // two lines expected at the end.
    CapturedLog log;
    bool deleted = false;

    hub.showPopup (std::make_unique<Popup> (deleted), harvex::PopupPlacement::wholeView);
    // The hub takes ownership of the popup. With no editor to pass it on to, the popup is gone by
    // the time showPopup returns.
    EXPECT_TRUE (deleted);
    EXPECT_TRUE (log.lines.contains ("Could not find UI to add popup."));

    hub.setChordEditorOpen (true);
    EXPECT_TRUE (log.lines.contains ("Could not find UI to edit voicing."));

    hub.toggleModulationScreen();
    hub.toggleChordPads();
    hub.toggleSideMenu();
    hub.toggleMatrixPanel();
    hub.closePopup();
    // The five requests above add no line; the two are those of the popup and the chord editor.
    EXPECT_EQ (log.lines.size(), 2);
}

//==============================================================================
TEST_F (HubTest, SelectedScaleFollowsIntoTheStateAndLayerThree)
{
    HarvexManager hub (nullptr);
    auto& keys = hub.getKeyState();
    auto& selected = hub.getState().displayState.selectedScale;
    EXPECT_FALSE (hub.hasSelectedScale());
    EXPECT_TRUE (keys.getLayerNotes (harvex::HarvexKeyState::scaleLayer, true).empty());

    const auto cMajor = scaleNamed ("C Major scale");
    hub.setSelectedScale (cMajor);
    EXPECT_EQ (selected.get(), cMajor->getScaleId());
    EXPECT_TRUE (hub.hasSelectedScale());
    EXPECT_EQ (hub.getSelectedScale(), cMajor);

    const auto notes = keys.getLayerNotes (harvex::HarvexKeyState::scaleLayer, true);
    // Ten full octaves from 0 to 119 hold 7 notes each, which makes 70; 120, 122, 124, 125 and 127
    // bring it to 75. The list starts 0, 2, 4, 5, hence 5 at index 3.
    EXPECT_EQ (notes.size(), 75u);
    EXPECT_EQ (notes.front(), 0);
    EXPECT_EQ (notes[3], 5);
    EXPECT_EQ (notes.back(), 127);
    for (auto n : notes)
        EXPECT_FALSE (juce::MidiMessage::isMidiNoteBlack (n)) << n;

    // Readers off the message thread see the same scale.
    harvex::ScalePtr seenElsewhere;
    // The thread is joined in the same statement, so reading seenElsewhere afterwards is no race.
    std::thread ([&] { seenElsewhere = hub.getSelectedScale(); }).join();
    EXPECT_EQ (seenElsewhere, cMajor);

    hub.setSelectedScale (nullptr);
    EXPECT_TRUE (selected.get().isNull());
    EXPECT_EQ (hub.getState().displayState.tree[selected.getPropertyID()].toString(), "");
    EXPECT_FALSE (hub.hasSelectedScale());
    EXPECT_TRUE (keys.getLayerNotes (harvex::HarvexKeyState::scaleLayer, true).empty());
    std::thread ([&] { seenElsewhere = hub.getSelectedScale(); }).join();
    EXPECT_EQ (seenElsewhere, nullptr);

    // An id that names no scale selects nothing.
    selected = harvex::makeScaleId ("12345678123456781234567812345678", "12345678123456781234567812345678");
    // The id was written straight into the state, not through setSelectedScale: the hub looks at
    // the property itself, and the layer stays empty with it.
    EXPECT_FALSE (hub.hasSelectedScale());
    EXPECT_TRUE (keys.getLayerNotes (harvex::HarvexKeyState::scaleLayer, true).empty());
}

// Scales are shared by every instance; a new selection takes only this hub's listeners off.
TEST_F (HubTest, NewSelectionLeavesOtherInstancesListenersAlone)
{
    HarvexManager hub (nullptr), other (nullptr);
    const auto cMajor = scaleNamed ("C Major scale");
    hub.setSelectedScale (cMajor);
    other.setSelectedScale (cMajor);

    // Three ways to listen to the same scale: through this hub, through the other hub and on the
    // scale itself.
    ChangeCounter mine, theirs, direct;
    hub.addSelectedScaleListener (&mine);
    other.addSelectedScaleListener (&theirs);
    cMajor->addChangeListener (&direct);

    hub.setSelectedScale (scaleNamed ("A Minor scale"));
    // Sent from the scale this hub has just left. Its own listener has moved away, while the other
    // two still hear it.
    cMajor->sendSynchronousChangeMessage();
    EXPECT_EQ (mine.count, 0);
    EXPECT_EQ (theirs.count, 1);
    EXPECT_EQ (direct.count, 1);

    other.removeSelectedScaleListener (&theirs);
    cMajor->sendSynchronousChangeMessage();
    EXPECT_EQ (theirs.count, 1);
    // The scale is shared and may outlive this test's local listener, so the direct registration
    // has to be undone by hand.
    cMajor->removeChangeListener (&direct);
}

TEST_F (HubTest, DetectionResultsPickTheSelectedScale)
{
    HarvexManager hub (nullptr);
    auto& s = hub.getState();
    const auto cMajor = scaleNamed ("C Major scale");
    const auto aMinor = scaleNamed ("A Minor scale");

    // The first scale of the list is selected; the order is the ranking.
    hub.applyDetectionResults ({aMinor, cMajor});
    EXPECT_EQ (hub.getSelectedScale(), aMinor);

    hub.applyDetectionResults ({});
    EXPECT_FALSE (hub.hasSelectedScale());

    // A null in first place clears the selection; the second entry is not used as a fallback.
    hub.applyDetectionResults ({nullptr, cMajor});
    EXPECT_FALSE (hub.hasSelectedScale());

    // With a target scale and mode set, the selection is only announced again.
    hub.setSelectedScale (cMajor);
    s.browserState.selectedTargetScaleId = aMinor->getScaleId();
    s.browserState.selectedTargetMode = "diatonic";
    int announced = 0;
    const auto handle = s.addPropertyCallback (s.displayState.selectedScale, [&] { ++announced; });
    hub.applyDetectionResults ({aMinor});
    // The property callback runs once though the value stays C major: the result A minor is not
    // taken over.
    EXPECT_EQ (announced, 1);
    EXPECT_EQ (hub.getSelectedScale(), cMajor);
    s.removePropertyCallback (s.displayState.selectedScale, handle);
}

//==============================================================================
TEST (SoundCatalogue, BassGroupComesFromTheCatalogue)
{
    // The list has a gap at 51, which the bass advice cases further down make use of.
    EXPECT_EQ (harvex_settings_data::getSoundIdsInGroup ("Bass"), (std::vector<int>{49, 50, 52, 53, 54, 55, 56}));
    EXPECT_TRUE (harvex_settings_data::getSoundIdsInGroup ("Kazoo").empty());

    CapturedLog log;
    // A catalogue text passed in is parsed in place of the built-in one. Broken JSON yields an
    // empty list and a log line.
    EXPECT_TRUE (harvex_settings_data::getSoundIdsInGroup ("Bass", "{ not json").empty());
    EXPECT_TRUE (log.contains ("not a list"));
    // Entries are judged one by one: the id x is no number and 3 is no object, so both are left
    // out and 7 remains.
    EXPECT_EQ (harvex_settings_data::getSoundIdsInGroup (
                   "Bass", R"([{"id": 7, "group": "Bass"}, {"id": "x", "group": "Bass"}, 3])"),
               (std::vector<int>{7}));
}

// The pair holds a sound id and whether the advice is expected for it.
class BassAdvice : public HubTest, public testing::WithParamInterface<std::pair<int, bool>>
{
};

TEST_P (BassAdvice, AdvisesUnlessTheSoundIsABass)
{
    HarvexManager hub (nullptr);
    hub.getState().audioState.playbackSoundId = GetParam().first;
    hub.adviseBassSound();
    // The second request finds the same text still queued, so one notification remains.
    hub.adviseBassSound();

    if (GetParam().second)
    {
        ASSERT_EQ (hub.getPendingNotifications().size(), 1u);
        EXPECT_EQ (hub.getPendingNotifications()[0].text, "Select a Bass sound for optimal results");
    }
    else
    {
        EXPECT_TRUE (hub.getPendingNotifications().empty());
    }
}

// 51 lies between bass ids but is not in the group, so a mere range check would fail here. 0 is
// not in the group either and gets the advice.
INSTANTIATE_TEST_SUITE_P (Sounds, BassAdvice,
                          testing::Values (std::pair{51, true}, std::pair{41, true}, std::pair{49, false},
                                           std::pair{55, false}, std::pair{56, false}, std::pair{0, true}));

//==============================================================================
TEST_F (HubTest, InstanceValues)
{
    HarvexManager hub (nullptr);
    EXPECT_EQ (hub.getTempo(), 90.0);
    EXPECT_EQ (hub.getTicksPerBeat(), 960);
    EXPECT_EQ (hub.getSampleRate(), 44100.0);
    EXPECT_EQ (hub.getElapsedSeconds(), 0.0f);
    EXPECT_TRUE (hub.getUiTransform().isIdentity());

    hub.setSampleRate (48000.0);
    EXPECT_EQ (hub.getSampleRate(), 48000.0);
    // Rates of zero or below are ignored and the last valid one stays, so divisions by the rate
    // keep a usable value.
    hub.setSampleRate (0.0);
    hub.setSampleRate (-1.0);
    EXPECT_EQ (hub.getSampleRate(), 48000.0);

    auto& s = hub.getState();
    s.displayState.isEditingChord = true;
    s.mappingState.isMapped = true;
    EXPECT_TRUE (hub.isEditingChord());
    EXPECT_TRUE (hub.isMapped());
    // On without being set here: the default comes from the settings and takes the place of the
    // state's own false.
    EXPECT_TRUE (hub.isBassNotationShown());
}

TEST_F (HubTest, MidiCaptureTransitions)
{
    HarvexManager hub (nullptr);
    auto& capture = hub.getMidiCapture();
    EXPECT_FALSE (capture.isCapturing);
    EXPECT_FALSE (capture.hasTake);
    EXPECT_FALSE (capture.dragsCapture);

    // Two note-ons on channel 1 that differ in pitch, so the one event kept can be told from those
    // dropped.
    const juce::uint8 c[] = {0x90, 60, 64}, d[] = {0x90, 62, 64};
    capture.add (0.0, c, 3); // not capturing: dropped
    EXPECT_EQ (capture.getNumEvents(), 0);

    capture.start();
    EXPECT_TRUE (capture.isCapturing);
    EXPECT_FALSE (capture.hasTake);
    EXPECT_TRUE (capture.dragsCapture);

    capture.add (10.0, d, 3);
    capture.stop();
    capture.add (20.0, c, 3); // stopped: dropped
    EXPECT_FALSE (capture.isCapturing);
    EXPECT_TRUE (capture.hasTake);
    // dragsCapture stays on after the stop, when the take is complete, and goes off with reset().
    EXPECT_TRUE (capture.dragsCapture);
    ASSERT_EQ (capture.getNumEvents(), 1);
    EXPECT_EQ (capture.getTake().getEventPointer (0)->message.getNoteNumber(), 62);
    EXPECT_EQ (capture.getTake().getEventPointer (0)->message.getTimeStamp(), 10.0);

    // A take that outgrows its storage keeps its first events and says so.
    capture.start();
    for (int i = 0; i < harvex::MidiCapture::capacity + 5; ++i)
        capture.add ((double) i, c, 3);
    // The loop offers five events more than fit. The count stops at the capacity instead of
    // growing the storage.
    EXPECT_EQ (capture.getNumEvents(), harvex::MidiCapture::capacity);
    EXPECT_TRUE (capture.hasOverflowed());

    capture.reset();
    EXPECT_FALSE (capture.isCapturing);
    EXPECT_FALSE (capture.hasTake);
    EXPECT_FALSE (capture.dragsCapture);
    EXPECT_FALSE (capture.hasOverflowed());
    EXPECT_EQ (capture.getNumEvents(), 0);
}

TEST_F (HubTest, FontSizeDiffSetsTheProcessWideOffset)
{
    HarvexManager hub (nullptr);
    auto& diff = hub.getState().displayState.userFontSizeDiff;

    // Pairs of the value set and the offset expected: values are limited to -1 to 1, so 3 gives 1
    // and -2 gives -1, and NaN counts as 0.
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f}, {3.0f, 1.0f}, {-2.0f, -1.0f}, {-1.0f, -1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {0.0f, 0.0f}};

    for (const auto& [value, offset] : cases)
    {
        // Set to a value that no case expects, so every round proves that the change of the
        // property wrote the offset. Otherwise -1 after -2 would pass without a write.
        harvex::setGlobalFontSizeOffset (0.25f);
        diff = value;
        EXPECT_EQ (harvex::getGlobalFontSizeOffset(), offset) << value;
    }
}

TEST_F (HubTest, VoicingModelFollowsTheHubsState)
{
    HarvexManager hub (nullptr);
    EXPECT_FALSE (hub.getVoicingModel().hasShape());

    IntList notes;
    notes.values = {48, 64, 67, 72};
    hub.getState().voicingState.originalChordMidiNotes = notes;
    // Nothing is called on the model itself: writing the notes into the state is enough to give it
    // a shape.
    EXPECT_TRUE (hub.getVoicingModel().hasShape());
}

TEST_F (HubTest, HarmonyEngineFollowsTheSelectedScale)
{
    HarvexManager hub (nullptr);
    // With no selection and no chords in the progression the engine falls back to C major.
    EXPECT_EQ (hub.getHarmonyEngine().getCurrentScale()->getName(), "C Major scale");

    hub.setSelectedScale (harvex::getScaleByName ("A Minor scale"));
    EXPECT_EQ (hub.getHarmonyEngine().getCurrentScale()->getName(), "A Minor scale");
}

TEST_F (HubTest, FirstHubLoadsTheContentLibrary)
{
    HarvexManager hub (nullptr);
    EXPECT_EQ (harvex::ChordSetTables::get().voicingSets.size(), 14u);
    EXPECT_EQ (harvex::ChordSetTables::get().songSets.size(), 233u);
    EXPECT_NE (harvex::getTuning (10).name, "");
}

namespace
{
// An ASSERT that fails here leaves this helper, not the test that called it. The XML carries no
// name, so Mine and Fresh, which the tests read back, come from the file name.
void writeSetFile (const juce::File& folder, const juce::String& name, const juce::String& uuid)
{
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile (name + ".xml")
                     .replaceWithText ("<CHORDSET version=\"2\" uuid=\"" + uuid +
                                       "\"><CHORD><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/></CHORD></CHORDSET>"));
}
} // namespace

TEST_F (HubTest, FirstHubReadsTheSetsFolderItsSettingsName)
{
    {
        // No setting: the default folder under the documents folder is created and holds nothing.
        HarvexManager hub (nullptr);
        EXPECT_EQ (hub.getSetsFolder(), harvex_settings_data::getDefaultSetsFolder());
        EXPECT_TRUE (harvex_settings_data::getDefaultSetsFolder().isDirectory());
        // The default folder has to lie inside the temporary home, so the test does not touch the
        // user's real documents.
        EXPECT_TRUE (harvex_settings_data::getDefaultSetsFolder().isAChildOf (home.folder));
        EXPECT_TRUE (harvex::ChordSetTables::get().userSets.empty());
    }

    const auto folder = home.folder.getChildFile ("My Sets");
    writeSetFile (folder, "Mine", "0f8e3b6a-51c2-4d7e-9a10-3c4b5d6e7f80");
    juce::StringPairArray stored;
    stored.set ("setsFolderPath", folder.getFullPathName());
    home.writeSettingsFile (settingsFileWith (stored));

    // The hub in the braces is gone, so this one is the first again and scans the folder now named
    // in the settings file.
    HarvexManager hub (nullptr);
    ASSERT_EQ (harvex::ChordSetTables::get().userSets.size(), 1u);
    EXPECT_EQ (harvex::ChordSetTables::get().userSets.at (10000)->name, "Mine");
}

// The settings are saved 3000 ms after a change: a reload in the meantime still reads the new folder.
TEST_F (HubTest, ReloadReadsTheSetsFolderNotYetSaved)
{
    HarvexManager hub (nullptr);
    HarvexManager other (nullptr);
    EXPECT_TRUE (harvex::ChordSetTables::get().userSets.empty());

    const auto folder = home.folder.getChildFile ("New Sets");
    writeSetFile (folder, "Fresh", "5a1c9e2b-7d3f-4b6a-8c0e-1f2a3b4c5d6e");
    hub.getSchema().setsFolderPath.setValue (hub, folder.getFullPathName(), true);
    ASSERT_TRUE (hub.hasUnsavedChanges());
    // Unsaved changes and no file together show that the path exists in memory alone. A reload
    // that went through the file would still find the default folder.
    ASSERT_FALSE (hub.getFile().exists());

    hub.reloadChordSets();
    ASSERT_EQ (harvex::ChordSetTables::get().userSets.size(), 1u);
    EXPECT_EQ (harvex::ChordSetTables::get().userSets.at (10000)->name, "Fresh");
    // The reload replaces the user sets and leaves the song sets at their full number.
    EXPECT_EQ (harvex::ChordSetTables::get().songSets.size(), 233u);

    // A folder that is no full path reads as the default one.
    CapturedLog log;
    hub.getSchema().setsFolderPath.setValue (hub, "relative/Sets", false);
    EXPECT_EQ (hub.getSetsFolder(), harvex_settings_data::getDefaultSetsFolder());
    EXPECT_TRUE (log.contains ("not a full path"));
}

// The harmony engine reads the hub's progression: chords put into the selected pattern decide
// the current scale and are what moves into another scale.
TEST_F (HubTest, PatternChordsReachTheCurrentScale)
{
    HarvexManager manager (nullptr);
    auto& model = manager.getProgressionModel();
    auto& engine = manager.getHarmonyEngine();
    ASSERT_FALSE (manager.hasSelectedScale());
    EXPECT_EQ (engine.getCurrentScale(), scaleNamed ("C Major scale"));

    auto& undo = model.getUndoManager();
    // The UndoManager takes ownership of the actions passed to perform, so the bare new needs no
    // delete. The new tab has number 1, the tab used for the slots below.
    undo.perform (new harvex::ProgressionModel::AddNewTabAction (model));
    int index = 0;

    for (const auto* name : {"A min", "D min", "E maj"})
        undo.perform (new harvex::ProgressionModel::AddSlotAt (model, index++, 1, harvex::getSharedChordByName (name)));

    // Not the selected pattern yet.
    EXPECT_EQ (engine.getCurrentScale(), scaleNamed ("C Major scale"));
    // The chords lie in tab 1 while another tab is selected, so there is nothing to move yet.
    EXPECT_TRUE (engine.remapProgressionToScale (scaleNamed ("C Major scale"), scaleNamed ("D Major scale")).empty());

    model.selectedTabNum = 1;
    // From here on the engine reads a fixed time, so the result does not depend on how fast the
    // test runs.
    engine.setMillisecondCounter ([] { return 5000u; });
    // A C E, D F A and E G# B together give A B C D E F G#, the seven notes of A harmonic minor. C
    // major lacks the G#.
    EXPECT_EQ (engine.getCurrentScale(), scaleNamed ("A Harmonic Minor scale"));
    EXPECT_EQ (
        engine.remapProgressionToScale (scaleNamed ("A Harmonic Minor scale"), scaleNamed ("D Major scale")).size(),
        3u);
}
