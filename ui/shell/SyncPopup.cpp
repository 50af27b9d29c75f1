/*
 * Runs the sync dialog as two short waits, each a timer whose running state is also the flag for
 * it. Sending or refreshing starts the timer and swaps a button for a spinner; the timer's end
 * swaps them back. Changes from the sync manager arrive through changeListenerCallback, which
 * updates the count, enables or disables SYNC and can end a sync wait early. The panel is laid out
 * in fixed coordinates that paint, resized and mouseDown share.
 */
#include "ui/shell/SyncPopup.h"

#include "core/HarvexManager.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    constexpr int backdropId = colourIds::popupBackdrop;
    constexpr int fadeMs = 100;
    constexpr int spinnerIntervalMs = 50;

    auto& animator()
    {
        return juce::Desktop::getInstance().getAnimator();
    }

    void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
    {
        g.drawText (text, area, juce::Justification::centredLeft, true);
    }
} // namespace

// Both paint and resized build the line here, so REFRESH sits right behind the text that is drawn.
juce::String getSyncCountLine (int instanceCount)
{
    return juce::String (instanceCount) + " other " + (instanceCount > 1 ? "instances" : "instance") + " connected: ";
}

//==============================================================================
HarvexSpinner::HarvexSpinner() = default;

HarvexSpinner::~HarvexSpinner()
{
    stopTimer();
}

void HarvexSpinner::paint (juce::Graphics& g)
{
    getLookAndFeel().drawSpinningWaitAnimation (g, findColour (140), 0, 0, 34, 34);
}

//==============================================================================
SyncPopup::SyncPopup (HarvexManager& m)
    : manager (m)
{
    auto& sync = manager.getSyncManager();
    // Subscribed first, so that a change sent during the refresh finds the popup listening.
    syncWatch = subscribe (sync, this);
    sync.refreshInstances();

    soundToggle.setButtonText (juce::String ("Selected sound").toUpperCase());
    articulationToggle.setButtonText (
        juce::String ("Articulation, Keys-Lock, Voicing-Grouping, Humanize").toUpperCase());
    progressionToggle.setButtonText (juce::String ("Progression builder (Section C)").toUpperCase());
    scaleToggle.setButtonText (juce::String ("Selected Scale").toUpperCase());

    for (auto* toggle : {&soundToggle, &articulationToggle, &scaleToggle, &progressionToggle})
        addAndMakeVisible (toggle);

    syncButton.setButtonText ("SYNC");
    syncButton.setEnabled (instanceCount > 0);
    syncButton.onClick = [this] { sendSync(); };
    addAndMakeVisible (syncButton);

    addChildComponent (syncSpinner);
    addChildComponent (refreshSpinner);

    refreshButton.setButtonText ("REFRESH");
    refreshButton.onClick = [this] { refresh(); };
    addAndMakeVisible (refreshButton);

    syncWindow.onEnd = [this] { syncWindowEnded(); };
    refreshWindow.onEnd = [this] { refreshWindowEnded(); };

    setWantsKeyboardFocus (true);
}

SyncPopup::~SyncPopup()
{
    syncSpinner.stopTimer();
    refreshSpinner.stopTimer();
    syncWindow.stopTimer();
    refreshWindow.stopTimer();

    // The animator belongs to the desktop and outlives the popup. False stops a fade without
    // moving the component to its final place; the casts give the list one element type.
    for (auto* c : {(juce::Component*) &syncButton, (juce::Component*) &refreshButton, (juce::Component*) &syncSpinner,
                    (juce::Component*) &refreshSpinner})
        animator().cancelAnimation (c, false);
}

void SyncPopup::sendSync()
{
    SyncManager::Groups groups;
    groups.sound = soundToggle.getToggleState();
    groups.articulation = articulationToggle.getToggleState();
    groups.scale = scaleToggle.getToggleState();
    groups.progression = progressionToggle.getToggleState();

    if (! manager.getSyncManager().sendSync (groups))
        return;

    syncWindow.startTimer (syncWindowMs);
    // fadeOut also hides the button, so it takes no second click during the wait.
    animator().fadeOut (&syncButton, fadeMs);
    syncSpinner.startTimer (spinnerIntervalMs);
    animator().fadeIn (&syncSpinner, fadeMs);
}

void SyncPopup::refresh()
{
    manager.getSyncManager().refreshInstances();
    refreshWindow.startTimer (refreshWindowMs);
    animator().fadeOut (&refreshButton, fadeMs);
    refreshSpinner.startTimer (spinnerIntervalMs);
    animator().fadeIn (&refreshSpinner, fadeMs);
}

