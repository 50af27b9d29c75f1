#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace harvex
{

/**
    The dialog that picks a state file. The hub owns one per direction and launches it
    asynchronously; the completion gets the chosen file, or File() when the user cancelled. Tests
    hand the hub a chooser that answers without a dialog.
*/
class IStateFileChooser
{
public:
    virtual ~IStateFileChooser() = default;

    using Completion = std::function<void (const juce::File& chosen)>;

    /** Save mode, warning before an existing file is overwritten. */
    virtual void launchSave (const juce::String& title, const juce::File& proposed, const juce::String& pattern,
                             Completion completion) = 0;

    virtual void launchOpen (const juce::String& title, const juce::File& startFolder, const juce::String& pattern,
                             Completion completion) = 0;
};

} // namespace harvex
