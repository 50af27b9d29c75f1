/*
 * Follows SettingsManager from reading defaults to the saved file, including validation,
 * notification, merging with other writers and the lock around a save. A change stays in memory
 * until the save delay has passed, saveNow() is called or the manager is destroyed, so many tests
 * close a block before they look at the file. TemporaryHome is declared before the manager: the
 * manager takes its path from the redirected environment, and its closing save needs the folder to
 * exist still. The lock tests use a second process, a second holder and a second thread to show
 * that savers wait for each other.
 */
#include "core/settings/SettingsManager.h"
#include "core/settings/SettingsFileLock.h"
#include "core/settings/SettingsPaths.h"
#include "core/settings/StateDefaultSettings.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using harvex::test::CapturedLog;
using harvex::test::pumpMessages;
using harvex::test::readStoredValues;
using harvex::test::TemporaryHome;
using harvex_settings_data::SettingsFileLock;
using harvex_settings_data::SettingsManager;

TEST (SettingsManager, ReadsDefaultsWithoutFileAndCreatesNone)
{
    TemporaryHome home;
    {
        // The manager lives in its own block so that the checks after it would also notice a file
        // written on destruction.
        SettingsManager settings;
        EXPECT_EQ (settings.getFile(), home.getSettingsFile());
        EXPECT_EQ (harvex_settings_data::getSettingsFile(), home.getSettingsFile());

        EXPECT_EQ (settings.getInt ("defaultPlaybackSoundId"), 41);
        EXPECT_EQ (settings.getString ("defaultFont"), "Saira");
        EXPECT_EQ (settings.getDouble ("defaultPlaybackChordDuration"), 2.0);
        EXPECT_TRUE (settings.getBool ("openGLRendering"));
        // Defaults have a text form as well: a double keeps its decimal point, and a switch that
        // is on reads "1".
        EXPECT_EQ (settings.getString ("defaultPlaybackChordDuration"), "2.0");
        EXPECT_EQ (settings.getString ("defaultBassNotation"), "1");
        EXPECT_EQ (settings.getString ("noSuchKey"), "");

        auto& schema = settings.getSchema();
        // The default folders lie below HOME, so they follow the temporary folder.
        EXPECT_EQ (schema.soundsFolderPath.getValue (settings),
                   home.folder.getChildFile ("Documents/Quindle Works/Harvex2/Sounds").getFullPathName());
        EXPECT_EQ (schema.setsFolderPath.getValue (settings),
                   home.folder.getChildFile ("Documents/Quindle Works/Harvex2/Sets").getFullPathName());

        // Guards the loop below against an empty or shortened list; a setting added to the schema
        // has to be counted here too.
        ASSERT_EQ (schema.settings.size(), 23u);
        for (auto* setting : schema.settings)
            EXPECT_TRUE (setting->isDefault (settings)) << setting->getName();

        // Gives anything already queued on the message loop a chance to run, and so to create a
        // file by mistake.
        pumpMessages (50);
    }
    // Reading must not create even the folder that would hold the file.
    EXPECT_FALSE (home.getSettingsFile().exists());
    EXPECT_FALSE (home.getSettingsFile().getParentDirectory().exists());
}

TEST (SettingsManager, StoresValueTextsAsWritten)
{
    struct Row
    {
        const char* key;
        juce::var value;
        const char* text;
    };
    // The type of the value passed in decides its text, not the setting: 1200.0 is a double and is
    // stored as "1200.0", while resetting the same key, defaultUiWidth, stores "1000".
    const Row rows[] = {
        {"guide", false, "0"},
        {"defaultExternalPlayback", true, "1"},
        {"defaultMidiChannel", 5, "5"},
        {"defaultPlaybackChordDuration", 0.5, "0.5"},
        {"defaultFontSizeDiff", -1.0, "-1.0"},
        {"defaultUiWidth", 1200.0, "1200.0"},
        {"defaultFont", "Poppins", "Poppins"},
    };

    TemporaryHome home;
    {
        SettingsManager settings;
        for (const auto& row : rows)
            settings.setValue (row.key, row.value, false);

        for (const auto& row : rows)
            EXPECT_EQ (settings.getString (row.key), row.text) << row.key;
    }

    // The block above has ended, so the manager's closing save has written the file.
    const auto stored = readStoredValues (home.getSettingsFile());
    // Only changed keys are stored. A file that also listed the untouched defaults would have more
    // entries than there are rows.
    EXPECT_EQ (stored.size(), (int) std::size (rows));
    for (const auto& row : rows)
        EXPECT_EQ (stored[row.key], row.text) << row.key;
}