void SyncPopup::endSyncing()
{
    animator().fadeIn (&syncButton, fadeMs);
    animator().fadeOut (&syncSpinner, fadeMs);
    syncSpinner.stopTimer();
    // Ends isSyncing() and keeps syncWindowEnded() from coming after an early end.
    syncWindow.stopTimer();
}

void SyncPopup::syncWindowEnded()
{
    endSyncing();

    // Only a wait that ran its full 2000 ms gets here. The ports are sorted, so the notifications
    // come in ascending order, one for each port.
    auto& sync = manager.getSyncManager();
    if (sync.haveAllInstancesSynced())
        return;

    auto ports = sync.getUnsyncedPorts();
    std::sort (ports.begin(), ports.end());
    for (auto port : ports)
        manager.addNotification ("Instance : " + juce::String (port) + " Sync Failed.");
}

void SyncPopup::refreshWindowEnded()
{
    animator().fadeIn (&refreshButton, fadeMs);
    animator().fadeOut (&refreshSpinner, fadeMs);
    refreshSpinner.stopTimer();
    refreshWindow.stopTimer();
}

void SyncPopup::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto& sync = manager.getSyncManager();
    instanceCount = sync.getAnsweredCount();
    syncButton.setEnabled (instanceCount > 0);

    // The check on the timer keeps a change outside a sync from running the fades.
    if (syncWindow.isTimerRunning() && sync.haveAllInstancesSynced())
        endSyncing();

    // resized() is called by hand because a new count can change the line's width, and REFRESH and
    // its spinner are placed from that.
    repaint();
    resized();
}

void SyncPopup::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backdropId));

    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (240.0f, 100.0f, 520.0f, 360.0f, 6.0f);

    g.setColour (findColour (palette::accent));
    g.fillRoundedRectangle (240.0f, 100.0f, 520.0f, 60.0f, 6.0f);
    // Squares off the header's lower corners: it ends at 100 + 60 = 160, and this strip covers its
    // last 6 pixels, the corner radius.
    g.fillRect (240, 154, 520, 6);

    g.setColour (juce::Colours::white);
    g.setFont (getLightFont (40.0f));
    drawLine (g, "Sync", {260, 100, 200, 60});

    g.setColour (findColour (140));
    g.setFont (getLightFont (24.0f));
    drawLine (g, "WARNING", {260, 170, 500, 40});
    g.setFont (getLightFont (18.0f));
    drawLine (g, "Sync will copy these settings to all other running instances of Harvex.", {280, 210, 480, 30});
    drawLine (g, getSyncCountLine (instanceCount), {280, 250, 480, 26});

    g.setColour (juce::Colour (0xff7f7f7f));
    // The toggles are only 15 pixels wide, so their captions are drawn here; the y values must
    // match the rows in resized().
    drawLine (g, soundToggle.getButtonText(), {300, 286, 460, 15});
    drawLine (g, articulationToggle.getButtonText(), {300, 305, 460, 15});
    drawLine (g, scaleToggle.getButtonText(), {300, 324, 460, 15});
    drawLine (g, progressionToggle.getButtonText(), {300, 343, 460, 15});

    g.setColour (juce::Colour (0xff939393));
    g.setFont (getLightFont (14.0f));
    drawLine (g, "Number : " + juce::String (manager.getSyncManager().getOwnPort()), {254, 430, 200, 30});
}

void SyncPopup::resized()
{
    // Measured in the font paint uses for the line, and rounded up. The spinners are centred on
    // their buttons: 280 + (80 - 34) / 2 = 303 across and 250 + (26 - 34) / 2 = 246 down.
    const int width = (int) std::ceil (getLightFont (18.0f).getStringWidthFloat (getSyncCountLine (instanceCount)));
    refreshButton.setBounds (280 + width, 250, 80, 26);
    refreshSpinner.setBounds (303 + width, 246, 34, 34);

    soundToggle.setBounds (280, 286, 15, 15);
    articulationToggle.setBounds (280, 305, 15, 15);
    scaleToggle.setBounds (280, 324, 15, 15);
    progressionToggle.setBounds (280, 343, 15, 15);

    syncButton.setBounds (280, 388, 440, 26);
    syncSpinner.setBounds (483, 384, 34, 34);
}

void SyncPopup::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position.roundToInt();
    // The panel spans 240 + 520 = 760 across and 100 + 360 = 460 down; a click on its edge still
    // counts as inside.
    if (p.x >= 240 && p.x <= 760 && p.y >= 100 && p.y <= 460)
        return;

    askToClose();
}

bool SyncPopup::keyPressed (const juce::KeyPress& key)
{
    // With Shift, Ctrl or Alt held, Escape is passed on as unhandled.
    const auto mods = key.getModifiers();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() &&
        ! mods.isAltDown())
    {
        askToClose();
        return true;
    }

    return false;
}

} // namespace harvex
