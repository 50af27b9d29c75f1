/*
 * Checks the port files and the shared secret directly on disk, with no instance running. A test
 * that touches files first makes a TemporaryHome and only then asks for the folder, so that it
 * works in the scratch home. The tests vary a file's name, bytes, mode or owner and see whether
 * list reports it and whether the remove calls accept it.
 */
#include "sync/SyncPortFiles.h"
#include "SyncTestSupport.h"
#include "sync/SyncSecret.h"

#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

using harvex::SyncPortFiles;
using harvex::SyncSecret;

TEST (SyncPortFilesTest, PortsAndNamesAreReadStrictly)
{
    // -1 stands for refused. Digits must fill the whole text, so a sign, a space or a final
    // newline is enough to refuse it, and "000001" is refused although its value is in range.
    const struct
    {
        const char* text;
        int port;
    } ports[] = {{"1", 1},      {"65535", 65535}, {"50123", 50123}, {"0", -1},     {"65536", -1},
                 {"70000", -1}, {"-5", -1},       {"+5", -1},       {" 5", -1},    {"5\n", -1},
                 {"abc", -1},   {"12abc", -1},    {"", -1},         {"000001", -1}};
    for (const auto& p : ports)
        EXPECT_EQ (SyncPortFiles::parsePort (p.text), p.port) << p.text;

    for (const auto* name : {"harvex2.sync", "harvex2(2).sync", "harvex2(123).sync"})
        EXPECT_TRUE (SyncPortFiles::isPortFileName (name)) << name;
    // Only the exact pattern counts, in this letter case and with digits between the brackets. A
    // near miss must fail, because deletion is limited to names of this pattern.
    for (const auto* name : {"secret", "harvex2().sync", "harvex2(2)x.sync", "harvex2 (2).sync", "harvex2(a).sync",
                             "harvex2.sync.tmp", "../harvex2.sync", "Harvex2.sync"})
        EXPECT_FALSE (SyncPortFiles::isPortFileName (name)) << name;
}

