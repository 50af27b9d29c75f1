/*
 * Keeps running instances in step through short framed messages over loopback sockets. An instance
 * announces its server's port in a file, and listTargets reads these files to find the others.
 * Sending is queued on a pool of one thread, while results and received messages are posted back
 * to the message thread, where the bookkeeping by port is done. A refresh sends a PING to each
 * port and collects the PONGs until a timer ends the window; a later sync is confirmed port by
 * port with SYNCSUCCESS. Call startServer first, as it sets the port and token that the messages
 * carry.
 */
#include "sync/SyncManager.h"

#include "core/state/HarvexState.h"
#include "progression/ProgressionModel.h"
#include "sync/SyncFrame.h"
#include "sync/SyncMessage.h"
#include "sync/SyncSecret.h"
#include "sync/SyncServer.h"
#include "sync/SyncStateApplier.h"

namespace harvex
{

// Shared by the manager and the jobs and callbacks it queues, so it lives on while one of them is
// left. The manager reference may be used only after alive was found true on the message thread,
// since the manager itself may be gone by then.
struct SyncManager::Lifetime
{
    explicit Lifetime (SyncManager& m)
        : manager (m)
    {
    }

    SyncManager& manager;
    // Read and cleared on the message thread only.
    bool alive = true;
    // Read by the sender thread between deliveries.
    std::atomic<bool> stopping{false};
    // Received messages posted and not yet handled; a peer that sends faster than the message
    // thread handles them is dropped instead of filling the queue.
    std::atomic<int> pendingMessages{0};
    static constexpr int maxPendingMessages = 16;

