#pragma once

#include "ui/shell/kit/Blinkable.h"
#include "ui/shell/kit/HarvexButton.h"

namespace harvex
{

class HarvexManager;

/** The colours and glyph of the play button in one transport state. */
struct PlayButtonLook
{
    juce::String glyph;
    juce::Colour text, over, toggled;
};

/** The play button's look for DAW sync on or off and the progression's or the host's transport. */
PlayButtonLook getPlayButtonLook (const juce::Component& button, bool dawSync, bool progressionPlaying,
                                  bool hostPlaying);
juce::String getPlayButtonTooltip (bool dawSync, bool hostPlaying, bool enginePlaying);

/**
    Plays or stops the progression; a right click switches playback to the host's transport (DAW
    sync), and while that is on the button pulses and a left click does nothing.
*/
class ProgressionPlayButton : public HarvexButton, public Blinkable
{
public:
    ProgressionPlayButton (juce::String styleKey, HarvexManager* manager);
    ~ProgressionPlayButton() override;

    /** Look, tooltip and blinking from the transport; the owners call it on the playback
        engine's "PlaybackStarted", "PlaybackStopped", "DawStateChanged" and "InternalPlaybackChanged". */
    void refresh();
    void updateLook();
    void updateTooltip();

    void mouseDown (const juce::MouseEvent&) override;
    void blinkLevelChanged() override;

private:
    // The level the glyph shows; below zero when the look was just set afresh.
    float shownBlinkLevel = -1.0f;
};

/** Switches the progression's loop flag, which the audio thread reads. */
class ProgressionLoopButton : public HarvexButton
{
public:
    ProgressionLoopButton (juce::String styleKey, HarvexManager* manager);

    void updateTooltip();
    using juce::Button::clicked;
    void clicked() override;

private:
    HarvexManager* manager;
};

class ProgressionUndoButton : public HarvexButton
{
public:
    ProgressionUndoButton();
};

class ProgressionRedoButton : public HarvexButton
{
public:
    ProgressionRedoButton();
};

/** "SAVE", "STOP" or "CLEAR": the owner sets the text as a MIDI capture goes on. */
class ProgressionSaveButton : public HarvexButton
{
public:
    ProgressionSaveButton();
};

/** The plain text buttons of the chord-set naming popup. */
class ProgressionNamePopupButton : public HarvexButton
{
public:
    explicit ProgressionNamePopupButton (HarvexManager* manager);

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    [[maybe_unused]] HarvexManager* manager;
};

} // namespace harvex