TEST (SyncPortFilesTest, FilesAreCreatedExclusivelyAndLinksAreNeverFollowed)
{
    harvex::test::TemporaryHome home;
    const auto folder = SyncPortFiles::getFolder();
    ASSERT_TRUE (SyncPortFiles::prepareFolder (folder));

    const auto first = SyncPortFiles::create (folder, 50001);
    const auto second = SyncPortFiles::create (folder, 50002);
    EXPECT_EQ (first.getFileName(), "harvex2.sync");
    EXPECT_EQ (second.getFileName(), "harvex2(2).sync");
    EXPECT_EQ (first.loadFileAsString(), "50001");
    // makeNewPortFile only picks the name: the symlink below could not be made if the file existed
    // already.
    EXPECT_EQ (SyncPortFiles::makeNewPortFile (folder).getFileName(), "harvex2(3).sync");

    // A link in our own pattern, pointing at a file of the user's: never read, never deleted through.
    const auto precious = home.folder.getChildFile ("precious.txt");
    // The target holds a valid port: were the link followed, 50003 would turn up in the listed
    // set.
    ASSERT_TRUE (precious.replaceWithText ("50003"));
    const auto link = folder.getChildFile ("harvex2(3).sync");
    ASSERT_EQ (::symlink (precious.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    const auto entries = SyncPortFiles::list (folder);
    std::set<int> listed;
    for (const auto& entry : entries)
        listed.insert (entry.port);
    EXPECT_EQ (listed, (std::set<int>{50001, 50002}));
    EXPECT_FALSE (SyncPortFiles::remove (link));
    EXPECT_TRUE (precious.existsAsFile());
    EXPECT_EQ (SyncPortFiles::create (folder, 50004).getFileName(), "harvex2(4).sync"); // the link's name stays taken

    // Only our own names are deleted, and a reused name is kept.
    EXPECT_FALSE (SyncPortFiles::remove (folder.getChildFile ("secret")));
    // The file holds 50001, so asking for 50009 plays the case of a name that another instance has
    // taken since, and the file stays.
    EXPECT_FALSE (SyncPortFiles::removeIfStillNames (first, 50009));
    EXPECT_TRUE (SyncPortFiles::removeIfStillNames (first, 50001));
    EXPECT_FALSE (first.exists());
}

TEST (SyncPortFilesTest, PortFilesAreReadAsBytes)
{
    harvex::test::TemporaryHome home;
    const auto folder = SyncPortFiles::getFolder();
    ASSERT_TRUE (SyncPortFiles::prepareFolder (folder));

    // Found by fuzzing: a minus sign, then bytes that are no UTF-8.
    juce::MemoryBlock notUtf8;
    const auto fixture = juce::File (HARVEX_SOURCE_DIR).getChildFile ("tests/fixtures/sync/not-utf8.sync");
    ASSERT_TRUE (fixture.loadFileAsData (notUtf8));

    const struct
    {
        // A string with a length, since one case has a zero byte inside: "12", zero, "34" must not
        // be read as 12. Port 0 without malformed means a number outside the range, such as -5 or
        // 70000; with malformed it means bytes that are no number, or too many digits.
        std::string bytes;
        int port;
        bool malformed;
    } cases[] = {{"50123", 50123, false},
                 {"00042", 42, false},
                 {"-5", 0, false},
                 {"70000", 0, false},
                 {"abc", 0, true},
                 {"-", 0, true},
                 {std::string (static_cast<const char*> (notUtf8.getData()), notUtf8.getSize()), 0, true},
                 {"\xff\xfe", 0, true},
                 {"5\xe2\x82", 0, true},
                 {"-\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80", 0, true},
                 {std::string ("12\0\x33\x34", 5), 0, true},
                 {"12345678901234567", 0, true}};

    const auto file = folder.getChildFile ("harvex2.sync");

    for (const auto& c : cases)
    {
        ASSERT_TRUE (harvex::test::writePortFile (file, c.bytes.data(), c.bytes.size()));
        const auto entries = SyncPortFiles::list (folder);
        // Malformed files are listed too, not skipped, and each case overwrites the same file, so
        // there is exactly one entry to index.
        ASSERT_EQ (entries.size(), 1u) << c.bytes;
        EXPECT_EQ (entries[0].port, c.port) << c.bytes;
        EXPECT_EQ (entries[0].malformed, c.malformed) << c.bytes;
    }
}

TEST (SyncPortFilesTest, OnlyPortFilesPrivateToTheUserAreRead)
{
    harvex::test::TemporaryHome home;
    const auto folder = SyncPortFiles::getFolder();
    ASSERT_TRUE (SyncPortFiles::prepareFolder (folder));
    const auto file = folder.getChildFile ("harvex2(5).sync");
    ASSERT_TRUE (harvex::test::writePortFile (file, "50123"));
    ASSERT_EQ (SyncPortFiles::list (folder).size(), 1u);

    // A file that others could have written may name any port: nothing is sent there, nothing deleted.
    for (const auto mode : {0644, 0660, 0602, 0604})
    {
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), (mode_t) mode), 0);
        EXPECT_TRUE (SyncPortFiles::list (folder).empty()) << std::oct << mode;
        EXPECT_FALSE (SyncPortFiles::removeIfStillNames (file, 50123)) << std::oct << mode;
    }

    // Restoring the mode brings the file back, so an earlier refusal does not stick; it also
    // leaves the owner as the only difference in the step below.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (SyncPortFiles::list (folder).size(), 1u);

    // Nor a file of another user's (only root can hand one over).
    if (::getuid() == 0)
    {
        ASSERT_EQ (::chown (file.getFullPathName().toRawUTF8(), 65534, 65534), 0);
        EXPECT_TRUE (SyncPortFiles::list (folder).empty());
        EXPECT_TRUE (file.existsAsFile());
    }
}

TEST (SyncPortFilesTest, TheSecretIsMadeOnceAndComparedWhole)
{
    harvex::test::TemporaryHome home;
    const auto folder = SyncPortFiles::getFolder();
    const auto secret = SyncSecret::loadOrCreate (folder);
    ASSERT_TRUE (SyncSecret::isWellFormed (secret));
    EXPECT_EQ (SyncSecret::loadOrCreate (folder), secret);

    EXPECT_TRUE (SyncSecret::matches (secret, secret));
    // Empty, one character short, one too long, other letter case, and the last of 64 characters
    // changed: the replacement is picked to differ from what stands there.
    for (const auto& other : {juce::String(), secret.substring (1), secret + "0", secret.toUpperCase(),
                              secret.replaceSection (63, 1, secret.endsWith ("0") ? "1" : "0")})
        EXPECT_FALSE (SyncSecret::matches (secret, other)) << other;
    // Two empty secrets do not match, so a secret that could not be loaded, which comes back
    // empty, equals no token, not even a missing one.
    EXPECT_FALSE (SyncSecret::matches ({}, {}));

    // A secret that others can read is not used.
    ASSERT_EQ (::chmod (folder.getChildFile ("secret").getFullPathName().toRawUTF8(), 0644), 0);
    EXPECT_TRUE (SyncSecret::loadOrCreate (folder).isEmpty());
}
