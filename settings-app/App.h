#pragma once

#include "settings-app/HarvexNotInstalled.h"
#include "settings-app/HelpPane.h"
#include "settings-app/LogoButton.h"
#include "settings-app/PlaybackSettingsPane.h"
#include "settings-app/PreferencesPane.h"
#include "settings-app/SettingsFileNotice.h"
#include "settings-app/StateManager.h"

/** The main window's content: the logo, three tabs over their panes, and the not-installed banner. */
class App : public juce::Component, public StateManager::ChangeListener
{
public:
    explicit App (ManagerImpl& manager);
    ~App() override;

    /** The installed user guide stands for the installed plug-ins; the banner shows while it is missing. */
    void checkInstalled();

    /** Shows what went wrong with the settings file, unless the user put that news away. */
    void updateNotice();
    void updateTabs();
    void selectTab (int index);

    void stateChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    bool isInstalled() const noexcept { return installed; }
    int getSelectedTab() const noexcept { return selectedTab; }

    //==============================================================================
    TextButton preferencesTab, playbackTab, helpTab;
    PreferencesPane preferencesPane;
    PlaybackSettingsPane playbackPane;
    HelpPane helpPane;
    LogoButton logo;
    HarvexNotInstalled banner;
    SettingsFileNotice notice;

private:
    std::array<TextButton*, 3> tabs() { return {&preferencesTab, &playbackTab, &helpTab}; }
    std::array<juce::Component*, 3> panes() { return {&preferencesPane, &playbackPane, &helpPane}; }

    ManagerImpl& manager;
    int selectedTab = 0;
    bool installed = false;
    juce::String dismissedNotice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (App)
};
