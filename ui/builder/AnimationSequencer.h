#pragma once

#include "core/state/SubscriptionHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <vector>

namespace harvex
{

/** One change of one component in a group of the sequencer. */
struct AnimationStep
{
    enum class Kind
    {
        fadeIn,
        fadeOut,
        animate
    };

    Kind kind = Kind::animate;
    juce::Component* component = nullptr;
    int durationMs = 0;
    juce::Rectangle<int> targetBounds;
    float targetAlpha = 1.0f;
    bool useProxyComponent = false;
    double startSpeed = 0.0, endSpeed = 0.0;
    bool removeWhenFaded = false;
};

/**
    Runs groups of animation steps one after another: every step of a group starts at once, and
    the next group starts when the animator has finished them all. The builder's own slides do not
    go through it. Message thread only.
*/
class AnimationSequencer : public juce::ChangeListener
{
public:
    AnimationSequencer();
    ~AnimationSequencer() override;

    /** Queues a group; it starts at once when nothing runs. */
    void addGroup (std::vector<AnimationStep> group);
    void runNextGroup();

    int getNumQueuedGroups() const noexcept { return (int) queue.size(); }
    int getLongestDurationMs() const noexcept { return longestMs; }
    juce::ComponentAnimator& getAnimator() noexcept { return animator; }

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    juce::ComponentAnimator animator;
    std::deque<std::vector<AnimationStep>> queue;
    juce::uint32 groupStartMs = 0;
    int longestMs = 0;
    bool running = false;
    SubscriptionHandle animatorWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimationSequencer)
};

} // namespace harvex
