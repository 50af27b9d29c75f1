#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace harvex
{

/**
    A status text that a view polls. Writers on any thread replace the whole text by one atomic
    exchange of a shared pointer, so a reader always holds a complete text of its own and no text
    is freed under it; the changed flag tells the view to repaint.
*/
class FlaggedText
{
public:
    FlaggedText();

    /** Replaces the text and raises the changed flag; an equal text changes nothing. */
    void setText (const juce::String& newText);

    /** setText ("-"). */
    void clearText();

    juce::String getText() const;

    bool isChanged() const noexcept { return changed.load(); }

    /** The view's poll: whether the text changed since the last call. */
    bool takeChanged() noexcept { return changed.exchange (false); }

private:
    std::shared_ptr<const juce::String> text;
    std::atomic<bool> changed{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlaggedText)
};

} // namespace harvex
