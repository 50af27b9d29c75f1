/*
 * Checks a mailbox that hands the newest posted value to a callback, either when deliverPending is
 * called or from the message loop. Values posted between two deliveries are merged into the last
 * one, and a null post is delivered as a null pointer. The threaded test posts from a second
 * thread while this one runs the loop, and the last test counts allocations in post.
 */
#include "core/state/LatestValueMailbox.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>

using harvex::LatestValueMailbox;

TEST (LatestValueMailbox, DeliversOnlyTheLatestValueAndAnEmptyPost)
{
    std::vector<std::vector<int>> delivered;
    int emptyDeliveries = 0;
    LatestValueMailbox<std::vector<int>> mailbox (
        [&] (const std::vector<int>* v)
        {
            if (v != nullptr)
                delivered.push_back (*v);
            else
                ++emptyDeliveries;
        });

    EXPECT_FALSE (mailbox.deliverPending());

    const std::vector<int> a{1, 2}, b{3};
    mailbox.post (&a);
    // Replaces a before it was delivered, so the callback sees b alone.
    mailbox.post (&b);
    EXPECT_TRUE (mailbox.deliverPending());
    EXPECT_FALSE (mailbox.deliverPending());
    EXPECT_EQ (delivered, (std::vector<std::vector<int>>{b}));

    // Null is a post in its own right: it makes a delivery pending, just as a value does.
    mailbox.post (nullptr);
    EXPECT_TRUE (mailbox.deliverPending());
    EXPECT_EQ (emptyDeliveries, 1);
}

TEST (LatestValueMailbox, TheMessageLoopDeliversWhatTheAudioThreadPosted)
{
    std::vector<int> last;
    int deliveries = 0;
    LatestValueMailbox<std::vector<int>> mailbox (
        [&] (const std::vector<int>* v)
        {
            EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
            ++deliveries;
            last = *v;
            // Every value was posted whole: its elements all carry the same generation.
            for (auto x : *v)
                EXPECT_EQ (x, v->front());
        });

    constexpr int numPosts = 20000;
    std::thread producer (
        [&]
        {
            std::vector<int> value (64);
            for (int i = 1; i <= numPosts; ++i)
            {
                std::fill (value.begin(), value.end(), i);
                mailbox.post (&value);
            }
        });

    // Delivery needs this thread to dispatch messages, so the loop runs in short slices until the
    // final generation arrives. It ends only if the last post is never lost.
    while (last.empty() || last.front() != numPosts)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    producer.join();

    EXPECT_GE (deliveries, 1);
    // Posts may merge but never multiply: one delivery at least, one for each post at most.
    EXPECT_LE (deliveries, numPosts);
}

TEST (LatestValueMailbox, PostingAValueOfAKnownSizeAllocatesNothing)
{
    LatestValueMailbox<std::vector<int>> mailbox ([] (const std::vector<int>*) {});
    const std::vector<int> value (32, 7);
    for (int i = 0; i < 6; ++i) // every slot grows once
    {
        mailbox.post (&value);
        mailbox.deliverPending();
    }

    harvex::test::ScopedAllocationCounter counter;
    for (int i = 0; i < 100; ++i)
        mailbox.post (&value);
    // The count is read before deliverPending, so it covers the posts alone.
    EXPECT_EQ (counter.getCount(), 0u);
    mailbox.deliverPending();
}
