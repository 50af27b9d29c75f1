#include "core/state/HarvexState.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace
{
struct Listener : harvex::HarvexState::PropertyListener, harvex::HarvexState::StateListener
{
    void propertyChanged (const juce::Identifier&) override { ++calls; }
    void stateChanged (const juce::Identifier&, const juce::Identifier&) override { ++calls; }
    int calls = 0;
};
} // namespace

// One changed write of an int property that ten subscribers follow: four property listeners,
// three callbacks and three state listeners of its tree.
static void BM_PropertyWriteTenSubscribers (benchmark::State& state)
{
    harvex::HarvexState harvexState;
    auto& value = harvexState.triggerState.mappedOctave;
    Listener listeners[7];
    int callbackCalls = 0;
    std::vector<juce::Uuid> handles;

    for (int i = 0; i < 4; ++i)
        harvexState.addPropertyListener (&listeners[i], value);
    for (int i = 0; i < 3; ++i)
        handles.push_back (harvexState.addPropertyCallback (value, [&] { ++callbackCalls; }));
    for (int i = 4; i < 7; ++i)
        harvexState.addStateListener (&listeners[i], harvexState.triggerState);

    int next = 0;
    size_t allocations = 0;
    for (auto _ : state)
    {
        harvex::test::ScopedAllocationCounter counter;
        value = (next++ & 1) ? 3 : 4;
        allocations += counter.getCount();
    }

    state.counters["allocations"] = (double) allocations;
    state.counters["callbacks"] = benchmark::Counter ((double) callbackCalls, benchmark::Counter::kAvgIterations);

    for (auto& h : handles)
        harvexState.removePropertyCallback (value, h);
    for (int i = 0; i < 4; ++i)
        harvexState.removePropertyListener (&listeners[i], value);
    for (int i = 4; i < 7; ++i)
        harvexState.removeStateListener (&listeners[i], harvexState.triggerState);
}
BENCHMARK (BM_PropertyWriteTenSubscribers);

// The same write with nobody subscribed: three lookups that find nothing.
static void BM_PropertyWriteNoSubscriber (benchmark::State& state)
{
    harvex::HarvexState harvexState;
    auto& value = harvexState.triggerState.mappedOctave;
    int next = 0;
    for (auto _ : state)
        value = (next++ & 1) ? 3 : 4;
}
BENCHMARK (BM_PropertyWriteNoSubscriber);

// An assignment of the value already held: skipped before the tree is touched.
static void BM_PropertyWriteUnchanged (benchmark::State& state)
{
    harvex::HarvexState harvexState;
    auto& value = harvexState.triggerState.mappedOctave;
    value = 4;
    for (auto _ : state)
        value = 4;
}
BENCHMARK (BM_PropertyWriteUnchanged);
