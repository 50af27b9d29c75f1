/*
 * Joins a view to the manager's state once per listed pair and keeps the handles it gets back;
 * without a manager nothing is joined.
 */
#include "ui/shell/kit/HarvexComponent.h"

#include "core/HarvexManager.h"

namespace harvex
{

HarvexComponent::HarvexComponent (HarvexManager* m)
    : manager (m)
{
}

HarvexComponent::HarvexComponent (HarvexManager* m, std::vector<Subscription> list)
    : manager (m)
    , subscriptions (std::move (list))
{
    // The loop has to read the member, because list was already moved from above.
    if (auto* state = joinedState())
        for (const auto& [treeType, property] : subscriptions)
            joined.push_back (state->subscribe (this, treeType, property));
}

HarvexState* HarvexComponent::joinedState() const
{
    return manager != nullptr ? &manager->getState() : nullptr;
}

void HarvexComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::white);
    g.drawText ("Harvex Component", getLocalBounds(), juce::Justification::centred, true);
}

} // namespace harvex
