#include "sync/SyncPortFiles.h"
#include "core/settings/SettingsTestSupport.h"
#include "sync/SyncSecret.h"

#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

using harvex::SyncPortFiles;
using harvex::SyncSecret;

TEST (SyncPortFilesTest, PortsAndNamesAreReadStrictly)
{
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
    EXPECT_EQ (SyncPortFiles::makeNewPortFile (folder).getFileName(), "harvex2(3).sync");

    // A link in our own pattern, pointing at a file of the user's: never read, never deleted through.
    const auto precious = home.folder.getChildFile ("precious.txt");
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
    EXPECT_FALSE (SyncPortFiles::removeIfStillNames (first, 50009));
    EXPECT_TRUE (SyncPortFiles::removeIfStillNames (first, 50001));
    EXPECT_FALSE (first.exists());
}

TEST (SyncPortFilesTest, TheSecretIsMadeOnceAndComparedWhole)
{
    harvex::test::TemporaryHome home;
    const auto folder = SyncPortFiles::getFolder();
    const auto secret = SyncSecret::loadOrCreate (folder);
    ASSERT_TRUE (SyncSecret::isWellFormed (secret));
    EXPECT_EQ (SyncSecret::loadOrCreate (folder), secret);

    EXPECT_TRUE (SyncSecret::matches (secret, secret));
    for (const auto& other : {juce::String(), secret.substring (1), secret + "0", secret.toUpperCase(),
                              secret.replaceSection (63, 1, secret.endsWith ("0") ? "1" : "0")})
        EXPECT_FALSE (SyncSecret::matches (secret, other)) << other;
    EXPECT_FALSE (SyncSecret::matches ({}, {}));

    // A secret that others can read is not used.
    ASSERT_EQ (::chmod (folder.getChildFile ("secret").getFullPathName().toRawUTF8(), 0644), 0);
    EXPECT_TRUE (SyncSecret::loadOrCreate (folder).isEmpty());
}
