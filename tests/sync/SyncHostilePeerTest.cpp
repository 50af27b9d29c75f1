#include "SyncTestSupport.h"

#include "sync/SyncManager.h"
#include "sync/SyncServer.h"

#include <cstring>

using harvex::HarvexManager;
using harvex::SyncFrame;
using harvex::SyncPortFiles;
using namespace harvex::test;

namespace
{
juce::MemoryBlock header (juce::uint32 magic, juce::uint32 size)
{
    juce::MemoryBlock block (8);
    auto* bytes = static_cast<char*> (block.getData());
    const auto m = juce::ByteOrder::swapIfBigEndian (magic), s = juce::ByteOrder::swapIfBigEndian (size);
    std::memcpy (bytes, &m, 4);
    std::memcpy (bytes + 4, &s, 4);
    return block;
}

juce::MemoryBlock framed (const juce::String& text)
{
    return SyncFrame::encode (text);
}

juce::MemoryBlock bodyOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::String nested (int depth)
{
    juce::String open, close;
    for (int i = 0; i < depth; ++i)
    {
        open << "<d>";
        close = "</d>" + close;
    }
    return open + close;
}

/** A listening socket of the test's own: it shows whether the instance connects to it. */
struct Trap
{
    Trap() { listener.createListener (0, "127.0.0.1"); }

    int port() { return listener.getBoundPort(); }

    /** The text of the first frame sent to the trap within the time, or empty. */
    juce::String accept (int timeoutMs)
    {
        if (listener.waitUntilReady (true, timeoutMs) != 1)
            return {};
        std::unique_ptr<juce::StreamingSocket> peer (listener.waitForNextConnection());
        juce::MemoryBlock body;
        juce::String error;
        if (peer == nullptr || ! SyncFrame::read (*peer, body, 1000, nullptr, error))
            return "unreadable";
        return body.toString();
    }

    juce::StreamingSocket listener;
};

class SyncHostilePeerTest : public SyncHubTest
{
protected:
    SyncHostilePeerTest()
    {
        // Let its start-up discovery end, so that later checks see only what the test sends.
        pumpUntil ([this] { return ! victim.getSyncManager().isAnswerWindowOpen(); }, 4000);
        token = readSecret();
    }

    juce::String snapshot()
    {
        return victim.getState().rootTree.toXmlString() + victim.getProgressionModel().toValueTree().toXmlString();
    }

    int port() { return victim.getSyncManager().getOwnPort(); }

    void settle()
    {
        pumpUntil ([this] { return victim.getSyncManager().getNumServedConnections() == 0; }, 5000);
        pumpFor (50);
    }

    /** A valid SYNC still arrives and is applied. */
    void expectStillWorking()
    {
        const auto channel = victim.getState().triggerState.outputMIDIChannel.get() % 16 + 1;
        ASSERT_TRUE (sendText (port(), messageText ("SYNC", -1, token,
                                                    "<ARTICULATION><TriggerState outputMIDIChannel=\"" +
                                                        juce::String (channel) + "\"/></ARTICULATION>")));
        EXPECT_TRUE (pumpUntil ([&] { return victim.getState().triggerState.outputMIDIChannel.get() == channel; }));
    }

    HarvexManager victim{nullptr};
    juce::String token;
};
} // namespace

TEST_F (SyncHostilePeerTest, MalformedFramesAndDocumentsChangeNothing)
{
    const auto syncWith = [this] (const juce::String& children)
    {
        return messageText ("SYNC", -1, token,
                            "<ARTICULATION><TriggerState outputMIDIChannel=\"7\"/></ARTICULATION>" + children);
    };
    auto body = framed (syncWith ({}));
    auto shortBody = body;
    shortBody.setSize (body.getSize() - 10);
    auto wrongMagic = body;
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;

    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
    } cases[] = {
        {"wrong magic", wrongMagic},
        {"size of 2 GB", header (SyncFrame::magic, 0x80000000u)},
        {"size of 0", header (SyncFrame::magic, 0)},
        {"short body", shortBody},
        {"DOCTYPE", framed ("<!DOCTYPE SYNC [<!ENTITY x \"y\">]>" + syncWith ({}))},
        {"undeclared entity", framed (syncWith ({}).replace ("<META", "<a>&x;</a><META"))},
        {"17 levels deep", framed (syncWith (nested (16)))},
        {"wrong token", framed (messageText ("SYNC", -1, juce::String::repeatedString ("0", 64),
                                             "<ARTICULATION><TriggerState outputMIDIChannel=\"7\"/></ARTICULATION>"))},
        {"no token", framed ("<SYNC><ARTICULATION><TriggerState outputMIDIChannel=\"7\"/></ARTICULATION>"
                             "<META from=\"1\"/></SYNC>")},
        {"token not in the last child", framed ("<SYNC><META from=\"1\" token=\"" + token +
                                                "\"/><ARTICULATION>"
                                                "<TriggerState outputMIDIChannel=\"7\"/></ARTICULATION></SYNC>")},
        {"not XML", framed ("\x01\x02 junk")},
    };

    juce::String error;
    EXPECT_NE (harvex::SyncMessage::parse (bodyOf (syncWith (nested (15))), token, error), nullptr) << error;

    const auto before = snapshot();

    for (const auto& c : cases)
    {
        ASSERT_TRUE (sendRaw (port(), c.bytes.getData(), c.bytes.getSize())) << c.what;
        settle();
        EXPECT_EQ (snapshot(), before) << c.what;
    }

    EXPECT_EQ (victim.getSyncManager().getNumRefusedMessages(), 7);
    expectStillWorking();
}

