#include "settings-app/HarvexSettingsApplication.h"
#include "settings-app/X11Window.h"

JUCE_CREATE_APPLICATION_DEFINE (HarvexSettingsApplication)

// START_JUCE_APPLICATION's entry, with the window-manager atoms made before JUCE looks them up.
extern "C" int main (int argc, char* argv[])
{
    x11::internWindowManagerAtoms();
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