TEST (SettingsManager, ReadsBoolsByTheirIntegerValue)
{
    TemporaryHome home;
    home.writeSettingsFile (R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="guide" val="true"/>
  <VALUE name="openGLRendering" val="1"/>
  <VALUE name="defaultTooltips" val="0"/>
  <VALUE name="defaultDarkChordItem" val="7"/>
</PROPERTIES>)");

    SettingsManager settings;
    // "true" is not a number, so the switch reads its default rather than off.
    EXPECT_TRUE (settings.getBool ("guide"));
    EXPECT_TRUE (settings.getBool ("openGLRendering"));
    EXPECT_FALSE (settings.getBool ("defaultTooltips"));
    // Any non-zero integer counts as on, not just 1.
    EXPECT_TRUE (settings.getBool ("defaultDarkChordItem"));
    // The file does hold a text for this key, but an unusable one counts as the default.
    EXPECT_TRUE (settings.getSchema().guide.isDefault (settings));
}

TEST (SettingsManager, SavesThreeSecondsAfterTheLastChange)
{
    TemporaryHome home;
    // The manager reads the time through this variable, in milliseconds, so the test moves the
    // clock by adding to it. No message loop runs here, which leaves the direct calls to
    // saveIfDue() as the only trigger for a save.
    double now = 1000.0;
    SettingsManager settings (home.getSettingsFile(), [&now] { return now; });
    const auto file = home.getSettingsFile();

    settings.setValue ("defaultMidiChannel", 5, false);
    EXPECT_EQ (settings.getInt ("defaultMidiChannel"), 5);
    EXPECT_TRUE (settings.isSaveScheduled());
    // The change was made at 1000 and the clock now shows 3000: 2000 ms have passed and the save
    // is not yet due.
    now += 2000.0;
    settings.saveIfDue();
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (settings.isSaveScheduled());

    // Writing the same text again is no change and does not restart the wait.
    settings.setValue ("defaultMidiChannel", 5, false);
    // 3999 is 2999 ms after the first change, one short of the delay. Had the repeated write
    // restarted the wait at 3000, the save would not be due at 4000 either.
    now += 999.0;
    settings.saveIfDue();
    EXPECT_FALSE (file.exists());
    // At 4000 exactly 3000 ms have passed, and that is already enough.
    now += 1.0;
    settings.saveIfDue();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (settings.hasUnsavedChanges());
    EXPECT_FALSE (settings.isSaveScheduled());

    // Parsed directly rather than through readStoredValues(), to pin the root tag, the element
    // name and the single entry as well as the value.
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");
    ASSERT_EQ (xml->getNumChildElements(), 1);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "VALUE");
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("name"), "defaultMidiChannel");
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("val"), "5");

    // Each change restarts the wait.
    settings.setValue ("defaultMidiChannel", 6, false);
    // The 6 is set at 4000 and the 7 at 6000. At 8000 the first change is 4000 ms old but the last
    // only 2000, so the file still says 5; at 9000 the last change reaches 3000 ms and 7 is
    // written. The 6 never gets to the file.
    now += 2000.0;
    settings.saveIfDue();
    settings.setValue ("defaultMidiChannel", 7, false);
    now += 2000.0;
    settings.saveIfDue();
    EXPECT_EQ (readStoredValues (file)["defaultMidiChannel"], "5");
    now += 1000.0;
    settings.saveIfDue();
    EXPECT_EQ (readStoredValues (file)["defaultMidiChannel"], "7");
}

