#include "settings-app/HarvexSettingsApplication.h"

START_JUCE_APPLICATION (HarvexSettingsApplication)
