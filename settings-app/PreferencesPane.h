#pragma once

#include "settings-app/SettingsPane.h"

/** Look and behaviour of the plug-in's editor, and the content folders. */
class PreferencesPane : public SettingsPane
{
public:
    explicit PreferencesPane (ManagerImpl& manager);
};