// The save timer itself, once, in real time: a short pump shows it is waiting, not yet saved.
TEST (SettingsManager, SaveTimerWaitsForTheDelay)
{
    TemporaryHome home;
    SettingsManager settings;
    settings.setValue ("defaultMidiChannel", 5, false);
    // 50 ms is far below the three-second delay, so the timer must still be pending after the
    // pump.
    pumpMessages (50);
    EXPECT_TRUE (settings.isSaveScheduled());
    EXPECT_TRUE (settings.hasUnsavedChanges());
    EXPECT_FALSE (home.getSettingsFile().exists());
}

TEST (SettingsManager, ResetWritesTheDefaultText)
{
    TemporaryHome home;
    {
        SettingsManager settings;
        auto& width = settings.getSchema().defaultUiWidth;
        // The new width is never saved on its own: change and reset both happen before the manager
        // closes.
        width.setValue (settings, 1400, false);
        EXPECT_FALSE (width.isDefault (settings));

        width.resetToDefault (settings);
        EXPECT_TRUE (width.isDefault (settings));
        EXPECT_EQ (width.getValue (settings), 1000);
    }
    // A reset stores the default as an explicit text instead of removing the key.
    EXPECT_EQ (readStoredValues (home.getSettingsFile())["defaultUiWidth"], "1000");
}

TEST (SettingsManager, NotifiesOnlyWhenAsked)
{
    // Overrides the notification hook and records each call as "name=value", so that one
    // comparison checks which calls came, in which order and with what value.
    struct Recording : SettingsManager
    {
        void settingChanged (const juce::String& name, const juce::var& value) override
        {
            changes.add (name + "=" + value.toString());
        }
        juce::StringArray changes;
    };

    TemporaryHome home;
    Recording settings;
    settings.setValue ("defaultFont", "Ubuntu", false);
    settings.setValue ("defaultFont", "Poppins", true);
    // An empty name is ignored, even with notification asked for.
    settings.setValue ("", "ignored", true);
    // A reset without a notify argument does notify, even though this setting was at its default
    // already.
    settings.getSchema().defaultQuantizeMode.resetToDefault (settings);
    EXPECT_EQ (settings.changes, juce::StringArray ({"defaultFont=Poppins", "defaultQuantizeMode=1"}));
    EXPECT_EQ (settings.getString (""), "");
}

TEST (SettingsManager, TwoManagersOnOneFileKeepEachOthersChanges)
{
    TemporaryHome home;
    // The second key is not one of the program's settings; it has to survive the saves of both
    // managers.
    home.writeSettingsFile (R"(<PROPERTIES><VALUE name="defaultFont" val="Ubuntu"/>)"
                            R"(<VALUE name="someoneElsesKey" val="kept"/></PROPERTIES>)");
    {
        // Both managers hold the file's first state, with "Ubuntu", before either of them saves.
        SettingsManager instance;
        SettingsManager settingsProgram;

        instance.setValue ("defaultMidiChannel", 9, false);
        settingsProgram.setValue ("defaultBackgroundColour", "lava", false);
        settingsProgram.setValue ("defaultFont", "Poppins", false);

        // The order matters: the instance saves second, with an outdated copy in memory. Writing
        // that whole copy would undo "lava" and "Poppins", so a save has to put just its own
        // changed keys on top of what the file holds by then.
        ASSERT_TRUE (settingsProgram.saveNow());
        ASSERT_TRUE (instance.saveNow());

        // Each copy was read once: neither hears of the other's change.
        EXPECT_EQ (instance.getString ("defaultBackgroundColour"), "deepgrey");
        EXPECT_EQ (instance.getString ("defaultFont"), "Ubuntu");

        // A later change of the same key by the instance wins, and only that key is merged.
        instance.setValue ("defaultUiHeight", 840, false);
        // The instance still has "Ubuntu" in memory while the file says "Poppins". Since
        // defaultUiHeight is the one key changed since its last save, the file keeps "Poppins".
        EXPECT_TRUE (instance.saveNow());
        EXPECT_FALSE (instance.hasUnsavedChanges());
    }

    const auto stored = readStoredValues (home.getSettingsFile());
    EXPECT_EQ (stored["defaultMidiChannel"], "9");
    EXPECT_EQ (stored["defaultBackgroundColour"], "lava");
    EXPECT_EQ (stored["defaultFont"], "Poppins");
    EXPECT_EQ (stored["defaultUiHeight"], "840");
    EXPECT_EQ (stored["someoneElsesKey"], "kept");

    // A manager created now reads the merged file and sees the changes of both.
    SettingsManager next;
    EXPECT_EQ (next.getInt ("defaultMidiChannel"), 9);
    EXPECT_EQ (next.getString ("defaultBackgroundColour"), "lava");

    // No temporary file is left beside the settings file and its lock file.
    const auto folder = home.getSettingsFile().getParentDirectory();
    // The two are the settings file and its lock file, which stays in place after the lock is
    // released.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 2);
    EXPECT_TRUE (SettingsFileLock::getLockFile (home.getSettingsFile()).existsAsFile());
}

