/*
 * Declares the chooser that shows the native dialog, with both public launches passing through one
 * private method that keeps the dialog in a member.
 */
#pragma once

#include "core/IStateFileChooser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace harvex
{

/** The system's own file dialog. Launching again replaces the dialog held before. */
class NativeStateFileChooser : public IStateFileChooser
{
public:
    NativeStateFileChooser() = default;

    void launchSave (const juce::String& title, const juce::File& proposed, const juce::String& pattern,
                     Completion completion) override;
    void launchOpen (const juce::String& title, const juce::File& startFolder, const juce::String& pattern,
                     Completion completion) override;

private:
    void launch (const juce::String& title, const juce::File& initial, const juce::String& pattern, int flags,
                 Completion completion);

    // Null until the first launch. It must outlive its own callback, so the owner may not destroy
    // this object from inside the completion.
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NativeStateFileChooser)
};

} // namespace harvex
