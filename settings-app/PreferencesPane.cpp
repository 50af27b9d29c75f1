#include "settings-app/PreferencesPane.h"

#include "settings-app/ComboBoxFontLabel.h"
#include "settings-app/ComboBoxFontSizeLabel.h"
#include "settings-app/ManagerImpl.h"
#include "settings-app/SettingComboBoxSimpleAdapter.h"
#include "settings-app/SettingComboBoxSimpleCustomLabelAdapter.h"

PreferencesPane::PreferencesPane (ManagerImpl& m)
    : SettingsPane (m)
{
    auto& schema = manager.getSchema();
    auto simple = [] (harvex_settings_data::ISettingComboBoxData& data)
    { return std::make_unique<SettingComboBoxSimpleAdapter> (data); };

    addComboRow (simple (schema.tooltipsOnMouseHover));
    addComboRow (simple (schema.theme));
    addComboRow (simple (schema.chordItems));
    addComboRow (
        std::make_unique<SettingComboBoxSimpleCustomLabelAdapter<juce::String, ComboBoxFontLabel>> (schema.font));
    addComboRow (
        std::make_unique<SettingComboBoxSimpleCustomLabelAdapter<float, ComboBoxFontSizeLabel>> (schema.fontSize));
    addComboRow (simple (schema.viewSize));
    addComboRow (simple (schema.blinkEffect));
    addComboRow (simple (schema.showGuideOnStartup));
    addComboRow (simple (schema.renderWithOpenGL));
    addLocationRow (schema.chordsetsLocation);
    addLocationRow (schema.soundsLocation);
}
