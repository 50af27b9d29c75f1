#pragma once

#include "settings-app/SettingsManager.h"

/** The program's settings hub as the views see it. */
class Manager : public SettingsManager
{
public:
    using SettingsManager::SettingsManager;
};
