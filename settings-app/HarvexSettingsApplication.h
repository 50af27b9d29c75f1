#pragma once

#include "settings-app/App.h"
#include "settings-app/ManagerImpl.h"

/** The settings program: one window over the global settings file. */
class HarvexSettingsApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "HarvexSettings"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override { mainWindow = std::make_unique<MainWindow> (getApplicationName()); }
    void shutdown() override { mainWindow.reset(); }
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }

    //==============================================================================
    class MainWindow : public juce::DocumentWindow
    {
    public:
        explicit MainWindow (const juce::String& title);
        ~MainWindow() override;

        void closeButtonPressed() override;
        void moved() override;
        void resized() override;
        void paintOverChildren (juce::Graphics&) override;

        App& getApp() { return *static_cast<App*> (getContentComponent()); }
        ManagerImpl& getManager() { return manager; }

    private:
        juce::SharedResourcePointer<HarvexCoreLookAndFeel> lookAndFeel;
        ManagerImpl manager;
        bool paintedOnce = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

    MainWindow* getMainWindow() { return mainWindow.get(); }

private:
    std::unique_ptr<MainWindow> mainWindow;
};
