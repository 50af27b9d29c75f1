#pragma once

#include "settings-app/SettingsPane.h"

/** The defaults of chord playback and MIDI output. */
class PlaybackSettingsPane : public SettingsPane
{
public:
    explicit PlaybackSettingsPane (ManagerImpl& manager);
};
