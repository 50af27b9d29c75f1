/*
 * Plays queued groups of component animations on one animator. addGroup starts the queue when it
 * is idle, runNextGroup launches the front group, and the animator's change message leads to
 * changeListenerCallback, which finishes that group and starts the next. The front group stays
 * queued while it plays, because its steps are read again at the end. Components are held as plain
 * pointers and must live until their group is done.
 */
#include "ui/builder/AnimationSequencer.h"

namespace harvex
{

AnimationSequencer::AnimationSequencer()
{
    animatorWatch = subscribe (animator, this);
}

AnimationSequencer::~AnimationSequencer()
{
    // With false the components stay where the animation had brought them instead of jumping to
    // their final places.
    animator.cancelAllAnimations (false);
}

void AnimationSequencer::addGroup (std::vector<AnimationStep> group)
{
    queue.push_back (std::move (group));

    if (! running)
        runNextGroup();
}

void AnimationSequencer::runNextGroup()
{
    if (queue.empty())
    {
        running = false;
        return;
    }

    running = true;
    groupStartMs = juce::Time::getMillisecondCounter();
    longestMs = 0;

    for (const auto& step : queue.front())
    {
        if (step.component == nullptr)
            continue;

        switch (step.kind)
        {
            case AnimationStep::Kind::fadeIn:
                animator.fadeIn (step.component, step.durationMs);
                break;
            case AnimationStep::Kind::fadeOut:
                // The fade is shown by a proxy, a snapshot taken in this call, so it must start
                // before the real component is hidden below.
                if (step.component->isShowing() && step.durationMs > 0)
                    animator.animateComponent (step.component, step.component->getBounds(), 0.0f, step.durationMs, true,
                                               1.0, 1.0);
                step.component->setVisible (false);
                break;
            case AnimationStep::Kind::animate:
                animator.animateComponent (step.component, step.targetBounds, step.targetAlpha, step.durationMs,
                                           step.useProxyComponent, step.startSpeed, step.endSpeed);
                break;
        }

        longestMs = juce::jmax (longestMs, step.durationMs);
    }

    // A group that started nothing is done at once.
    if (! animator.isAnimating())
        changeListenerCallback (&animator);
}

void AnimationSequencer::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The animator also reports while other components are still moving; those messages are
    // ignored until the last one stops.
    if (animator.isAnimating() || queue.empty())
        return;

    for (const auto& step : queue.front())
        if (step.kind == AnimationStep::Kind::fadeOut && step.removeWhenFaded && step.component != nullptr)
            if (auto* parent = step.component->getParentComponent())
                parent->removeChildComponent (step.component);

    // The finished group must go first, or runNextGroup would play it again.
    queue.pop_front();
    runNextGroup();
}

} // namespace harvex
