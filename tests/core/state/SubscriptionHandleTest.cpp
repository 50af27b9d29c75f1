/*
 * Checks that a subscription handle owns one registration and takes it back exactly once,
 * whichever way the handle ends. The counters below record how often a source called them; the
 * tests register them through subscribe or onChange, trigger a change while the handle lives and
 * another after it has gone, and expect only the first to be counted. Other cases turn the
 * lifetimes round and let the source go before its handle.
 */
#include "core/state/SubscriptionHandle.h"
#include "core/state/HarvexState.h"

#include <gtest/gtest.h>

#include <memory>

namespace harvex
{
namespace
{
    struct TreeCounter : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++count; }
        int count = 0;
    };

    struct ValueCounter : juce::Value::Listener
    {
        void valueChanged (juce::Value&) override { ++count; }
        int count = 0;
    };

    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    struct PropertyCounter : HarvexState::PropertyListener
    {
        void propertyChanged (const juce::Identifier&) override { ++count; }
        int count = 0;
    };

    const juce::Identifier prop{"p"};

    TEST (SubscriptionHandleTest, OwnsExactlyOneRemovalThroughMovesResetsAndDestruction)
    {
        int removedA = 0, removedB = 0;

        {
            // The lambda takes the place of a source's remove call, so the counter is the number
            // of removals made.
            SubscriptionHandle a ([&] { ++removedA; });
            EXPECT_TRUE (a.isActive());

            // Moving hands the registration over: the moved-from handle removes nothing.
            SubscriptionHandle moved (std::move (a));
            EXPECT_FALSE (a.isActive());
            a.reset();
            EXPECT_EQ (removedA, 0);

            // Assigning over a live handle removes its old registration at once.
            moved = SubscriptionHandle ([&] { ++removedB; });
            EXPECT_EQ (removedA, 1);
            EXPECT_EQ (removedB, 0);

            auto& self = moved;
            // Going through a reference makes this a self-move, which must neither run the removal
            // nor lose it.
            moved = std::move (self);
            EXPECT_TRUE (moved.isActive());

            moved.reset();
            moved.reset();
            EXPECT_EQ (removedB, 1);

            // Not reset by hand: the closing brace destroys it and brings removedA from 1 to 2.
            SubscriptionHandle c ([&] { ++removedA; });
        }

        EXPECT_EQ (removedA, 2);
        EXPECT_EQ (removedB, 1);
    }

    TEST (SubscriptionHandleTest, EachSourceStopsCallingOnceItsHandleGoes)
    {
        juce::ValueTree tree ("T");
        juce::Value value (juce::var (0));
        juce::ChangeBroadcaster broadcaster;
        TreeCounter treeCounter;
        ValueCounter valueCounter;
        ChangeCounter changeCounter;

        // Changes the three sources together; the tree and the broadcaster tell their listeners
        // before returning, the value does so later through the message loop.
        auto change = [&] (int n)
        {
            tree.setProperty (prop, n, nullptr);
            value = n;
            broadcaster.sendSynchronousChangeMessage();
        };

        {
            auto t = subscribe (tree, &treeCounter);
            auto v = subscribe (value, &valueCounter);
            auto c = subscribe (broadcaster, &changeCounter);
            change (1);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // Value tells asynchronously
        }

        change (2);
        // The loop runs again so that a value listener left registered would have time to be
        // called and spoil the count.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        EXPECT_EQ (treeCounter.count, 1);
        EXPECT_EQ (valueCounter.count, 1);
        EXPECT_EQ (changeCounter.count, 1);
    }

    TEST (SubscriptionHandleTest, ATreeHandleOutlivesTheLastOtherCopyOfItsTree)
    {
        TreeCounter counter;
        auto tree = std::make_unique<juce::ValueTree> ("T");
        auto handle = subscribe (*tree, &counter);
        // From here the handle alone has to keep what it needs to remove the listener; its reset
        // must not touch the destroyed tree object.
        tree.reset();
        handle.reset();
        EXPECT_FALSE (handle.isActive());
    }

    TEST (SubscriptionHandleTest, StateHandlesLeaveTheRegistriesAndOutliveTheState)
    {
        auto state = std::make_unique<HarvexState>();
        auto& colour = state->displayState.backgroundColour;
        const auto type = state->displayState.tree.getType();
        const auto id = colour.getPropertyID();
        // Counts are compared with a starting value, as the state may register listeners of its
        // own for this property.
        const auto listenersBefore = state->getNumPropertyListeners (type, id);
        const auto callbacksBefore = state->getNumPropertyCallbacks (type, id);
        PropertyCounter counter;
        int calls = 0;

        {
            auto l = state->subscribe (&counter, colour);
            auto c = state->onChange (colour, [&] { ++calls; });
            EXPECT_EQ (state->getNumPropertyListeners (type, id), listenersBefore + 1);
            EXPECT_EQ (state->getNumPropertyCallbacks (type, id), callbacksBefore + 1);
            colour = "one";
        }

        EXPECT_EQ (state->getNumPropertyListeners (type, id), listenersBefore);
        EXPECT_EQ (state->getNumPropertyCallbacks (type, id), callbacksBefore);
        colour = "two";
        EXPECT_EQ (counter.count, 1);
        EXPECT_EQ (calls, 1);

        // A callback may drop its own handle; it is not called again.
        SubscriptionHandle once;
        // The first change takes calls from 1 to 2 and drops the registration while its callback
        // is still running; the second change finds no callback.
        once = state->onChange (colour, [&] { ++calls, once.reset(); });
        colour = "three";
        colour = "four";
        EXPECT_EQ (calls, 2);

        auto outliving = state->subscribe (&counter, colour);
        auto outlivingCallback = state->onChange (colour, [&] { ++calls; });
        state.reset();
        // The state is already destroyed, so these resets must notice that and leave its
        // registries alone.
        outliving.reset();
        outlivingCallback.reset();
        EXPECT_FALSE (outliving.isActive());
    }
} // namespace
} // namespace harvex
