#include "settings-app/HarvexSettingsApplication.h"

#include "settings-app/X11Window.h"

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
    // Some window managers resize a window that only says it is not resizable.
    setResizeLimits (getWidth(), getHeight(), getWidth(), getHeight());
    centreWithSize (getWidth(), getHeight());
    setVisible (true);

    if (auto* peer = getPeer())
        x11::setFixedSizeHints (*peer);
}

void HarvexSettingsApplication::MainWindow::moved()
{
    juce::DocumentWindow::moved();

    if (auto* peer = getPeer())
        x11::setFixedSizeHints (*peer);
}

void HarvexSettingsApplication::MainWindow::paintOverChildren (juce::Graphics& g)
{
    juce::DocumentWindow::paintOverChildren (g);

    // Before its first paint JUCE sets the window's bounds once more, behind our back.
    if (! paintedOnce)
    {
        paintedOnce = true;

        if (auto* peer = getPeer())
            x11::setFixedSizeHints (*peer);
    }
}

void HarvexSettingsApplication::MainWindow::resized()
{
    juce::DocumentWindow::resized();

    if (auto* peer = getPeer())
        x11::setFixedSizeHints (*peer);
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
