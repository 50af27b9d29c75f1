#include "settings-app/HarvexSettingsApplication.h"

HarvexSettingsApplication::MainWindow::MainWindow (const juce::String& title)
    : juce::DocumentWindow (
          title, juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
          juce::DocumentWindow::allButtons)
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel.get());

    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* c = juce::Desktop::getInstance().getComponent (i))
            c->sendLookAndFeelChange();

    setUsingNativeTitleBar (true);
    setContentOwned (new App (manager), true);
    setResizable (false, false);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

HarvexSettingsApplication::MainWindow::~MainWindow()
{
    // The rows leave the manager's listener lists before it goes.
    clearContentComponent();

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void HarvexSettingsApplication::MainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}
