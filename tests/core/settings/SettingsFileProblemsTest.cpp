// Settings files that cannot be read or written, or that were deleted or blown up meanwhile.
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsManager.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using harvex::test::CapturedLog;
using harvex::test::readStoredValues;
using harvex::test::TemporaryHome;
using harvex_settings_data::SettingsManager;

namespace
{
// Copies are looked for beside the settings file, not in subfolders.
juce::Array<juce::File> keptCopies (const TemporaryHome& home)
{
    return home.getSettingsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false,
                                                                       "Harvex2.unreadable-*.settings");
}

/** Counts the status reports a manager makes after its saves. */
struct ReportingManager : SettingsManager
{
    using SettingsManager::SettingsManager;
    // Reports come after failed saves as well as after good ones.
    void fileStatusChanged() override { ++reports; }
    int reports = 0;
};

/** Writes of more than a few bytes fail in this process while it lives, as on a full disk. */
struct FullDisk
{
    FullDisk()
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        // The default action of SIGXFSZ ends the process. Ignoring it lets the write fail with an
        // error instead, so this has to happen before the limit is lowered.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        // Only the soft limit changes. Without special rights a process cannot raise a lowered
        // hard limit again, and the destructor could not undo it.
        rlimit tiny = previous;
        tiny.rlim_cur = 16;
        ::setrlimit (RLIMIT_FSIZE, &tiny);
    }
    // The limit is lifted first, so that no write can meet the previous signal handler while the
    // limit is still low.
    ~FullDisk()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }
    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
};
} // namespace

TEST (SettingsFileProblems, UnreadableFileIsKeptUnderADatedNameBeforeTheFirstWrite)
{
    // The second text breaks off inside an element, after one complete key, as an interrupted
    // write might leave it.
    const juce::String unreadable[] = {
        "garbage \x01\x02 not a settings file",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"defaultFont\" val=\"Ubuntu\"/>\n  "
        "<VAL",
    };

    for (const auto& text : unreadable)
    {
        TemporaryHome home;
        home.writeSettingsFile (text);
        const auto onDisk = home.getSettingsFile().loadFileAsString();
        ReportingManager settings (home.getSettingsFile());
        EXPECT_TRUE (settings.getFileStatus().unreadableAtOpen) << text;
        // Opening only marks the file as unreadable; the copy is made once a save is about to
        // replace it.
        EXPECT_TRUE (keptCopies (home).isEmpty()) << text;

        settings.setValue ("defaultMidiChannel", 3, false);
        ASSERT_TRUE (settings.saveNow()) << text;

        const auto copies = keptCopies (home);
        ASSERT_EQ (copies.size(), 1) << text;
        EXPECT_EQ (copies[0].loadFileAsString(), onDisk);
        EXPECT_TRUE (copies[0].getFileName().matchesWildcard ("Harvex2.unreadable-*-*.settings", false));
        EXPECT_EQ (settings.getFileStatus().keptCopy, copies[0]);
        EXPECT_EQ (settings.reports, 1);
        EXPECT_EQ (readStoredValues (home.getSettingsFile())["defaultMidiChannel"], "3");

        // The replaced file reads again: later saves keep no further copy.
        settings.setValue ("defaultMidiChannel", 4, false);
        ASSERT_TRUE (settings.saveNow());
        EXPECT_EQ (keptCopies (home).size(), 1);
    }
}

