/*
 * Runs several complete instances in one process under a shared scratch home and lets them find
 * each other through port files and sync over loopback sockets. Answers and confirmations reach an
 * instance through the message loop, so a test asks for something, pumps until a condition holds,
 * and then reads counts or state. The sync test lets the answer window close before it sends, so
 * that the receiver is known by then. The last test plants port files by hand to see which of them
 * discovery deletes.
 */
#include "SyncTestSupport.h"

#include "sync/SyncManager.h"
#include "sync/SyncSecret.h"
#include "theory/ScaleLookups.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using harvex::HarvexManager;
using harvex::SyncManager;
using harvex::SyncPortFiles;
using namespace harvex::test;

namespace
{
// Uses lstat, so a link would be judged by its own mode and not by that of its target. The mask
// keeps only the nine permission bits, and as info starts zeroed, a failed call leaves 0, which
// equals none of the modes expected here.
int modeOf (const juce::File& file)
{
    struct stat info
    {
    };
    ::lstat (file.getFullPathName().toRawUTF8(), &info);
    return (int) (info.st_mode & 0777);
}

/** A loopback port that refuses connections: bound without listening, so that no server of
    the test can be given it while the test runs. */
struct DeadPort
{
    DeadPort()
    {
        fd = ::socket (AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves sin_port at 0, which asks the system for any free port;
        // getsockname then reads back the one it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t size = sizeof (address);
        ::bind (fd, reinterpret_cast<sockaddr*> (&address), size);
        ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &size);
        port = ntohs (address.sin_port);
    }

    // Closing the socket gives the port back, so the object has to live as long as the test counts
    // on refusals.
    ~DeadPort() { ::close (fd); }

    int fd = -1, port = 0;
};

juce::StringArray portFileNames()
{
    juce::StringArray names;
    for (const auto& entry : SyncPortFiles::list (SyncPortFiles::getFolder()))
        names.add (entry.file.getFileName());
    return names;
}
} // namespace

TEST_F (SyncHubTest, InstancesAnnounceThemselvesAndDiscoveryCountsTheOthers)
{
    auto a = std::make_unique<HarvexManager> (nullptr);
    auto b = std::make_unique<HarvexManager> (nullptr);
    auto c = std::make_unique<HarvexManager> (nullptr);

    // StringArray compares in order, and "(" sorts before ".", so the numbered names come ahead of
    // the plain one although harvex2.sync was taken first.
    EXPECT_EQ (portFileNames(), juce::StringArray ({"harvex2(2).sync", "harvex2(3).sync", "harvex2.sync"}));
    EXPECT_EQ (a->getSyncManager().getOwnPortFile().loadFileAsString(),
               juce::String (a->getSyncManager().getOwnPort()));

    // The folder and the secret are the user's alone.
    const auto folder = SyncPortFiles::getFolder();
    EXPECT_EQ (modeOf (folder), 0700);
    EXPECT_EQ (modeOf (folder.getChildFile ("secret")), 0600);
    EXPECT_TRUE (harvex::SyncSecret::isWellFormed (readSecret()));

    auto& sync = a->getSyncManager();
    sync.refreshInstances();
    EXPECT_TRUE (sync.isAnswerWindowOpen());
    // Read before the loop has run again: a refresh starts the count from zero, whatever earlier
    // answers there were.
    EXPECT_EQ (sync.getAnsweredCount(), 0);
    ASSERT_TRUE (pumpUntil ([&] { return ! sync.isAnswerWindowOpen(); }, 4000));
    EXPECT_EQ (sync.getAnsweredCount(), 2);
    EXPECT_EQ (sync.getUnsyncedPorts(),
               (std::vector<int>{std::min (b->getSyncManager().getOwnPort(), c->getSyncManager().getOwnPort()),
                                 std::max (b->getSyncManager().getOwnPort(), c->getSyncManager().getOwnPort())}));
    EXPECT_EQ (sync.getAnswered().count (sync.getOwnPort()), 0u); // never pings itself

    // Closing the first frees its name, which the next instance takes again.
    a.reset();
    EXPECT_EQ (portFileNames(), juce::StringArray ({"harvex2(2).sync", "harvex2(3).sync"}));
    // The lowest free name is reused: with (2) and (3) still taken, d gets the plain name and not
    // (4).
    HarvexManager d (nullptr);
    EXPECT_EQ (d.getSyncManager().getOwnPortFile().getFileName(), "harvex2.sync");
}