TEST (SettingsManager, BrokenFilesReadAsDefaultsAndStayUntilAChange)
{
    // In order: no XML at all, a wrong root tag, a root element that is never closed, and an empty
    // file. An empty file counts as broken, whereas a missing one is the normal first start.
    const juce::String brokenFiles[] = {
        "this is not xml at all \x01\x02",
        R"(<SETTINGS><VALUE name="defaultFont" val="Ubuntu"/></SETTINGS>)",
        R"(<PROPERTIES><VALUE name="defaultFont" val="Ubuntu"/>)",
        "",
    };

    for (const auto& text : brokenFiles)
    {
        TemporaryHome home;
        home.writeSettingsFile (text);
        {
            CapturedLog log;
            SettingsManager settings;
            EXPECT_EQ (settings.getString ("defaultFont"), "Saira") << text;
            EXPECT_TRUE (log.contains ("is not a settings file")) << text;
        }
        // Compared after the manager is gone, so its destruction has not touched the file either.
        EXPECT_EQ (home.getSettingsFile().loadFileAsString(), text);

        {
            // With a change pending, the closing save replaces the broken file with a valid one.
            SettingsManager settings;
            settings.setValue ("defaultFont", "Poppins", false);
        }
        EXPECT_EQ (readStoredValues (home.getSettingsFile())["defaultFont"], "Poppins");
    }
}