TEST (SettingsFileProblems, UnwritableFileKeepsTheChangesAndWritesThemWhenItCan)
{
    struct Case
    {
        const char* name;
        std::function<std::function<void()> (const juce::File& file)> block; // gives what unblocks
    };
    const Case cases[] = {
        {"read-only file",
         [] (const juce::File& file)
         {
             ::chmod (file.getFullPathName().toRawUTF8(), 0444);
             // The file is captured by value because the returned function outlives this call and
             // its parameter.
             return std::function<void()> ([file] { ::chmod (file.getFullPathName().toRawUTF8(), 0644); });
         }},
        {"full disk",
         [] (const juce::File&)
         {
             // A std::function needs a copyable target, and FullDisk has to end at a chosen
             // moment, so a shared pointer carries it. The limit holds until reset() or until the
             // function itself is destroyed, which also covers a test that ends early.
             auto disk = std::make_shared<FullDisk>();
             return std::function<void()> ([disk]() mutable { disk.reset(); });
         }},
    };

    for (const auto& c : cases)
    {
        TemporaryHome home;
        const auto original = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                            "  <VALUE name=\"defaultFont\" val=\"Ubuntu\"/>\n</PROPERTIES>\n");
        home.writeSettingsFile (original);
        const auto onDisk = home.getSettingsFile().loadFileAsString();
        // A clock under the test's control, in milliseconds. The manager reaches it by reference
        // through the lambda, so it must be declared first and outlive the manager.
        double now = 1000.0;
        ReportingManager settings (home.getSettingsFile(), [&now] { return now; });

        auto unblock = c.block (home.getSettingsFile());
        CapturedLog log;
        settings.setValue ("defaultMidiChannel", 6, false);
        EXPECT_FALSE (settings.saveNow()) << c.name;
        unblock = unblock ? unblock : [] {};

        // The old content must survive whole. Writing straight into the file could leave it cut
        // off at 16 bytes in the full disk case.
        EXPECT_EQ (home.getSettingsFile().loadFileAsString(), onDisk) << c.name;
        EXPECT_TRUE (settings.getFileStatus().saveFailed) << c.name;
        EXPECT_EQ (settings.reports, 1) << c.name;
        // The value stays readable in memory and marked as unsaved, which is what the retry
        // depends on.
        EXPECT_TRUE (settings.hasUnsavedChanges()) << c.name;
        EXPECT_EQ (settings.getInt ("defaultMidiChannel"), 6) << c.name;
        EXPECT_TRUE (log.contains ("could not write")) << c.name;

        // The retry waits, and writes as soon as the file can be written, without a new change.
        EXPECT_TRUE (settings.isSaveScheduled()) << c.name;
        unblock();
        // The retry is due exactly one delay later; the time need not pass beyond it.
        now += SettingsManager::saveDelayMs;
        settings.saveIfDue();
        // The retry adds the pending key and keeps the one already stored.
        EXPECT_EQ (readStoredValues (home.getSettingsFile())["defaultMidiChannel"], "6") << c.name;
        EXPECT_EQ (readStoredValues (home.getSettingsFile())["defaultFont"], "Ubuntu") << c.name;
        EXPECT_FALSE (settings.hasUnsavedChanges()) << c.name;
        EXPECT_FALSE (settings.getFileStatus().saveFailed) << c.name;
        // One report for the failure and one for the recovery.
        EXPECT_EQ (settings.reports, 2) << c.name;
    }
}

TEST (SettingsFileProblems, SavingAfterTheFileWasDeletedWritesEveryKeyHeld)
{
    TemporaryHome home;
    home.writeSettingsFile (R"(<PROPERTIES><VALUE name="defaultFont" val="Ubuntu"/>)"
                            R"(<VALUE name="defaultBackgroundColour" val="lava"/>)"
                            R"(<VALUE name="someoneElsesKey" val="kept"/></PROPERTIES>)");
    SettingsManager settings;
    settings.setValue ("defaultUiWidth", 1200, false);
    ASSERT_TRUE (settings.saveNow());

    ASSERT_TRUE (home.getSettingsFile().deleteFile());
    settings.setValue ("defaultMidiChannel", 2, false);
    // Only the channel has changed since the last save, yet a vanished file has to be filled from
    // memory: three keys read at opening, the width saved earlier and the channel make five.
    ASSERT_TRUE (settings.saveNow());

    const auto stored = readStoredValues (home.getSettingsFile());
    EXPECT_EQ (stored.size(), 5);
    EXPECT_EQ (stored["defaultFont"], "Ubuntu");
    EXPECT_EQ (stored["defaultBackgroundColour"], "lava");
    EXPECT_EQ (stored["someoneElsesKey"], "kept");
    EXPECT_EQ (stored["defaultUiWidth"], "1200");
    EXPECT_EQ (stored["defaultMidiChannel"], "2");

    // A key that another writer changed meanwhile keeps the other writer's value.
    home.writeSettingsFile (R"(<PROPERTIES><VALUE name="defaultFont" val="Poppins"/></PROPERTIES>)");
    settings.setValue ("defaultMidiChannel", 3, false);
    ASSERT_TRUE (settings.saveNow());
    // The font was not changed through this manager, so the file's Poppins wins over the Ubuntu in
    // memory. The background key is missing from that file and is written back from memory.
    EXPECT_EQ (readStoredValues (home.getSettingsFile())["defaultFont"], "Poppins");
    EXPECT_EQ (readStoredValues (home.getSettingsFile())["defaultBackgroundColour"], "lava");
}