TEST_F (SyncHubTest, AloneAnInstanceCountsNoneAndCountsAsSynced)
{
    HarvexManager a (nullptr);
    auto& sync = a.getSyncManager();
    ASSERT_TRUE (pumpUntil ([&] { return ! sync.isAnswerWindowOpen(); }, 4000));
    EXPECT_EQ (sync.getAnsweredCount(), 0);
    EXPECT_TRUE (sync.haveAllInstancesSynced());
    EXPECT_FALSE (sync.sendSync ({})); // nothing chosen, nothing sent
}

TEST_F (SyncHubTest, ASyncCarriesEveryGroupAndTheSenderHearsTheConfirmation)
{
    HarvexManager a (nullptr), b (nullptr);
    auto& sender = a.getSyncManager();
    sender.refreshInstances();
    ASSERT_TRUE (pumpUntil ([&] { return ! sender.isAnswerWindowOpen(); }, 4000));
    ASSERT_EQ (sender.getAnsweredCount(), 1);

    auto& from = a.getState();
    put (a.getProgressionModel(), 0, 0, "C maj");
    put (a.getProgressionModel(), 0, 3, "A min");
    a.getProgressionModel().addNewTab (1, "Verse");
    from.audioState.playbackSoundId = 7;
    from.audioState.isSoundOutputOn = false;
    // From here at least one property is set in each of the six articulation records, with int,
    // float, Uuid and note list values, so that each of these kinds has to survive the way through
    // XML text.
    from.triggerState.outputMIDIChannel = 9;
    from.triggerState.playbackSpeedFactor = 4.0f;
    from.arpState.arpOctaveRange = 3;
    from.strumState.strumDirectionId = 2;
    from.expressionState.expressionSetUuid = juce::Uuid ("00112233445566778899aabbccddeeff");
    from.voicingState.lowestNote = 40;
    from.voicingState.originalChordMidiNotes = IntList{{60, 64, 67}};
    from.humanizeState.humanizeProfileId = 4;
    const auto scale = harvex::getScaleByName ("D Dorian mode");
    ASSERT_NE (scale, nullptr);
    a.setSelectedScale (scale);

    // The receiver shows detection results, which give way with the detection page.
    b.getAnalyse().setPlayedChords ({harvex::getSharedChordByName ("E min")});
    b.getAnalyse().rankScales (true);
    // Without results at this point, finding none after the sync would prove nothing.
    ASSERT_FALSE (b.getAnalyse().getResults().empty());

    ASSERT_TRUE (sender.sendSync ({true, true, true, true}));
    auto& to = b.getState();
    // The confirmation comes back through the message loop, so the wait is for the sender's own
    // mark. at() throws for an unknown port, which relies on b having been discovered above. The
    // checks that follow read b without waiting further, so they also hold the receiver to
    // applying before it confirms.
    ASSERT_TRUE (pumpUntil ([&] { return sender.getSynced().at (b.getSyncManager().getOwnPort()); }));

    EXPECT_EQ (describe (*b.getProgressionModel().getSlot (0, 0)), describe (*a.getProgressionModel().getSlot (0, 0)));
    EXPECT_EQ (describe (*b.getProgressionModel().getSlot (3, 0)), describe (*a.getProgressionModel().getSlot (3, 0)));
    EXPECT_EQ (tabNames (b.getProgressionModel()), tabNames (a.getProgressionModel()));
    EXPECT_EQ (to.audioState.playbackSoundId.get(), 7);
    EXPECT_FALSE (to.audioState.isSoundOutputOn.get());
    EXPECT_EQ (to.triggerState.outputMIDIChannel.get(), 9);
    EXPECT_FLOAT_EQ (to.triggerState.playbackSpeedFactor.get(), 4.0f);
    EXPECT_EQ (to.arpState.arpOctaveRange.get(), 3);
    EXPECT_EQ (to.strumState.strumDirectionId.get(), 2);
    EXPECT_EQ (to.expressionState.expressionSetUuid.get(), juce::Uuid ("00112233445566778899aabbccddeeff"));
    EXPECT_EQ (to.voicingState.lowestNote.get(), 40);
    EXPECT_EQ (to.voicingState.originalChordMidiNotes.get().values, (juce::Array<int>{60, 64, 67}));
    EXPECT_EQ (to.humanizeState.humanizeProfileId.get(), 4);
    EXPECT_EQ (b.getSelectedScale(), scale);
    EXPECT_EQ (to.browserState.selectedBrowserTab.get(), "scales"); // the detection page gave way
    EXPECT_TRUE (b.getAnalyse().getResults().empty());

    EXPECT_TRUE (sender.haveAllInstancesSynced());
    ASSERT_FALSE (a.getPendingNotifications().empty());
    EXPECT_EQ (a.getPendingNotifications().back().text,
               "Instance : " + juce::String (b.getSyncManager().getOwnPort()) + " Synced.");
}