TEST (SettingsManager, UnusableValuesReadAsDefaults)
{
    // A null reads means that the setting's default is expected in place of the stored text.
    struct Row
    {
        const char* key;
        const char* stored;
        const char* reads;
    };
    // A text can fail as a number ("banana", or "3x" with its trailing letter), by range (channel
    // "17", where 16 is accepted below), by overflowing a double ("1e999") or as a path that is
    // not absolute. Each case must give the default and a log line.
    const Row unusable[] = {
        {"defaultMidiChannel", "banana", nullptr},
        {"defaultMidiChannel", "17", nullptr},
        {"defaultMidiChannel", "3x", nullptr},
        {"defaultUiWidth", "99999", nullptr},
        {"defaultUiHeight", "100", nullptr},
        {"defaultPlaybackSoundId", "57", nullptr},
        {"defaultPlaybackSoundId", "-3", nullptr},
        {"defaultPlaybackChordDuration", "-2.0", nullptr},
        {"defaultPlaybackChordDuration", "nan", nullptr},
        {"defaultPlaybackChordDuration", "1e999", nullptr},
        {"defaultFontSizeDiff", "4.0", nullptr},
        {"defaultQuantizeMode", "0", nullptr},
        {"defaultSustainPedalBehaviour", "3", nullptr},
        {"defaultGroupPlaybackBehaviour", "1", nullptr},
        {"soundsFolderPath", "relative/Sounds", nullptr},
        {"setsFolderPath", "", nullptr},
        // Not numbers: each reads its default, not 0 (nor off for a switch whose default is on).
        {"openGLRendering", "banana", nullptr},
        {"defaultTooltips", "", nullptr},
        {"defaultBassNotation", "yes", nullptr},
        {"defaultUiWidth", "wide", nullptr},
        {"defaultPlaybackChordDuration", "long", nullptr},
    };
    // Usable texts come back exactly as stored: " 16" is accepted as a channel and keeps its
    // leading space, and "7" for a switch is not turned into "1". A colour name the program may
    // not know is passed through too.
    const Row usable[] = {
        {"defaultPlaybackSoundId", "9999", "9999"},
        {"defaultMidiChannel", " 16", " 16"},
        {"defaultBlinkActive", "0", "0"},
        {"defaultDarkChordItem", "7", "7"},
        {"defaultPlaybackChordDuration", "0.5", "0.5"},
        {"defaultFontSizeDiff", "-1.0", "-1.0"},
        {"defaultBackgroundColour", "unknown-theme", "unknown-theme"},
        {"soundsFolderPath", "/srv/sounds", "/srv/sounds"},
    };

    // Runs one row from start to end: stores the text by hand, reads it through a manager, then
    // lets an unrelated change save the file.
    auto check = [] (const Row& row, bool expectDefault)
    {
        TemporaryHome home;
        auto xml = juce::XmlElement ("PROPERTIES");
        auto* e = xml.createNewChildElement ("VALUE");
        e->setAttribute ("name", row.key);
        e->setAttribute ("val", row.stored);
        home.writeSettingsFile (xml.toString());
        {
            CapturedLog log;
            SettingsManager settings;
            // Collects the schema's own defaults, so the tables need not repeat them and stay
            // right when a default changes.
            juce::PropertySet defaults;
            for (auto* setting : settings.getSchema().settings)
                setting->putDefaultInto (defaults);

            const auto expected = row.reads != nullptr ? juce::String (row.reads) : defaults.getValue (row.key);
            EXPECT_EQ (settings.getString (row.key), expected) << row.key << " " << row.stored;
            // The log must name the key of a rejected value and stay silent about an accepted one.
            EXPECT_EQ (log.contains (row.key), expectDefault) << row.key << " " << row.stored;

            // Another key's change leaves the stored text alone.
            settings.setValue ("defaultFont", "Ubuntu", false);
        }
        // The file has been rewritten for defaultFont, yet the rejected text is carried over and
        // not replaced by the default.
        EXPECT_EQ (readStoredValues (home.getSettingsFile())[row.key], row.stored);
    };

    for (const auto& row : unusable)
        check (row, true);
    for (const auto& row : usable)
        check (row, false);
}

TEST (SettingsManager, FailedWriteKeepsTheChangeAndSaysSo)
{
    TemporaryHome home;
    // A plain file where the settings folder should be: the folder cannot be made.
    const auto blocker = home.folder.getChildFile (".config/Quindle Works");
    // Creates .config alone; the blocker then takes the name of the next folder down.
    blocker.getParentDirectory().createDirectory();
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));

    CapturedLog log;
    SettingsManager settings;
    settings.setValue ("defaultMidiChannel", 4, false);
    // A failed save loses nothing: the value stays readable and is still marked as unsaved.
    EXPECT_FALSE (settings.saveNow());
    EXPECT_TRUE (settings.hasUnsavedChanges());
    EXPECT_EQ (settings.getInt ("defaultMidiChannel"), 4);
    EXPECT_TRUE (log.contains ("could not write"));

    // With the blocker gone, the same pending change is saved without being set again.
    blocker.deleteFile();
    EXPECT_TRUE (settings.saveNow());
    EXPECT_EQ (readStoredValues (home.getSettingsFile())["defaultMidiChannel"], "4");
}

