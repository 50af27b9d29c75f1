/*
 * Maps the transport's state to the play button's look and tooltip, and turns clicks into calls on
 * the playback engine and the progression model. The play button reads the sync flag afresh from
 * the manager's state each time, so refresh() has to follow a transport change. While sync is on,
 * pulse ticks overwrite two of the colours that updateLook() sets. The loop button writes an
 * atomic flag in the model, and the remaining buttons set up or draw only their text.
 */
#include "ui/shell/kit/ProgressionButtons.h"

#include "core/HarvexManager.h"
#include "data/ExpressionLibrary.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    constexpr int toggledColourId = colourIds::buttonToggled;

    juce::String glyphOf (juce::juce_wchar codePoint)
    {
        return juce::String::charToString (codePoint);
    }

    juce::Colour alphaByte (juce::Colour c, int alpha)
    {
        return juce::Colour (palette::withAlphaByte (c.getARGB(), alpha));
    }

    // The slot index is below zero while no slot plays, so slot 0 counts as playing.
    bool progressionIsPlaying (HarvexManager& manager)
    {
        return manager.getProgressionModel().playingSlotIdx.load() >= 0;
    }
} // namespace

// Sync decides which transport counts: with it off hostPlaying is ignored, with it on
// progressionPlaying is. The results are filled in the order glyph, text, over, toggled. With sync
// on and the host stopped, for example, the button shows two glyphs side by side and an orange
// hover colour.
PlayButtonLook getPlayButtonLook (const juce::Component& button, bool dawSync, bool progressionPlaying,
                                  bool hostPlaying)
{
    const auto toggled = button.findColour (toggledColourId);
    const auto accent = button.findColour (palette::accent);
    const auto play = glyphOf (0xf04b);

    if (! dawSync)
    {
        if (progressionPlaying)
            return {glyphOf (0xf04d), accent, alphaByte (accent, 0xf2), toggled};

        return {play, juce::Colour (0xccffffff), juce::Colour (0xf2ffffff), toggled};
    }

    if (hostPlaying)
        return {play, accent, alphaByte (button.findColour (palette::green), 0xf2), toggled};

    return {play + glyphOf (0xf04c), accent, alphaByte (button.findColour (palette::orange), 0xf2), toggled};
}

juce::String getPlayButtonTooltip (bool dawSync, bool hostPlaying, bool enginePlaying)
{
    if (dawSync)
        return hostPlaying ? "Your host is playing" : "Your host is stopped";

    return enginePlaying ? "Stop progression playback" : "Play progression. Right-Click to Sync playback to DAW";
}

//==============================================================================
ProgressionPlayButton::ProgressionPlayButton (juce::String key, HarvexManager* m)
    : HarvexButton (std::move (key))
    , Blinkable (m)
{
    font = getIconFontSolid (9.0f);
    refresh();
}

ProgressionPlayButton::~ProgressionPlayButton()
{
    // Ends the pulse while the button is still whole, so that no tick reaches blinkLevelChanged()
    // on a half-destroyed object.
    stopBlinking();
}

void ProgressionPlayButton::refresh()
{
    // The look is set before blinking starts, because updateLook() writes the same text and
    // toggled colours that the pulse then fades.
    updateLook();
    updateTooltip();

    if (manager != nullptr && manager->getState().triggerState.externalPlayback.get())
        startBlinking();
    else
        stopBlinking();

    repaint();
}

void ProgressionPlayButton::updateLook()
{
    if (manager == nullptr)
        return;

    const auto look = getPlayButtonLook (*this, manager->getState().triggerState.externalPlayback.get(),
                                         progressionIsPlaying (*manager), manager->isHostPlaying());
    // No alpha is negative, so the next tick differs from this value and puts the pulse's level
    // back over the fresh colours.
    shownBlinkLevel = -1.0f;
    setButtonText (look.glyph);
    overrideTextColour = look.text;
    overrideOverColour = look.over;
    overrideToggledColour = look.toggled;
}

void ProgressionPlayButton::updateTooltip()
{
    if (manager == nullptr)
        return;

    setTooltip (getPlayButtonTooltip (manager->getState().triggerState.externalPlayback.get(), manager->isHostPlaying(),
                                      manager->getPlaybackEngine().isPlaying()));
}

