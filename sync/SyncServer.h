#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace harvex
{

/**
    The instance's loopback server. Its thread accepts peers on 127.0.0.1; each accepted peer gets
    a thread of its own that reads one frame (SyncFrame), hands the body to the handler on that
    thread, closes the socket and ends. At most maxConnections are served at once; a peer beyond
    that is closed at once. stop() closes the listener and joins every connection's thread, so
    no connection outlives the server.
*/
class SyncServer : private juce::Thread
{
public:
    static constexpr int maxConnections = 8;
    static constexpr int readTimeoutMs = 1000;

    /** Called on a connection's thread with the body of its one frame. */
    using Handler = std::function<void (const juce::MemoryBlock&)>;

    explicit SyncServer (Handler handler);
    ~SyncServer() override;

    //==============================================================================
    /** Listens on 127.0.0.1 at a port the system picks; false when that failed. */
    bool start();

    /** Closes the listener and joins every thread. */
    void stop();

    /** The bound port; -1 while not listening. */
    int getPort() const noexcept { return port.load(); }

    /** Connections being served now (for tests). */
    int getNumActiveConnections() const noexcept { return activeConnections.load(); }

private:
    class Connection;

    void run() override;
    void reapFinishedConnections();

    Handler handler;
    juce::StreamingSocket listener;
    std::atomic<int> port{-1};
    std::atomic<int> activeConnections{0};
    // Touched by the accept thread only, and by stop() once that thread has ended.
    std::vector<std::unique_ptr<Connection>> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SyncServer)
};

} // namespace harvex
