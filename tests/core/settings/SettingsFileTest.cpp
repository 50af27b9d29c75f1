/*
 * Pins the settings file format and the rules for refusing a file. The writer's output is compared
 * byte for byte with that of juce::PropertiesFile, and the reader has to return the values that
 * went in. One test goes a layer up, to SettingsManager, which falls back to defaults on a refused
 * file and overwrites it only once a value changes. The tests work inside a TemporaryHome, so
 * files and environment changes vanish with it.
 */
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsManager.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

using harvex::test::CapturedLog;
using harvex::test::TemporaryHome;
using harvex_settings_data::readSettingsFile;
using harvex_settings_data::SettingsManager;
using harvex_settings_data::writeSettingsFile;

namespace
{
juce::StringPairArray sampleValues()
{
    // false makes the keys case-sensitive, matching the PropertySet (false) that the values are
    // read back into.
    juce::StringPairArray values (false);
    values.set ("defaultFont", "Ubuntu");
    values.set ("defaultPlaybackChordDuration", "2.0");
    // An ampersand, quotes and angle brackets need escaping in an XML attribute; the accented
    // letter is given as UTF-8 bytes.
    values.set ("setsFolderPath", juce::CharPointer_UTF8 ("/home/u/Caf\xc3\xa9 & \"Sets\" <old>"));
    // XML turns a literal newline in an attribute into a space, so this value survives only if the
    // writer escapes it.
    values.set ("note", "two\nlines");
    // A value that is an XML document is stored as an element, not as "val".
    values.set ("layout", "<LAYOUT width=\"3\"><PANE name=\"a\"/></LAYOUT>");
    return values;
}
} // namespace

TEST (SettingsFile, WritesWhatPropertiesFileWritesAndReadsItBack)
{
    TemporaryHome home;
    const auto ours = home.folder.getChildFile ("ours/Harvex2.settings");
    const auto juces = home.folder.getChildFile ("juce/Harvex2.settings");

    ASSERT_TRUE (writeSettingsFile (ours, sampleValues()));

    auto options = harvex_settings_data::getSettingsFileOptions();
    // A negative delay turns off automatic saving, leaving the explicit save() below to write the
    // reference file.
    options.millisecondsBeforeSaving = -1;
    {
        juce::PropertiesFile reference (juces, options);
        for (int i = 0; i < sampleValues().size(); ++i)
            reference.setValue (sampleValues().getAllKeys()[i], sampleValues().getAllValues()[i]);
        ASSERT_TRUE (reference.save());
    }

    juce::MemoryBlock ourBytes, juceBytes;
    ours.loadFileAsData (ourBytes);
    juces.loadFileAsData (juceBytes);
    // The text comparison gives a readable message on failure; the one after it is the strict
    // check on the bytes.
    EXPECT_EQ (ourBytes.toString(), juceBytes.toString());
    EXPECT_EQ (ourBytes, juceBytes);

    juce::PropertySet read (false);
    juce::String error;
    ASSERT_TRUE (readSettingsFile (ours, read, error)) << error;
    EXPECT_EQ (read.getAllProperties(), sampleValues());

    // Read back and written again, the file keeps every byte.
    ASSERT_TRUE (writeSettingsFile (ours, read.getAllProperties()));
    juce::MemoryBlock again;
    ours.loadFileAsData (again);
    EXPECT_EQ (again, juceBytes);
}

TEST (SettingsFile, AValueThatOnlyStartsAsXmlIsKeptWhole)
{
    // juce::PropertiesFile stores "<a/>trailing" as the element <a/> and loses the rest.
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("Harvex2.settings");
    juce::StringPairArray values (false);
    values.set ("chordSetExportPath", "<a/>trailing");
    ASSERT_TRUE (writeSettingsFile (file, values));

    juce::PropertySet read (false);
    juce::String error;
    ASSERT_TRUE (readSettingsFile (file, read, error)) << error;
    EXPECT_EQ (read.getValue ("chordSetExportPath"), "<a/>trailing");
}

TEST (SettingsFile, HostileFilesReadAsDefaultsAndStayUntilAChange)
{
    const auto hostile = juce::File (HARVEX_SOURCE_DIR).getChildFile ("tests/fixtures/xml/hostile");
    auto files = hostile.findChildFiles (juce::File::findFiles, false, "*.xml");
    // A missing folder yields an empty list, and the loop would then pass without checking
    // anything.
    ASSERT_GE (files.size(), 7);

    for (const auto& fixture : files)
    {
        TemporaryHome home;
        home.getSettingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (fixture.copyFileTo (home.getSettingsFile()));
        juce::MemoryBlock before;
        home.getSettingsFile().loadFileAsData (before);

        {
            // The log is installed before the manager exists, so it also catches what is logged
            // during construction.
            CapturedLog log;
            SettingsManager settings;
            EXPECT_EQ (settings.getString ("defaultFont"), "Saira") << fixture.getFileName();
            EXPECT_TRUE (log.contains ("is not a settings file")) << fixture.getFileName();
        }

        juce::MemoryBlock after;
        home.getSettingsFile().loadFileAsData (after);
        EXPECT_EQ (after, before) << fixture.getFileName();

        {
            // Nothing calls saveNow() here: the pending change is written when the manager is
            // destroyed at the closing brace.
            SettingsManager settings;
            settings.setValue ("defaultFont", "Poppins", false);
        }

        juce::PropertySet read (false);
        juce::String error;
        ASSERT_TRUE (readSettingsFile (home.getSettingsFile(), read, error)) << error;
        EXPECT_EQ (read.getValue ("defaultFont"), "Poppins");
    }
}

TEST (SettingsFile, RefusesOtherFormsAndLeavesTheSetAlone)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("x.settings");
    juce::PropertySet set (false);
    set.setValue ("kept", "1");
    juce::String error;

    // A missing file counts as a successful read that adds nothing, unlike a file that exists but
    // cannot be understood.
    EXPECT_TRUE (readSettingsFile (home.folder.getChildFile ("missing.settings"), set, error));

    // juce::PropertiesFile's binary form is not a form this product writes.
    for (const auto& text : {juce::String ("PROP\x01\x00\x00\x00"), juce::String ("<OTHER/>"),
                             juce::String ("<PROPERTIES><VALUE name=\"a\" val=\"&bogus;\"/></PROPERTIES>")})
    {
        // Each text breaks a different rule: the first is not XML, the second has the wrong root
        // tag, the third has the right root but an undefined entity.
        ASSERT_TRUE (file.replaceWithText (text));
        EXPECT_FALSE (readSettingsFile (file, set, error)) << text;
        EXPECT_TRUE (error.isNotEmpty());
        // Still just "kept": a refused file must not leave a partly filled set behind.
        EXPECT_EQ (set.getAllProperties().size(), 1);
    }
}