TEST_F (SyncHubTest, TheProgressionAloneIsNotSentWhileTheSelectedPatternIsEmpty)
{
    HarvexManager a (nullptr);
    // Only the progression is chosen and the selected pattern has no chord, so there is nothing to
    // send and the text is empty instead of a bare root element.
    EXPECT_TRUE (a.getSyncManager().createSyncText ({true, false, false, false}).isEmpty());

    // With everything chosen the groups come in order, META last.
    put (a.getProgressionModel(), 0, 0, "C maj");
    const auto sync = juce::parseXML (a.getSyncManager().createSyncText ({true, true, true, true}));
    ASSERT_NE (sync, nullptr);
    juce::StringArray names;
    for (auto* child : sync->getChildIterator())
        names.add (child->getTagName());
    EXPECT_EQ (names.joinIntoString (","), "ProgressionContent,AudioState,ARTICULATION,SELECTEDSCALE,META");
    EXPECT_EQ (sync->getChildByName ("ARTICULATION")->getNumChildElements(), 6);
}

TEST_F (SyncHubTest, StalePortFilesGoAfterTwoFailedAttemptsAndOthersStay)
{
    const auto folder = SyncPortFiles::getFolder();
    ASSERT_TRUE (SyncPortFiles::prepareFolder (folder));
    const DeadPort dead;
    const auto port = dead.port;
    const auto stale = folder.getChildFile ("harvex2(7).sync");
    const auto letters = folder.getChildFile ("harvex2(8).sync");
    const auto outOfRange = folder.getChildFile ("harvex2(9).sync");
    const auto foreign = folder.getChildFile ("notes.txt");
    ASSERT_TRUE (writePortFile (stale, juce::String (port)));
    ASSERT_TRUE (writePortFile (letters, "abc"));
    // All digits but above 65535: such a file is listed with port 0 and not as malformed, so it
    // stays, while "abc" is malformed and goes.
    ASSERT_TRUE (writePortFile (outOfRange, "70000"));
    foreign.replaceWithText ("abc");

    HarvexManager a (nullptr);
    auto& sync = a.getSyncManager();
    ASSERT_TRUE (pumpUntil ([&] { return ! stale.exists() && ! letters.exists(); }));
    // The file goes on the sender thread; its attempts reach the message thread after that.
    EXPECT_TRUE (pumpUntil ([&] { return sync.getSynced().count (port) == 0; }));
    // The attempt count outlives the port's entry in getSynced, so both tries can still be read.
    EXPECT_EQ (sync.getConnectAttempts().at (port), 2);
    EXPECT_TRUE (outOfRange.exists());
    EXPECT_TRUE (foreign.exists()); // not ours to delete
}