// Acts on the press itself and does not call the base class, so the work is not left to a click on
// release. A right press switches sync; a left press stops or starts the progression.
void ProgressionPlayButton::mouseDown (const juce::MouseEvent& e)
{
    if (manager == nullptr)
        return;

    auto& state = manager->getState();
    auto& engine = manager->getPlaybackEngine();

    if (e.mods.isRightButtonDown())
    {
        // Whatever plays is stopped while the flag still holds the old mode, before the switch to
        // the new one.
        engine.stop (PlaybackStopRequest::all, false);

        const bool on = ! state.triggerState.externalPlayback.get();
        state.triggerState.externalPlayback = on;

        if (on)
        {
            manager->addNotification ("DAW SYNC: ON");

            // The hint needs a chosen expression whose set is found and is not in 4/4; a set in
            // 3/4 adds "For optimal results Sync to DAW at 3/4".
            if (state.expressionState.isExpressionOn.get())
                if (auto set = getExpressionSetByUuid (state.expressionState.expressionSetUuid.get()))
                    if (set->data.numerator != 4 || set->data.denominator != 4)
                        manager->addNotification ("For optimal results Sync to DAW at " +
                                                  juce::String (set->data.numerator) + "/" +
                                                  juce::String (set->data.denominator));
        }
        else
        {
            manager->addNotification ("DAW SYNC: OFF");
        }

        // Tells the listeners of the new mode. This method does not refresh the button itself, so
        // its look depends on an owner calling refresh() in answer.
        engine.sendInternalPlaybackChanged();
        return;
    }

    // With DAW sync on the host's transport drives playback.
    if (state.triggerState.externalPlayback.get())
        return;

    auto& progression = manager->getProgressionModel();

    // Either sign of playback, a playing slot in the model or a current item in the engine, makes
    // this press a stop.
    if (progressionIsPlaying (*manager) || engine.getPlaybackItemIdx() >= 0)
    {
        engine.stop (PlaybackStopRequest::all, false);
        return;
    }

    manager->getAnalyser().stopDetection();

    // With several tabs chosen, the first of them is selected before playback begins; with none,
    // the selection stays as it is.
    const auto multiTabs = progression.getMultiTabs();
    if (! multiTabs.empty())
        progression.selectTab (multiTabs.front());

    engine.play ("builder", {});
}

void ProgressionPlayButton::blinkLevelChanged()
{
    if (manager == nullptr)
        return;

    // The shared pulse ticks more often than its level moves: a tick that leaves the level as it is
    // leaves the glyph as it is.
    const auto alpha = BlinkableTimer::of (*manager).getBlinkLevel();
    if (alpha == shownBlinkLevel)
        return;

    shownBlinkLevel = alpha;
    // Only the text and toggled colours pulse; the hover colour keeps the value from updateLook().
    overrideTextColour = findColour (palette::accent).withAlpha (alpha);
    overrideToggledColour = findColour (toggledColourId).withAlpha (alpha);
    repaint();
}

//==============================================================================
ProgressionLoopButton::ProgressionLoopButton (juce::String key, HarvexManager* m)
    : HarvexButton (std::move (key))
    , manager (m)
{
    setButtonText (glyphOf (0xf364));
    font = getIconFontSolid (10.0f);
    updateTooltip();
}

void ProgressionLoopButton::updateTooltip()
{
    // Without a manager the loop reads as off, so the tooltip offers to enable it.
    const bool looping = manager != nullptr && manager->getProgressionModel().isLooping.load();
    setTooltip (looping ? "Disable playback loop" : "Enable playback loop");
}

// Copies the button's toggle state into the model. A juce::Button that toggles on clicks changes
// its state before calling this, so the value stored is the new one, and the tooltip is read back
// from the model after the store.
void ProgressionLoopButton::clicked()
{
    if (manager != nullptr)
        manager->getProgressionModel().isLooping.store (getToggleState());

    updateTooltip();
}

//==============================================================================
ProgressionUndoButton::ProgressionUndoButton()
    : HarvexButton ("harvex2bt2")
{
    setButtonText (glyphOf (0xf2ea));
    font = getIconFontRegular (10.0f);
    setTooltip ("Undo last change");
}

ProgressionRedoButton::ProgressionRedoButton()
    : HarvexButton ("harvex2bt2")
{
    setButtonText (glyphOf (0xf2f9));
    font = getIconFontRegular (10.0f);
    setTooltip ("Redo last change");
}

ProgressionSaveButton::ProgressionSaveButton()
    : HarvexButton ("harvex2bt2")
{
    setButtonText ("SAVE");
}

//==============================================================================
ProgressionNamePopupButton::ProgressionNamePopupButton (HarvexManager* m)
    : HarvexButton ("")
    , manager (m)
{
}

void ProgressionNamePopupButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // The hover entry is used only while the mouse is over and the button is up; a pressed button
    // falls back to the plain entry.
    const int id = colourId (ColourGroup::progressionNamePopupButton, (isMouseOver && ! isButtonDown) ? 0x01 : 0x00);
    g.setColour (findColour (id));
    g.setFont (getRegularFont (14.0f));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

} // namespace harvex
