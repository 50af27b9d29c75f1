#pragma once

#include "core/state/SubscriptionHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

/** A component's own listener (juce::Button, juce::Slider, juce::ComboBox, juce::TextEditor): the
    handle watches the component, so one that is deleted first is simply not called. */
template <typename Source, typename Listener,
          typename = decltype (std::declval<Source&>().addListener (std::declval<Listener*>())),
          std::enable_if_t<std::is_base_of_v<juce::Component, Source>, int> = 0>
[[nodiscard]] SubscriptionHandle subscribe (Source& source, Listener* listener)
{
    source.addListener (listener);
    return SubscriptionHandle (
        [safe = juce::Component::SafePointer<Source> (&source), listener]
        {
            if (auto* s = safe.getComponent())
                s->removeListener (listener);
        });
}

/** Mouse events of another component, as juce::Component::addMouseListener gives them. */
[[nodiscard]] inline SubscriptionHandle subscribeMouse (juce::Component& source, juce::MouseListener* listener,
                                                        bool wantsEventsForAllNestedChildComponents)
{
    source.addMouseListener (listener, wantsEventsForAllNestedChildComponents);
    return SubscriptionHandle (
        [safe = juce::Component::SafePointer<juce::Component> (&source), listener]
        {
            if (auto* s = safe.getComponent())
                s->removeMouseListener (listener);
        });
}

/** Moves, resizes, visibility and deletion of another component. */
[[nodiscard]] inline SubscriptionHandle subscribeMoves (juce::Component& source, juce::ComponentListener* listener)
{
    source.addComponentListener (listener);
    return SubscriptionHandle (
        [safe = juce::Component::SafePointer<juce::Component> (&source), listener]
        {
            if (auto* s = safe.getComponent())
                s->removeComponentListener (listener);
        });
}

/** Keys pressed in another component, before its own keyPressed. */
[[nodiscard]] inline SubscriptionHandle subscribeKeys (juce::Component& source, juce::KeyListener* listener)
{
    source.addKeyListener (listener);
    return SubscriptionHandle (
        [safe = juce::Component::SafePointer<juce::Component> (&source), listener]
        {
            if (auto* s = safe.getComponent())
                s->removeKeyListener (listener);
        });
}

} // namespace harvex
