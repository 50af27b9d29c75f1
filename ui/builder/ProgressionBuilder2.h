#pragma once

#include "ui/browser/ChordItemRows.h"
#include "ui/builder/AnimationSequencer.h"
#include "ui/builder/MatrixPanel.h"
#include "ui/builder/MidiDragButton.h"
#include "ui/builder/PadModePanel.h"
#include "ui/shell/kit/PictureCopy.h"
#include "ui/shell/kit/PopupLinks.h"
#include "ui/shell/kit/ViewClock.h"

#include <functional>

namespace harvex
{

class Scale;

/**
    The lower panel of the main view in which the user builds the progression: the compact bar,
    the open chord playback matrix or the open chord pads. It slides between its closed and open
    bounds, reopens the mode the saved state says was open, lasso-selects the slots' tiles, follows
    the selected scale and paints the MIDI capture's feedback. Message thread only.
*/
class ProgressionBuilder2 : public BaseChordItemsSelector, public juce::ChangeListener
{
    // First: the bars below read it as they are built.
    HarvexManager& hub;

public:
    explicit ProgressionBuilder2 (HarvexManager& manager);
    ~ProgressionBuilder2() override;

    static constexpr int slideMs = 240;
    static juce::Rectangle<int> getClosedBounds() { return {0, 572, 1000, 128}; }
    static juce::Rectangle<int> getOpenBounds() { return {0, 172, 1000, 528}; }

    void toggleMatrixPanel (bool immediate);
    void togglePadPanel (bool immediate);
    void slidePanel (bool open);

    //==============================================================================
    // The MIDI capture.
    void startMidiCapture();
    void stopMidiCapture();
    void clearMidiCapture();
    CaptureView getCaptureView() const;

    /** Shows the chord-set naming popup in the main view; makeSavePopup builds it. */
    std::function<std::unique_ptr<juce::Component>()> makeSavePopup;
    void showSavePopup();

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area) override;
    /** The right click's menu, its item with its action; empty when there is nothing to select. */
    juce::PopupMenu getSelectAllMenu();
    void selectAll();

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The main view's drag start and end of chord tiles: insert strips take drops only meanwhile. */
    void setChordDragActive (bool active);
    /** The same for pattern tab drags: the drop zones of both tab views take the mouse only meanwhile. */
    void setTabDragActive (bool active);

    ChordHolderList& getMatrixList() noexcept { return matrixPanel.slotList; }

    AnimationSequencer sequencer;
    ActionBar actionBar;
    BottomShadow shadow{2};
    MatrixPanel matrixPanel;
    PadModePanel padPanel;

    bool chordDragActive = false;
    bool captureHeld = false;

    // Timer ids: the delayed reopening of a stored open mode.
    static constexpr int reopenMatrixTimer = 0, reopenPadsTimer = 1;
    bool isReopenTimerRunning (int id) const;

    /** The main view that holds the builder, or null. */
    BuilderHost* findHost() const;

private:
    struct Reopen : ViewTimer
    {
        std::function<void()> onTick;
        void timerCallback() override
        {
            stopTimer();
            onTick();
        }
    };

    void refreshBothBars();
    /** The multi-selection toolbar goes behind the view while the matrix or pads are open. */
    void moveToolbarBehind (bool behind);
    void followSelectedScale();

    Reopen reopenMatrix, reopenPads;
    PictureCopy themeCopy;
    std::shared_ptr<Scale> listenedScale;
    SubscriptionHandle scaleWatch, selectedScaleWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressionBuilder2)
};

} // namespace harvex
