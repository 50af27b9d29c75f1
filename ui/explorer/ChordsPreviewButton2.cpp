/*
 * Shows a play or stop glyph that follows the playback engine. followPlayback() subscribes the
 * button, "PlaybackStarted" gives it the stop look, and "PlaybackStopped" restores the play look
 * and ends the subscription. It must therefore be called again for each playback the button should
 * follow.
 */
#include "ui/explorer/ChordsPreviewButton2.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

ChordsPreviewButton2::ChordsPreviewButton2 (HarvexManager& managerToUse)
    : HarvexButton ("harvex2bt2")
    , manager (managerToUse)
{
    font = getIconFontSolid (10.0f);
    setTooltip ("Play Chords");
    // Gives the new button its glyph and colours; without this call it would have no text until
    // the first message.
    setPlaying (false);
}

void ChordsPreviewButton2::followPlayback()
{
    // A second add of the same listener is no add at all, so a live handle stays as it is.
    if (! playbackWatch.isActive())
        playbackWatch = subscribe (manager.getPlaybackEngine(), this);
}

void ChordsPreviewButton2::setPlaying (bool playing)
{
    const auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto toggled = look.findColour (colourIds::buttonToggled);

    if (playing)
    {
        overrideTextColour = look.findColour (100);
        overrideOverColour = look.findColour (100).withAlpha ((juce::uint8) 0xf2);
    }
    else
    {
        overrideTextColour = juce::Colours::white.withAlpha ((juce::uint8) 0xcc);
        overrideOverColour = juce::Colours::white.withAlpha ((juce::uint8) 0xf2);
    }

    overrideToggledColour = toggled;
    showingStop = playing;
    setButtonText (juce::String::charToString (playing ? stopGlyph : playGlyph));
    repaint();
}

// Messages other than these two leave the button unchanged.
void ChordsPreviewButton2::actionListenerCallback (const juce::String& message)
{
    if (message == "PlaybackStarted")
    {
        setPlaying (true);
    }
    else if (message == "PlaybackStopped")
    {
        setPlaying (false);
        // Released so that the next followPlayback() finds no active handle and subscribes again.
        playbackWatch.reset();
    }
}

} // namespace harvex
