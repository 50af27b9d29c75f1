/*
 * Compares, swaps and copies an immutable shared string, starting out with the same text that
 * clearing restores.
 */
#include "detection/FlaggedText.h"

#include "core/state/SharedTexts.h"

namespace harvex
{

FlaggedText::FlaggedText()
    : text (std::make_shared<const juce::String> (texts::labelNothing()))
{
}

void FlaggedText::setText (const juce::String& newText)
{
    if (*std::atomic_load (&text) == newText)
        return;

    std::atomic_exchange (&text, std::make_shared<const juce::String> (newText));
    // Raised only after the exchange, so a view that takes the flag and then reads finds this text
    // or a newer one.
    changed = true;
}

void FlaggedText::clearText()
{
    setText (texts::labelNothing());
}

juce::String FlaggedText::getText() const
{
    return *std::atomic_load (&text);
}

} // namespace harvex
