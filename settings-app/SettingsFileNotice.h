#pragma once

#include "core/settings/SettingsManager.h"
#include "settings-app/TextButton.h"

#include <functional>

/** What the user is told of the settings file's state; empty while all is well. */
juce::String describeFileStatus (const harvex_settings_data::SettingsManager::FileStatus& status);

/** The strip across the top of the window that tells of a settings file that could not be read
    or written, with a button that puts it away until the next news. */
class SettingsFileNotice : public juce::Component
{
public:
    explicit SettingsFileNotice (ManagerImpl& manager);

    void setMessage (const juce::String& text);
    const juce::String& getMessage() const noexcept { return message; }

    /** The area the message is drawn in, on up to two lines. */
    juce::Rectangle<int> getMessageArea() const;

    void resized() override;
    void paint (juce::Graphics&) override;

    std::function<void()> onDismiss;
    TextButton dismissButton;

private:
    ManagerImpl& manager;
    juce::String message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFileNotice)
};