TEST (SettingsManager, StateDefaultsTableNamesEighteenDistinctSettings)
{
    TemporaryHome home;
    SettingsManager settings;
    auto& schema = settings.getSchema();
    const auto rows = harvex_settings_data::getStateDefaultSettings (schema);

    // Repeated names are added only once, so a duplicate setting or state property does not count
    // towards the 18.
    juce::StringArray keys, properties;
    for (const auto& row : rows)
    {
        // Has to stop the test on null, because the next line dereferences the pointer.
        ASSERT_NE (row.setting, nullptr);
        keys.addIfNotAlreadyThere (row.setting->getName());
        properties.addIfNotAlreadyThere (juce::String (row.stateTree) + "." + row.stateProperty);
    }
    EXPECT_EQ (keys.size(), 18);
    EXPECT_EQ (properties.size(), 18);
    // The first and last rows pin the two ends of the table's order.
    EXPECT_EQ (rows.front().setting, &schema.defaultTooltips);
    EXPECT_EQ (rows.back().setting, &schema.defaultGroupPlaybackBehaviour);

    settings.setValue ("defaultPlaybackChordDuration", 0.5, false);
    // readSettingValue() returns a var of the setting's own type, here a double and below a bool,
    // and not the stored text.
    const auto duration = harvex_settings_data::readSettingValue (schema.defaultPlaybackChordDuration, settings);
    EXPECT_TRUE (duration.isDouble());
    EXPECT_EQ ((double) duration, 0.5);
    EXPECT_TRUE (harvex_settings_data::readSettingValue (schema.defaultBassNotation, settings).isBool());
    EXPECT_EQ (harvex_settings_data::readSettingValue (schema.defaultFont, settings).toString(), "Saira");
}

// Run by the test below in a second process: holds the settings file's lock for a while.
TEST (SettingsLockHolder, HoldsTheSettingsLock)
{
    // Both variables are set by the test that starts the second process. In an ordinary run they
    // are absent and this test skips itself.
    const auto* settingsFile = std::getenv ("HARVEX_TEST_HOLD_SETTINGS_LOCK");
    const auto* readyMarker = std::getenv ("HARVEX_TEST_SETTINGS_LOCK_READY");

    if (settingsFile == nullptr || readyMarker == nullptr)
        GTEST_SKIP() << "only run by SettingsManager.SaveWaitsForAnotherProcessHoldingTheLock";

    SettingsFileLock lock (juce::File (settingsFile), 5000);
    ASSERT_TRUE (lock.isLocked());
    // The marker is created only after the lock is held, so the waiting process can take its
    // existence as proof of that.
    ASSERT_TRUE (juce::File (readyMarker).create());
    // The lock is released when it goes out of scope after this pause.
    juce::Thread::sleep (300);
}

TEST (SettingsManager, SaveWaitsForAnotherProcessHoldingTheLock)
{
    TemporaryHome home;
    // The file is written first because the lock needs its folder to exist.
    home.writeSettingsFile ("<PROPERTIES/>");
    SettingsManager settings;
    settings.setValue ("defaultMidiChannel", 3, false);

    const auto marker = home.folder.getChildFile ("lock-held");
    ::setenv ("HARVEX_TEST_HOLD_SETTINGS_LOCK", home.getSettingsFile().getFullPathName().toRawUTF8(), 1);
    ::setenv ("HARVEX_TEST_SETTINGS_LOCK_READY", marker.getFullPathName().toRawUTF8(), 1);

    juce::ChildProcess holder;
    // Starts this same test program again, filtered down to the holder test. The child inherits
    // the environment as it is at this moment, so the variables are set before the start and can
    // be removed right after it.
    const auto started = holder.start (
        juce::StringArray{juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                          "--gtest_filter=SettingsLockHolder.HoldsTheSettingsLock"});
    ::unsetenv ("HARVEX_TEST_HOLD_SETTINGS_LOCK");
    ::unsetenv ("HARVEX_TEST_SETTINGS_LOCK_READY");
    // Checked only after the variables are removed, since a failed ASSERT leaves the test at once
    // and would leave them set.
    ASSERT_TRUE (started);

    // Polls for at most 500 times 20 ms, ten seconds, for the child to start and take the lock.
    for (int i = 0; i < 500 && ! marker.exists(); ++i)
        juce::Thread::sleep (20);
    ASSERT_TRUE (marker.exists());

    CapturedLog log;
    const auto before = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (settings.saveNow());
    const auto waited = juce::Time::getMillisecondCounterHiRes() - before;

    // The child holds the lock for 300 ms after creating the marker. Polling uses up some of that,
    // so the limit of 100 ms leaves room for delays.
    EXPECT_GT (waited, 100.0);
    EXPECT_FALSE (log.contains ("could not lock"));
    EXPECT_EQ (readStoredValues (home.getSettingsFile())["defaultMidiChannel"], "3");
    // The exit code tells whether the assertions in the child held.
    EXPECT_TRUE (holder.waitForProcessToFinish (10000));
    EXPECT_EQ (holder.getExitCode(), 0u);
}

