#pragma once

#include "core/state/SubscriptionHandle.h"
#include "ui/shell/kit/HarvexButton.h"
#include "ui/shell/kit/HarvexPopup.h"
#include "ui/shell/kit/Switches.h"
#include "ui/shell/kit/ViewClock.h"

namespace harvex
{

class HarvexManager;

/** The look-and-feel's turning wait animation, repainted every 50 ms while its timer runs. */
class HarvexSpinner : public juce::Component, public ViewTimer
{
public:
    HarvexSpinner();
    ~HarvexSpinner() override;

    void paint (juce::Graphics&) override;
    void timerCallback() override { repaint(); }
};

/** "0 other instance connected: " and the plural from two on. */
juce::String getSyncCountLine (int instanceCount);

/**
    Copies chosen settings of this instance to every other running instance: it shows how many
    answered, sends the ticked groups with SYNC and reports the instances that did not confirm.
    REFRESH looks for instances again. Escape or a click outside the panel closes it.
*/
class SyncPopup : public HarvexPopup, public juce::ChangeListener
{
public:
    explicit SyncPopup (HarvexManager& manager);
    ~SyncPopup() override;

    TickButton soundToggle, articulationToggle, progressionToggle, scaleToggle;
    HarvexButton refreshButton{"harvex2bt2"}, syncButton{"harvex2bt2"};
    HarvexSpinner syncSpinner, refreshSpinner;

    int getInstanceCount() const noexcept { return instanceCount; }
    bool isSyncing() const noexcept { return syncWindow.isTimerRunning(); }
    bool isRefreshing() const noexcept { return refreshWindow.isTimerRunning(); }

    void sendSync();
    void refresh();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    static constexpr int syncWindowMs = 2000, refreshWindowMs = 500;

private:
    struct Window : ViewTimer
    {
        std::function<void()> onEnd;
        void timerCallback() override { onEnd(); }
    };

    void syncWindowEnded();
    void refreshWindowEnded();
    void endSyncing();

    HarvexManager& manager;
    int instanceCount = 0;
    Window syncWindow, refreshWindow;
    SubscriptionHandle syncWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SyncPopup)
};

} // namespace harvex
