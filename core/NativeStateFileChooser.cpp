/*
 * Shows the system's file dialog for saving or opening a state file. Both modes differ only in
 * their flags and meet in launch, which returns at once and reports the choice through the
 * completion.
 */
#include "core/NativeStateFileChooser.h"

namespace harvex
{

void NativeStateFileChooser::launchSave (const juce::String& title, const juce::File& proposed,
                                         const juce::String& pattern, Completion completion)
{
    launch (title, proposed, pattern,
            juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                juce::FileBrowserComponent::warnAboutOverwriting,
            std::move (completion));
}

void NativeStateFileChooser::launchOpen (const juce::String& title, const juce::File& startFolder,
                                         const juce::String& pattern, Completion completion)
{
    launch (title, startFolder, pattern,
            juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, std::move (completion));
}

void NativeStateFileChooser::launch (const juce::String& title, const juce::File& initial, const juce::String& pattern,
                                     int flags, Completion completion)
{
    // Held in a member because the dialog is still open when this method returns; a local chooser
    // would be destroyed with it.
    chooser = std::make_unique<juce::FileChooser> (title, initial, pattern, true);
    // After a cancel getResult gives an empty File, which the completion has to expect.
    chooser->launchAsync (flags, [completion = std::move (completion)] (const juce::FileChooser& fc)
                          { completion (fc.getResult()); });
}

} // namespace harvex