TEST_F (SyncHostilePeerTest, ASyncIsAppliedOnlyThroughTheWhitelist)
{
    Trap trap;
    auto& state = victim.getState();
    const auto width = state.displayState.uiWidth.get();
    const auto scale = state.displayState.selectedScale.get();

    ASSERT_TRUE (sendText (
        port(),
        messageText ("SYNC", trap.port(), token,
                     "<AudioState playbackSoundId=\"99999\" bogus=\"1\"><Extra a=\"1\"/></AudioState>"
                     "<ARTICULATION><TriggerState outputMIDIChannel=\"17\" mappedOctave=\"3\" scaleLock=\"maybe\""
                     " lastPlayableItem=\"{}\"><Foo/></TriggerState>"
                     "<VoicingState lowestNote=\"-1\" highestNote=\"1e3\" originalChordMidiNotes=\"60-999\"/>"
                     "<ArpState arpOctaveRange=\"0x2\" arpLatchOn=\"1\"/></ARTICULATION>"
                     "<SELECTEDSCALE><DisplayState selectedScale=\"garbage\" uiWidth=\"1\"/></SELECTEDSCALE>"
                     "<MappingState isMapped=\"1\"/>")));

    ASSERT_TRUE (pumpUntil ([&] { return state.triggerState.mappedOctave.get() == 3; }));
    EXPECT_TRUE (state.arpState.arpLatchOn.get());
    EXPECT_EQ (state.audioState.playbackSoundId.get(), 41);
    EXPECT_FALSE (state.audioState.tree.hasProperty ("bogus"));
    EXPECT_EQ (state.audioState.tree.getNumChildren(), 0);
    EXPECT_EQ (state.triggerState.outputMIDIChannel.get(), 1);
    EXPECT_FALSE (state.triggerState.scaleLock.get());
    EXPECT_EQ (state.triggerState.tree.getNumChildren(), 0);
    EXPECT_EQ (state.voicingState.lowestNote.get(), 60);
    EXPECT_EQ (state.voicingState.highestNote.get(), 72);
    EXPECT_TRUE (state.voicingState.originalChordMidiNotes.get().values.isEmpty());
    EXPECT_EQ (state.arpState.arpOctaveRange.get(), 1);
    EXPECT_EQ (state.displayState.uiWidth.get(), width);
    EXPECT_EQ (state.displayState.selectedScale.get(), scale);

    // A record that no group carries is not touched, whatever else the message holds.
    const auto mapped = state.mappingState.isMapped.get();
    ASSERT_TRUE (sendText (port(), messageText ("SYNC", -1, token,
                                                "<MappingState isMapped=\"" + juce::String (mapped ? 0 : 1) +
                                                    "\"/><ARTICULATION><ArpState arpLatchOn=\"0\"/></ARTICULATION>")));
    ASSERT_TRUE (pumpUntil ([&] { return ! state.arpState.arpLatchOn.get(); }));
    EXPECT_EQ (state.mappingState.isMapped.get(), mapped);

    // The confirmation would go to a port no instance announced: it is not sent.
    EXPECT_EQ (trap.accept (500), juce::String());
}

TEST_F (SyncHostilePeerTest, RepliesGoOnlyToAnnouncedPorts)
{
    Trap trap;
    ASSERT_TRUE (sendText (port(), messageText ("PING", trap.port(), token)));
    EXPECT_EQ (trap.accept (500), juce::String());

    // Once a port file names it, the same PING is answered with a PONG that carries the token.
    const auto file = SyncPortFiles::getFolder().getChildFile ("harvex2(40).sync");
    ASSERT_TRUE (writePortFile (file, juce::String (trap.port())));
    ASSERT_TRUE (sendText (port(), messageText ("PING", trap.port(), token)));
    std::unique_ptr<juce::XmlElement> pong;
    juce::String text;
    pumpUntil (
        [&]
        {
            text = trap.accept (10);
            return text.isNotEmpty();
        },
        2000);
    pong = juce::parseXML (text);
    ASSERT_NE (pong, nullptr) << text;
    EXPECT_TRUE (pong->hasTagName ("PONG"));
    EXPECT_EQ (pong->getChildByName ("META")->getIntAttribute ("from"), port());
    EXPECT_EQ (pong->getChildByName ("META")->getStringAttribute ("token"), token);
}