TEST (SettingsFileProblems, OversizedFilesAndOverlongValuesReadAsDefaults)
{
    // 50 MB of keys nobody knows: refused at once, and kept when the first change replaces it.
    {
        TemporaryHome home;
        const auto file = home.getSettingsFile();
        file.getParentDirectory().createDirectory();
        {
            // The enclosing block closes the stream, so the file is complete before a manager
            // opens it.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
            out << "  <VALUE name=\"defaultFont\" val=\"Ubuntu\"/>\n";
            // Stops at 52,428,800 bytes or just after. The closing tag then takes the file beyond
            // that size, which the check on the kept copy relies on.
            for (int i = 0; out.getPosition() < 50 * 1024 * 1024; ++i)
                out << "  <VALUE name=\"unknownKey" << i << "\" val=\"" << i << "\"/>\n";
            out << "</PROPERTIES>\n";
        }

        CapturedLog log;
        SettingsManager settings;
        // The stored Ubuntu stands at the very start of the file, yet the default comes back: a
        // refused file gives no values, not even its first ones.
        EXPECT_EQ (settings.getString ("defaultFont"), "Saira");
        EXPECT_TRUE (settings.getFileStatus().unreadableAtOpen);
        EXPECT_TRUE (log.contains ("larger than"));

        settings.setValue ("defaultFont", "Poppins", false);
        ASSERT_TRUE (settings.saveNow());
        ASSERT_EQ (keptCopies (home).size(), 1);
        EXPECT_GT (keptCopies (home)[0].getSize(), 50 * 1024 * 1024);
        // None of the old keys is carried over into the new file.
        EXPECT_EQ (readStoredValues (file).size(), 1);
    }

    // Just under the cap, every key is read, a repeated key keeping its first place and last value.
    {
        TemporaryHome home;
        juce::MemoryOutputStream xml;
        xml << "<PROPERTIES>\n  <VALUE name=\"defaultFont\" val=\"Ubuntu\"/>\n";
        int keys = 0;
        // The 100 bytes leave room for the end: a last key line with six-digit numbers takes 39
        // bytes and the two closing lines take 58, together 97.
        while ((juce::int64) xml.getDataSize() < harvex_settings_data::maxSettingsFileBytes - 100)
        {
            xml << "  <VALUE name=\"k" << keys << "\" val=\"" << keys << "\"/>\n";
            ++keys;
        }
        xml << "  <VALUE name=\"defaultFont\" val=\"Poppins\"/>\n</PROPERTIES>\n";
        home.getSettingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (home.getSettingsFile().replaceWithData (xml.getData(), xml.getDataSize()));
        ASSERT_LE (home.getSettingsFile().getSize(), harvex_settings_data::maxSettingsFileBytes);

        juce::PropertySet read (false);
        juce::String error;
        ASSERT_TRUE (harvex_settings_data::readSettingsFile (home.getSettingsFile(), read, error)) << error;
        // The repeated defaultFont counts once, hence one more than the numbered keys.
        EXPECT_EQ (read.getAllProperties().size(), keys + 1);
        EXPECT_EQ (read.getAllProperties().getAllKeys()[0], "defaultFont");
        EXPECT_EQ (read.getValue ("defaultFont"), "Poppins");
        EXPECT_EQ (read.getValue ("k" + juce::String (keys - 1)), juce::String (keys - 1));
    }

    // A folder as long as the system's path limit reads as the default folder; so does any such text.
    const auto longFolder = "/" + juce::String::repeatedString ("d", 4095);
    // One character decides: the 4096 characters above are refused, while these 4095 are accepted.
    const auto longestFolder = "/" + juce::String::repeatedString ("d", 4094);
    const auto millionFolder = "/" + juce::String::repeatedString ("deep/", 200000);

    struct Row
    {
        const char* key;
        juce::String stored;
        bool usable;
    };
    // The usable row shows that a folder need not exist for its path to be given back.
    const Row rows[] = {
        {"setsFolderPath", longFolder, false},
        {"soundsFolderPath", millionFolder, false},
        {"soundsFolderPath", longestFolder, true},
        {"defaultBackgroundColour", juce::String::repeatedString ("lava", 2000), false},
    };

    for (const auto& row : rows)
    {
        TemporaryHome home;
        juce::XmlElement xml ("PROPERTIES");
        auto* e = xml.createNewChildElement ("VALUE");
        e->setAttribute ("name", row.key);
        e->setAttribute ("val", row.stored);
        home.writeSettingsFile (xml.toString());

        SettingsManager settings;
        // The expected defaults are collected from the schema instead of being spelled out, so the
        // rows stay right when a default changes.
        juce::PropertySet defaults;
        for (auto* setting : settings.getSchema().settings)
            setting->putDefaultInto (defaults);

        // Only the length goes into the failure message, as one of the texts has a million
        // characters.
        EXPECT_EQ (settings.getString (row.key), row.usable ? row.stored : defaults.getValue (row.key))
            << row.key << " " << row.stored.length();
    }
}
