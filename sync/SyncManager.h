#pragma once

#include "sync/SyncHost.h"
#include "sync/SyncPortFiles.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace harvex
{

class SyncMessage;
class SyncServer;

/**
    One instance's part in instance sync: the loopback server, the instance's port file, the
    discovery of the other instances (PING, and the PONGs that arrive within the answer window),
    the delivery of a SYNC to all of them and the record of who confirmed it.

    The maps are message-thread only. Connections read on threads of their own and post what they
    received to the message thread; the connection attempts and the port-file reads of discovery
    and delivery run on a sender thread, so the message thread never waits for a socket. What
    is posted carries a shared lifetime record that the destructor clears first, so a message that
    arrives during teardown is dropped; the destructor then joins every thread.
*/
class SyncManager : private juce::Timer, public juce::ChangeBroadcaster
{
public:
    explicit SyncManager (SyncHost& host);
    ~SyncManager() override;

    static constexpr int answerWindowMs = 2000;
    static constexpr int connectTimeoutMs = 50;

    /** The groups a SYNC may carry. */
    struct Groups
    {
        bool progression = false, sound = false, articulation = false, scale = false;
    };

    //==============================================================================
    /** Starts (or restarts) the server and writes the port file; false without a server. */
    bool startServer();

    /** Stops the server, joins every thread and deletes the own port file; posted messages are
        dropped from then on. The destructor calls it; the hub calls it before its state goes. */
    void shutdown();

    /** Discovery: pings every other port of the port files and opens the answer window. */
    void refreshInstances();

    /** Sends a prepared message to every other port of the port files. */
    void sendToAllInstances (const juce::String& text);

    /** The SYNC of the chosen groups; empty when it would carry none (the progression only
        when its selected pattern holds a chord). */
    juce::String createSyncText (const Groups& groups);

    /** createSyncText, then sendToAllInstances; false when there was nothing to send. */
    bool sendSync (const Groups& groups);

    /** Appends META (from, to, version and the token) and renders the message. */
    juce::String createMessageText (std::unique_ptr<juce::XmlElement> message, int port);

    void sendPong (int port);
    void sendSyncSuccess (int port);

    /** A confirmation from a port that the last discovery pinged and that has not confirmed yet. */
    void onSyncSuccess (int port);

    //==============================================================================
    bool haveAllInstancesSynced() const;
    std::vector<int> getUnsyncedPorts() const;

    int getAnsweredCount() const noexcept { return answeredCount; }
    int getOwnPort() const noexcept { return ownPort; }
    const std::map<int, bool>& getAnswered() const noexcept { return answered; }
    const std::map<int, bool>& getSynced() const noexcept { return synced; }
    const std::map<int, int>& getConnectAttempts() const noexcept { return connectAttempts; }
    bool isAnswerWindowOpen() const noexcept { return isTimerRunning(); }

    /** The instance's own port file; File() without one. */
    const juce::File& getOwnPortFile() const noexcept { return ownPortFile; }

    std::vector<SyncPortFiles::Entry> getPortFiles() const;
    juce::File makeNewPortFile() const;
    static bool deletePortFile (const juce::File& file);

    /** Connections the server is reading now (for tests). */
    int getNumServedConnections() const noexcept;

    /** Messages received and refused since construction (for tests). */
    int getNumRefusedMessages() const noexcept { return refusedMessages.load(); }

private:
    struct Lifetime;
    struct Target
    {
        int port;
        juce::File file;
        bool malformed;
    };

    void timerCallback() override;

    /** Connection thread: checks the frame and posts the message. */
    void receiveFrame (const juce::MemoryBlock& body);
    void handleMessage (const SyncMessage& message);
    void deliverToTargets (std::vector<Target> targets, const std::vector<juce::String>& texts, bool isDiscovery);
    void sendReply (int port, std::unique_ptr<juce::XmlElement> message);
    void onAttemptsDone (int pass, int port, int attempts, bool delivered);
    std::vector<Target> listTargets();

    SyncHost& host;
    std::map<int, bool> answered;
    std::map<int, int> connectAttempts;
    const int maxConnectAttempts = 2;
    int answeredCount = 0;
    std::map<int, bool> synced;
    std::unique_ptr<SyncServer> server;
    int ownPort = -1;

    const juce::File folder;
    juce::File ownPortFile;
    juce::String token;
    std::set<int> pingedThisWindow;
    int pass = 0;
    std::atomic<int> refusedMessages{0};
    std::shared_ptr<Lifetime> lifetime;
    std::unique_ptr<juce::ThreadPool> sender;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SyncManager)
};

} // namespace harvex