    /** Runs fn on the message thread unless the manager has gone by then. */
    template <typename Fn>
    static void post (const std::shared_ptr<Lifetime>& life, Fn&& fn)
    {
        juce::MessageManager::callAsync (
            [life, fn = std::forward<Fn> (fn)]() mutable
            {
                if (life->alive)
                    fn (life->manager);
            });
    }
};

namespace
{
    /** Two attempts of connectTimeoutMs; sends the frame on the first connection made. */
    bool deliver (int port, const juce::MemoryBlock& frame, int maxAttempts, int& attempts)
    {
        attempts = 0;

        while (attempts < maxAttempts)
        {
            ++attempts;
            juce::StreamingSocket socket;

            if (socket.connect ("127.0.0.1", port, SyncManager::connectTimeoutMs))
            {
                // The attempts count connections, not writes: once connected, the frame is written
                // once, and a short write gives false without another try.
                const auto written = socket.write (frame.getData(), (int) frame.getSize());
                socket.close();
                return written == (int) frame.getSize();
            }
        }

        return false;
    }
} // namespace

SyncManager::SyncManager (SyncHost& h)
    : host (h)
    , folder (SyncPortFiles::getFolder())
    , lifetime (std::make_shared<Lifetime> (*this))
    , sender (std::make_unique<juce::ThreadPool> (1))
{
}

SyncManager::~SyncManager()
{
    shutdown();
}

void SyncManager::shutdown()
{
    // The flags go first: callbacks already queued then find alive false, and the sender's loop
    // ends after the delivery in hand.
    lifetime->alive = false;
    lifetime->stopping = true;
    stopTimer();

    if (server != nullptr)
        server->stop();

    // Waits up to 10 seconds for a running job. The jobs own copies of what they send and reach
    // the manager only through the shared Lifetime.
    if (sender != nullptr)
        sender->removeAllJobs (true, 10000);

    if (ownPortFile != juce::File())
        SyncPortFiles::removeIfStillNames (ownPortFile, ownPort);

    // With the file and the server cleared, a second call, such as the destructor's after an
    // explicit shutdown, finds neither left to deal with.
    ownPortFile = juce::File();
    server.reset();
}

bool SyncManager::startServer()
{
    if (server != nullptr)
        server->stop();

    // Loaded once and kept over restarts. Messages are both written and parsed with the token, so
    // without one no server is started.
    if (token.isEmpty())
        token = SyncSecret::loadOrCreate (folder);

    if (token.isEmpty())
    {
        juce::Logger::writeToLog ("[WARN]SyncManager:: no usable secret in " + folder.getFullPathName());
        juce::Logger::writeToLog ("[WARN]SyncManager::COULDNT CREATE SERVER");
        return false;
    }

    // The callback holds a plain this, so the server has to be stopped before the manager goes, as
    // shutdown does.
    server = std::make_unique<SyncServer> ([this] (const juce::MemoryBlock& body) { receiveFrame (body); });

    if (! server->start())
    {
        server.reset();
        juce::Logger::writeToLog ("[WARN]SyncManager::COULDNT CREATE SERVER");
        return false;
    }

    // ownPort and ownPortFile still describe the earlier server here, so its file has to go before
    // they are overwritten.
    if (ownPortFile != juce::File())
        SyncPortFiles::removeIfStillNames (ownPortFile, ownPort);

    ownPort = server->getPort();
    ownPortFile = SyncPortFiles::create (folder, ownPort);
    return true;
}

//==============================================================================
std::vector<SyncManager::Target> SyncManager::listTargets()
{
    std::vector<Target> targets;

    for (const auto& entry : SyncPortFiles::list (folder))
    {
        connectAttempts[entry.port] = 0;

        // The test for a positive ownPort keeps a port that is not set from matching the entries
        // with port 0.
        if (entry.port == ownPort && ownPort > 0)
            continue;

        // Out-of-range numbers leave their file alone; text that is no number is a stale file.
        if (entry.port == 0 && ! entry.malformed)
        {
            ++connectAttempts[entry.port];
            continue;
        }

        // A malformed entry becomes a target too, so that deliverToTargets removes its file
        // without trying to connect.
        targets.push_back ({entry.port, entry.file, entry.malformed});
    }

    return targets;
}

void SyncManager::refreshInstances()
{
    connectAttempts.clear();
    answeredCount = 0;
    synced.clear();
    pingedThisWindow.clear();
    // Results of an earlier pass that are still on their way carry the old number, and
    // onAttemptsDone drops them.
    ++pass;

    auto targets = listTargets();
    startTimer (answerWindowMs);

    std::vector<juce::String> texts;

    for (const auto& target : targets)
    {
        // Made for a malformed target as well, because deliverToTargets pairs texts and targets by
        // index.
        texts.push_back (createMessageText (std::make_unique<juce::XmlElement> ("PING"), target.port));

        // Marked before the PING leaves, so that its PONG always finds the entry.
        if (! target.malformed)
        {
            answered[target.port] = false;
            synced[target.port] = false;
            pingedThisWindow.insert (target.port);
        }
    }

    deliverToTargets (std::move (targets), texts, true);
}

void SyncManager::sendToAllInstances (const juce::String& text)
{
    connectAttempts.clear();
    auto targets = listTargets();
    const std::vector<juce::String> texts (targets.size(), text);
    deliverToTargets (std::move (targets), texts, false);
}

// Encodes on the calling thread and sends from the pool's single thread, so frames leave in the
// order they were queued and the caller does not wait for connections. It needs one text for each
// target, in the same order.
void SyncManager::deliverToTargets (std::vector<Target> targets, const std::vector<juce::String>& texts,
                                    bool isDiscovery)
{
    std::vector<juce::MemoryBlock> frames;

    for (const auto& text : texts)
        frames.push_back (SyncFrame::encode (text));

    sender->addJob (
        [life = lifetime, targets = std::move (targets), frames = std::move (frames), attemptsCap = maxConnectAttempts,
         thisPass = pass, isDiscovery]
        {
            for (size_t i = 0; i < targets.size() && ! life->stopping; ++i)
            {
                const auto& target = targets[i];
                // Stays at the cap for a malformed target: deliver is not called then, and the
                // port is reported as having used up its attempts.
                int attempts = attemptsCap;
                const auto delivered = ! target.malformed && deliver (target.port, frames[i], attemptsCap, attempts);

                // The instance that wrote the file is gone.
                if (! delivered)
                    SyncPortFiles::removeIfStillNames (target.file, target.port);

                const auto port = target.port;
                Lifetime::post (life,
                                [=] (SyncManager& m)
                                {
                                    // A sync starts no pass of its own. If a refresh has begun
                                    // since, it has cleared the counts, and a late result must not
                                    // write into the new ones.
                                    if (isDiscovery)
                                        m.onAttemptsDone (thisPass, port, attempts, delivered);
                                    else if (thisPass == m.pass)
                                        m.connectAttempts[port] = attempts;
                                });
            }
        });
}

void SyncManager::onAttemptsDone (int passDone, int port, int attempts, bool delivered)
{
    if (passDone != pass)
        return;

    connectAttempts[port] = attempts;

    if (! delivered)
    {
        // A port that could not be reached is not expected to confirm, so getUnsyncedPorts leaves
        // it out.
        synced.erase (port);
        pingedThisWindow.erase (port);
    }
}

void SyncManager::timerCallback()
{
    // The timer repeats by itself, and one tick is enough to end the answer window.
    stopTimer();
    // A PONG that comes later finds no entry in handleMessage and is ignored.
    pingedThisWindow.clear();

    for (const auto& [port, didAnswer] : answered)
    {
        // Answers are counted at the end of the window, not as they arrive: with two entries
        // answered, answeredCount goes from the 0 set by refreshInstances to 2.
        if (didAnswer)
        {
            ++answeredCount;
            sendChangeMessage();
        }
    }
}

//==============================================================================
juce::String SyncManager::createMessageText (std::unique_ptr<juce::XmlElement> message, int port)
{
    return SyncMessage::createText (*message, ownPort, port, token);
}

// Builds one SYNC element from the chosen groups. An empty text means that there was nothing to
// send, and sendSync then returns false.
juce::String SyncManager::createSyncText (const Groups& groups)
{
    juce::XmlElement sync ("SYNC");
    auto& state = host.getState();
    const auto addTree = [] (juce::XmlElement& parent, const juce::ValueTree& tree)
    {
        // An invalid tree is left out. The parent element owns the child after release.
        if (tree.isValid())
            if (auto xml = tree.createXml())
                parent.addChildElement (xml.release());
    };

    // With no chords in the selected tab, a request for the progression alone sends nothing.
    if (groups.progression && ! host.getProgressionModel().getSelectedTabChords().empty())
        addTree (sync, host.getProgressionModel().toValueTree());

    if (groups.sound)
        addTree (sync, state.audioState.tree);

    if (groups.articulation)
    {
        auto* articulation = sync.createNewChildElement ("ARTICULATION");

        for (const auto* tree : {&state.triggerState.tree, &state.arpState.tree, &state.strumState.tree,
                                 &state.expressionState.tree, &state.voicingState.tree, &state.humanizeState.tree})
            addTree (*articulation, *tree);
    }

    if (groups.scale)
        addTree (*sync.createNewChildElement ("SELECTEDSCALE"), state.displayState.tree);

    if (sync.getNumChildElements() == 0)
        return {};

    // The receiver's port is given as 0, since the same text goes to all targets.
    return SyncMessage::createText (sync, ownPort, 0, token, true);
}

bool SyncManager::sendSync (const Groups& groups)
{
    const auto text = createSyncText (groups);

    if (text.isEmpty())
        return false;

    sendToAllInstances (text);
    return true;
}

void SyncManager::sendPong (int port)
{
    // The port comes from the message being answered; a reply to this instance's own port would
    // only come back here.
    if (port <= 0 || port == ownPort)
        return;

    sendReply (port, std::make_unique<juce::XmlElement> ("PONG"));
}

void SyncManager::sendSyncSuccess (int port)
{
    if (port <= 0 || port == ownPort)
        return;

    sendReply (port, std::make_unique<juce::XmlElement> ("SYNCSUCCESS"));
}

void SyncManager::sendReply (int port, std::unique_ptr<juce::XmlElement> message)
{
    // Built before the job is queued, because createMessageText reads ownPort and the token from
    // the manager, which the job must not touch.
    auto frame = SyncFrame::encode (createMessageText (std::move (message), port));

    // A reply goes only to a port that an instance has announced, so a message cannot make this
    // instance connect to anything else on the machine.
    sender->addJob (
        [life = lifetime, frame = std::move (frame), port, dir = folder, attemptsCap = maxConnectAttempts]
        {
            if (life->stopping)
                return;

            // Listed anew inside the job, so that the check is made just before sending and the
            // calling thread does not read files.
            const auto entries = SyncPortFiles::list (dir);
            const auto announced =
                std::any_of (entries.begin(), entries.end(), [port] (const auto& e) { return e.port == port; });

            if (! announced)
            {
                juce::Logger::writeToLog ("[WARN]SyncManager:: no reply to port " + juce::String (port) +
                                          ", which no port file names");
                return;
            }

            // The outcome is dropped: a reply that fails leaves the port file in place, unlike a
            // failure in deliverToTargets.
            int attempts = 0;
            deliver (port, frame, attemptsCap, attempts);
        });
}

void SyncManager::onSyncSuccess (int port)
{
    // Only ports pinged by the latest refresh have an entry, and only the first confirmation
    // counts. A repeated or unasked SYNCSUCCESS brings no second notice until refreshInstances
    // sets the entry back to false.
    const auto entry = synced.find (port);

    if (entry == synced.end() || entry->second)
        return;

    host.addNotification ("Instance : " + juce::String (port) + " Synced.");
    entry->second = true;
    sendChangeMessage();
}

//==============================================================================
void SyncManager::receiveFrame (const juce::MemoryBlock& body)
{
    juce::String error;
    // A shared pointer, because the callback below is stored in a std::function, which must be
    // copyable.
    std::shared_ptr<SyncMessage> message = SyncMessage::parse (body, token, error);

    if (message == nullptr)
    {
        ++refusedMessages;
        juce::Logger::writeToLog ("[WARN]SyncManager:: refused a message: " + error);
        return;
    }

    // Counted before it is compared, so that two frames arriving together cannot both take the
    // last place. With 16 waiting, the next one raises the count to 17, is dropped and takes its
    // own step back.
    if (++lifetime->pendingMessages > Lifetime::maxPendingMessages)
    {
        --lifetime->pendingMessages;
        ++refusedMessages;
        juce::Logger::writeToLog ("[WARN]SyncManager:: too many messages waiting, one dropped");
        return;
    }

    juce::MessageManager::callAsync (
        [life = lifetime, message]
        {
            // Given back before alive is tested, so that an accepted message frees its place even
            // after shutdown.
            --life->pendingMessages;

            if (life->alive)
                life->manager.handleMessage (*message);
        });
}

void SyncManager::handleMessage (const SyncMessage& message)
{
    switch (message.kind)
    {
        case SyncMessage::Kind::ping:
            sendPong (message.from);
            break;

        case SyncMessage::Kind::pong:
            // The erase succeeds once for each port pinged in the open window, so a PONG that is
            // repeated, late or unasked changes nothing.
            if (pingedThisWindow.erase (message.from) > 0)
                if (auto entry = answered.find (message.from); entry != answered.end() && ! entry->second)
                    entry->second = true;
            break;

        case SyncMessage::Kind::sync:
        {
            const auto result =
                SyncStateApplier::apply (*message.document, host.getState(), host.getProgressionModel());

            if (result.refused > 0)
                juce::Logger::writeToLog ("[WARN]SyncManager:: a sync had " + juce::String (result.refused) +
                                          " values that were not taken");

            // Comes after apply, so the page opens on the state that was just taken over.
            if (result.scalesPageOpened)
                host.openScalesTab();

            // Sent even when some values were refused, so a confirmation means that the sync was
            // handled, not that each value was taken.
            sendSyncSuccess (message.from);
            break;
        }

        case SyncMessage::Kind::syncSuccess:
            onSyncSuccess (message.from);
            break;
    }
}

//==============================================================================
bool SyncManager::haveAllInstancesSynced() const
{
    // Compares two counts, not the ports themselves. Before the answer window ends answeredCount
    // is 0, so with no confirmations this is true, as it is when nobody answered.
    const auto confirmed = std::count_if (synced.begin(), synced.end(), [] (const auto& e) { return e.second; });
    return (int) confirmed == answeredCount;
}

std::vector<int> SyncManager::getUnsyncedPorts() const
{
    std::vector<int> ports;

    // The map holds the pinged ports, less those that could not be reached, so an instance that
    // took the PING but sent no PONG is listed too.
    for (const auto& [port, isSynced] : synced)
        if (! isSynced)
            ports.push_back (port);

    return ports;
}

int SyncManager::getNumServedConnections() const noexcept
{
    // There is no server before startServer has succeeded, nor after shutdown.
    return server != nullptr ? server->getNumActiveConnections() : 0;
}

std::vector<SyncPortFiles::Entry> SyncManager::getPortFiles() const
{
    return SyncPortFiles::list (folder);
}

juce::File SyncManager::makeNewPortFile() const
{
    return SyncPortFiles::makeNewPortFile (folder);
}

bool SyncManager::deletePortFile (const juce::File& file)
{
    return SyncPortFiles::remove (file);
}

} // namespace harvex