TEST_F (SyncHostilePeerTest, ForgedAnswersAreNotCounted)
{
    HarvexManager peer (nullptr);
    auto& sync = victim.getSyncManager();
    const auto peerPort = peer.getSyncManager().getOwnPort();
    Trap trap;

    sync.refreshInstances();
    // A PONG from a port the window never pinged, and many confirmations in one SYNCSUCCESS.
    juce::String metas;
    for (int i = 0; i < 200; ++i)
        metas << "<META from=\"" << (1000 + i) << "\" token=\"" << token << "\"/>";
    ASSERT_TRUE (sendText (port(), messageText ("PONG", trap.port(), token)));
    ASSERT_TRUE (sendText (port(), messageText ("SYNCSUCCESS", trap.port(), token, metas)));
    ASSERT_TRUE (sendText (port(), messageText ("SYNCSUCCESS", peerPort, token, metas)));
    ASSERT_TRUE (sendText (port(), messageText ("SYNCSUCCESS", peerPort, token, metas)));
    ASSERT_TRUE (pumpUntil ([&] { return ! sync.isAnswerWindowOpen(); }, 4000));

    EXPECT_EQ (sync.getAnsweredCount(), 1); // the real peer only
    EXPECT_EQ (sync.getAnswered().count (trap.port()), 0u);
    EXPECT_EQ (sync.getSynced().size(), 1u);
    EXPECT_TRUE (sync.getSynced().at (peerPort));
    int notices = 0;
    for (const auto& n : victim.getPendingNotifications())
        notices += n.text.contains ("Synced.") ? 1 : 0;
    EXPECT_EQ (notices, 1);

    // A PONG after the window has closed changes nothing either.
    ASSERT_TRUE (sendText (port(), messageText ("PONG", trap.port(), token)));
    settle();
    EXPECT_EQ (sync.getAnswered().count (trap.port()), 0u);
}

TEST_F (SyncHostilePeerTest, AFloodOfConnectionsIsCappedAndPasses)
{
    std::vector<std::unique_ptr<juce::StreamingSocket>> flood;
    for (int i = 0; i < 40; ++i)
    {
        flood.push_back (std::make_unique<juce::StreamingSocket>());
        flood.back()->connect ("127.0.0.1", port(), 500);
    }

    pumpFor (200);
    EXPECT_LE (victim.getSyncManager().getNumServedConnections(), harvex::SyncServer::maxConnections);
    EXPECT_GT (victim.getSyncManager().getNumServedConnections(), 0);

    flood.clear();
    settle();

    // Valid messages faster than the message thread serves them: only a few wait, the rest are dropped.
    const auto refusedBefore = victim.getSyncManager().getNumRefusedMessages();
    for (int i = 0; i < 60; ++i)
    {
        ASSERT_TRUE (sendText (port(), messageText ("PING", -1, token)));
        juce::Thread::sleep (3); // under the connection cap, so every one is read
    }
    for (int i = 0; i < 500 && victim.getSyncManager().getNumServedConnections() > 0; ++i)
        juce::Thread::sleep (5);
    juce::Thread::sleep (50);
    const auto dropped = victim.getSyncManager().getNumRefusedMessages() - refusedBefore;
    EXPECT_GT (dropped, 0);
    EXPECT_LE (dropped, 60 - 16); // the first sixteen wait for the message thread

    settle();
    expectStillWorking();
}

//==============================================================================
// The frame reader on its own, over a loopback pair.
TEST (SyncFrameTest, RefusesBeforeAllocatingAndGivesUpOnAStalledPeer)
{
    juce::StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (0, "127.0.0.1"));

    const auto readAfterSending = [&] (const juce::MemoryBlock& bytes, juce::MemoryBlock& body, juce::String& error)
    {
        juce::StreamingSocket client;
        EXPECT_TRUE (client.connect ("127.0.0.1", listener.getBoundPort(), 500));
        std::unique_ptr<juce::StreamingSocket> server (listener.waitForNextConnection());
        client.write (bytes.getData(), (int) bytes.getSize());
        const auto start = juce::Time::getMillisecondCounter();
        const auto ok = SyncFrame::read (*server, body, 300, nullptr, error);
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 1000u);
        return ok; // the client is still connected: a short body must end by the deadline
    };

    juce::MemoryBlock body;
    juce::String error;
    EXPECT_FALSE (readAfterSending (header (SyncFrame::magic, 0x7fffffffu), body, error));
    EXPECT_EQ (body.getSize(), 0u) << "nothing allocated for the claimed size";
    EXPECT_TRUE (error.contains ("size")) << error;

    auto partial = header (SyncFrame::magic, 100);
    partial.append ("0123456789", 10);
    EXPECT_FALSE (readAfterSending (partial, body, error));
    EXPECT_TRUE (error.contains ("timed out")) << error;

    EXPECT_TRUE (readAfterSending (SyncFrame::encode ("<PING/>"), body, error)) << error;
    EXPECT_EQ (body.toString(), "<PING/>");
}
