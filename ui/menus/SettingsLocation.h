#pragma once

#include "core/settings/SettingLocationData.h"
#include "ui/shell/kit/HarvexButton.h"
#include "ui/shell/kit/HarvexComponent.h"

#include <memory>

namespace harvex
{

/**
    A folder row of the settings menu: its label, the folder the global setting names in a
    read-only field, and two icon buttons that open the folder in the file browser and choose
    another. The settings menu owns the buttons' actions; the row keeps the one chooser it has
    open, so that a new choice replaces an old one and the row's end closes it.
*/
class SettingsLocation : public HarvexComponent, public juce::TooltipClient
{
public:
    SettingsLocation (HarvexManager* manager, harvex_settings_data::SettingLocationData& location);
    ~SettingsLocation() override;

    static constexpr int stripHeight = 20, buttonWidth = 20;

    /** Shows the setting's current value from the settings file. */
    void refreshPath();

    harvex_settings_data::SettingLocationData& getLocation() noexcept { return location; }
    juce::String getStoredPath();

    void paint (juce::Graphics&) override;
    void resized() override;
    void propertyChanged (const juce::Identifier&) override {}

    /** Over the field: its tip and the whole folder, which the field may show shortened. */
    juce::String getTooltip() override;

    /** The folder as the field shows it: whole, or its end after an ellipsis when it is too long. */
    static juce::String shortenPath (const juce::String& path, const juce::Font& font, float width);

    /** Holds the folder, its tip and its place; the row draws it, so a long path shows its end. */
    juce::TextEditor pathField;
    HarvexIconButton openButton;
    std::unique_ptr<juce::FileChooser> chooser;
    HarvexIconButton setButton;

private:
    harvex_settings_data::SettingLocationData& location;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsLocation)
};

} // namespace harvex
