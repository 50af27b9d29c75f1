#include "SyncTestSupport.h"

#include "sync/SyncManager.h"

#include <atomic>
#include <thread>

using harvex::HarvexManager;
using namespace harvex::test;

// Peers keep sending while the receiving instance goes: what arrives during teardown is dropped,
// and every connection's thread has ended before the hub's state is destroyed.
TEST (TsanSyncTest, MessagesArrivingDuringTeardownAreDropped)
{
    TemporaryHome home;
    InstalledSound sound;
    HarvexManager sender (nullptr);
    auto receiver = std::make_unique<HarvexManager> (nullptr);
    const auto port = receiver->getSyncManager().getOwnPort();
    const auto token = readSecret();
    std::atomic<bool> done{false};
    std::atomic<int> sent{0};

    std::vector<std::thread> peers;
    for (int t = 0; t < 3; ++t)
        peers.emplace_back (
            [&, t]
            {
                for (int i = 0; ! done; ++i)
                {
                    const auto text = messageText ("SYNC", -1, token,
                                                   "<ARTICULATION><TriggerState outputMIDIChannel=\"" +
                                                       juce::String ((i + t) % 16 + 1) + "\"/></ARTICULATION>");
                    if (sendText (port, text))
                        ++sent;
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
                }
            });

    // The message thread applies syncs and sends its own while the peers write.
    for (int i = 0; i < 20; ++i)
    {
        sender.getState().arpState.arpOctaveRange = i % 4 + 1;
        sender.getSyncManager().sendSync ({false, false, true, false});
        pumpFor (10);
    }

    receiver.reset();
    pumpFor (100); // anything posted before the teardown is delivered to nobody
    done = true;
    for (auto& peer : peers)
        peer.join();

    EXPECT_GT (sent.load(), 0);
    EXPECT_TRUE (harvex::SyncPortFiles::list (harvex::SyncPortFiles::getFolder()).size() == 1u);
}