// Two plug-in binaries in one host each have their own copy of this code, so only the file lock
// stands between their saves: two holders in one process must exclude each other.
TEST (SettingsFileLock, TwoHoldersInOneProcessExcludeEachOther)
{
    TemporaryHome home;
    home.writeSettingsFile ("<PROPERTIES/>");
    const auto file = home.getSettingsFile();

    {
        // A timeout of 0 means the lock must be free right now.
        SettingsFileLock first (file, 0);
        ASSERT_TRUE (first.isLocked());

        // Waits up to 100 ms and then gives up, because the first holder lives until the end of
        // this block.
        SettingsFileLock second (file, 100);
        EXPECT_FALSE (second.isLocked());
    }

    // Both earlier objects are destroyed, so the lock can be had again without waiting.
    SettingsFileLock third (file, 0);
    EXPECT_TRUE (third.isLocked());
}

TEST (SettingsFileLock, SaveWaitsForAHolderInThisProcess)
{
    TemporaryHome home;
    home.writeSettingsFile ("<PROPERTIES/>");
    SettingsManager settings;
    settings.setValue ("defaultMidiChannel", 8, false);

    // Kept in a unique_ptr so that the lock can be released in the middle of the test.
    auto held = std::make_unique<SettingsFileLock> (home.getSettingsFile(), 0);
    ASSERT_TRUE (held->isLocked());

    CapturedLog log;
    // Written by the saving thread while this one reads it, hence atomic.
    std::atomic<bool> saved{false};
    // Until join() the checks use EXPECT only: a failed ASSERT would return and destroy a
    // std::thread that is still joinable, which ends the whole program.
    std::thread saver ([&] { saved = settings.saveNow(); });

    // Gives the thread time to reach the lock; if the save did not wait, it would be finished by
    // now.
    juce::Thread::sleep (200);
    EXPECT_FALSE (saved);
    // A key that is not in the file reads as an empty text.
    EXPECT_EQ (readStoredValues (home.getSettingsFile())["defaultMidiChannel"], "");

    // Releasing the lock lets the waiting save go on, so this has to come before join(), and
    // join() before the result is checked.
    held.reset();
    saver.join();
    EXPECT_TRUE (saved);
    EXPECT_FALSE (log.contains ("could not lock"));
    EXPECT_EQ (readStoredValues (home.getSettingsFile())["defaultMidiChannel"], "8");
}

TEST (SettingsFileLock, NoFolderNoLockAndReadingCreatesNone)
{
    TemporaryHome home;
    // Without the settings folder there is no place for the lock file. The attempt must fail and
    // must not create the folder.
    const SettingsFileLock lock (home.getSettingsFile(), 0);
    EXPECT_FALSE (lock.isLocked());
    EXPECT_FALSE (home.getSettingsFile().getParentDirectory().exists());
}
