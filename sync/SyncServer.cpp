/*
 * Runs an accept loop on the server's own thread and a Connection thread for each accepted peer.
 * The two sides share activeConnections: the loop raises it before a connection starts, and the
 * connection lowers it as its last step. Ended connections stay in the vector until the loop's
 * next pass or stop() destroys them.
 */
#include "sync/SyncServer.h"

#include "sync/SyncFrame.h"

namespace harvex
{

class SyncServer::Connection : public juce::Thread
{
public:
    Connection (std::unique_ptr<juce::StreamingSocket> s, SyncServer& o)
        : juce::Thread ("Harvex sync connection")
        , socket (std::move (s))
        , owner (o)
    {
    }

    // Waits up to 2000 ms, twice the timeout handed to SyncFrame::read, so a thread still waiting
    // for its peer has time to give up.
    ~Connection() override { stopThread (SyncServer::readTimeoutMs * 2); }

    void run() override
    {
        juce::MemoryBlock body;
        juce::String error;

        if (SyncFrame::read (
                *socket, body, SyncServer::readTimeoutMs, [this] { return threadShouldExit(); }, error))
            owner.handler (body);
        else
            juce::Logger::writeToLog ("[WARN]SyncServer:: dropped a message: " + error);

        // The socket is closed before the count drops, so a peer no longer counted has no open
        // socket.
        socket->close();
        --owner.activeConnections;
    }

private:
    std::unique_ptr<juce::StreamingSocket> socket;
    SyncServer& owner;
};

SyncServer::SyncServer (Handler h)
    : juce::Thread ("Harvex sync server")
    , handler (std::move (h))
{
}

SyncServer::~SyncServer()
{
    stop();
}

bool SyncServer::start()
{
    stop();

    if (! listener.createListener (0, "127.0.0.1"))
        return false;

    port = listener.getBoundPort();
    startThread();
    return true;
}

void SyncServer::stop()
{
    signalThreadShouldExit();
    stopThread (2000);
    listener.close();
    port = -1;

    // All are signalled before the first join, so they wind down together instead of one after
    // another.
    for (auto& connection : connections)
        connection->signalThreadShouldExit();

    connections.clear(); // each joins its thread
}

void SyncServer::run()
{
    while (! threadShouldExit())
    {
        reapFinishedConnections();

        if (listener.waitUntilReady (true, 50) != 1 || threadShouldExit())
            continue;

        std::unique_ptr<juce::StreamingSocket> socket (listener.waitForNextConnection());

        if (socket == nullptr)
            continue;

        if (activeConnections.load() >= maxConnections)
        {
            socket->close();
            juce::Logger::writeToLog ("[WARN]SyncServer:: too many connections, one refused");
            continue;
        }

        ++activeConnections;
        connections.push_back (std::make_unique<Connection> (std::move (socket), *this));
        connections.back()->startThread();
    }
}

void SyncServer::reapFinishedConnections()
{
    // Runs on the accept thread, which also starts each connection right after adding it, so a
    // connection that has yet to start is not mistaken for an ended one.
    connections.erase (
        std::remove_if (connections.begin(), connections.end(), [] (const auto& c) { return ! c->isThreadRunning(); }),
        connections.end());
}

} // namespace harvex
