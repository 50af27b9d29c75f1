#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace juce
{
class Component;
}

namespace harvex
{

/**
    Owns one listener registration and undoes it when destroyed, reset or assigned over, so that an
    owner keeps it as a member instead of pairing a removal in its destructor. Declare it after
    whatever its callback touches: members are destroyed in reverse order, so the registration goes
    first. Move-only; a moved-from or default handle owns nothing. Message thread only.

    The lists below ignore a listener added twice, so a live handle must be reset before the same
    listener joins the same source again: assigned over, it would remove the new registration.
*/
class [[nodiscard]] SubscriptionHandle
{
public:
    SubscriptionHandle() = default;

    /** Takes the action that undoes a registration already made. */
    explicit SubscriptionHandle (std::function<void()> removeFn)
        : remove (std::move (removeFn))
    {
    }

    SubscriptionHandle (SubscriptionHandle&& other) noexcept
        : remove (std::exchange (other.remove, nullptr))
    {
    }

    SubscriptionHandle& operator= (SubscriptionHandle&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            remove = std::exchange (other.remove, nullptr);
        }

        return *this;
    }

    ~SubscriptionHandle() { reset(); }

    /** Removes the listener now; later calls do nothing. */
    void reset()
    {
        // Cleared before it runs, so a removal that reaches this handle again finds nothing to do.
        if (auto fn = std::exchange (remove, nullptr))
            fn();
    }

    bool isActive() const noexcept { return remove != nullptr; }

private:
    std::function<void()> remove;

    JUCE_DECLARE_NON_COPYABLE (SubscriptionHandle)
};

/** Any source with addListener / removeListener for this listener type (juce::Value, juce::TextEditor,
    the MIDI keyboard state). The source must outlive the handle; components have the safer form in
    ui/shell/kit/ComponentSubscriptions.h. */
template <typename Source, typename Listener,
          typename = decltype (std::declval<Source&>().addListener (std::declval<Listener*>())),
          std::enable_if_t<! std::is_base_of_v<juce::Component, Source> && ! std::is_same_v<Source, juce::ValueTree>,
                           int> = 0>
[[nodiscard]] SubscriptionHandle subscribe (Source& source, Listener* listener)
{
    source.addListener (listener);
    return SubscriptionHandle ([&source, listener] { source.removeListener (listener); });
}

/** A tree's listener, on a copy the handle holds: it hears the tree's shared data whatever becomes
    of the caller's copy (which a reassignment would move to another tree), and keeps that data
    alive, so the order of destruction is free. */
[[nodiscard]] inline SubscriptionHandle subscribe (const juce::ValueTree& tree, juce::ValueTree::Listener* listener)
{
    auto held = std::make_shared<juce::ValueTree> (tree);
    held->addListener (listener);
    return SubscriptionHandle ([held, listener] { held->removeListener (listener); });
}

/** A change listener; the broadcaster must outlive the handle. */
[[nodiscard]] inline SubscriptionHandle subscribe (juce::ChangeBroadcaster& source, juce::ChangeListener* listener)
{
    source.addChangeListener (listener);
    return SubscriptionHandle ([&source, listener] { source.removeChangeListener (listener); });
}

/** An action listener; the broadcaster must outlive the handle. */
[[nodiscard]] inline SubscriptionHandle subscribe (juce::ActionBroadcaster& source, juce::ActionListener* listener)
{
    source.addActionListener (listener);
    return SubscriptionHandle ([&source, listener] { source.removeActionListener (listener); });
}

} // namespace harvex
