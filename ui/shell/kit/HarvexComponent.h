#pragma once

#include "core/state/HarvexState.h"
#include "core/state/SubscriptionHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace harvex
{

class HarvexManager;

/**
    A view that is told, synchronously, whenever one of the (child tree type, property) pairs it
    names changes in the instance's state. It joins the state's registry once per pair at the end
    of its constructor (a pair named twice is told twice) and leaves it for every pair at the start
    of its destructor. A notification must not build or destroy a component that joins the very
    list being dispatched; such work is deferred.
*/
class HarvexComponent : public juce::Component, public HarvexState::PropertyListener
{
public:
    using Subscription = std::pair<juce::Identifier, juce::Identifier>;

    explicit HarvexComponent (HarvexManager* manager);
    HarvexComponent (HarvexManager* manager, std::vector<Subscription> subscriptions);

    /** A placeholder for views that draw nothing of their own yet. */
    void paint (juce::Graphics&) override;
    void resized() override {}

    const std::vector<Subscription>& getSubscriptions() const noexcept { return subscriptions; }

protected:
    HarvexManager* manager;

private:
    HarvexState* joinedState() const;

    std::vector<Subscription> subscriptions;
    std::vector<SubscriptionHandle> joined;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarvexComponent)
};

} // namespace harvex
