#pragma once

#include "ui/builder/MidiDragButton.h"
#include "ui/shell/kit/HarvexButton.h"
#include "ui/shell/kit/ProgressionButtons.h"

namespace harvex
{

class HarvexManager;
class ProgressionBuilder2;

/** The capture as the bar shows it. */
enum class CaptureView
{
    idle,
    recording,
    held
};

/** What the bar's capture buttons show in one capture state. */
struct CaptureButtonsLook
{
    juce::String saveText, saveTooltip;
    bool captureEnabled, saveEnabled, dragEnabled, held;
};

CaptureButtonsLook getCaptureButtonsLook (CaptureView view, bool hasChords);

/** EDIT's colours: plain while the selected pattern keeps the default performance, in the accent
    colour once a slot has its own. */
void setMasterPanelButtonColours (HarvexButton& button, bool defaultPerformance);

/**
    The bar of buttons that both modes of the progression builder carry. It builds, styles and
    wires them; the modes place them and decide which show.
*/
class MasterPanel : public juce::Component
{
public:
    MasterPanel (HarvexManager& manager, ProgressionBuilder2& builder);
    ~MasterPanel() override;

    virtual void openPanel() = 0;
    virtual void closePanel() = 0;

    /** Enabled states, SAVE's text and tooltip and EDIT's colours, from the model and the capture. */
    void refreshButtons();
    void onSaveButtonClicked();

    /** Whether the selected pattern (or any multi-tab pattern) holds a chord. */
    bool hasChords() const;

    ProgressionUndoButton undoButton;
    ProgressionRedoButton redoButton;
    ProgressionPlayButton playButton;
    ProgressionLoopButton loopButton;
    MoreButton editButton{"harvex2bt2"};
    HarvexButton padsButton{"harvex2bt2"};
    ProgressionSaveButton saveButton;
    HarvexButton captureButton{"harvex2bt2"};
    MidiDragButton dragButton;
    HarvexButton closeButton{"nobackgroundraised"};

protected:
    HarvexManager& manager;
    ProgressionBuilder2& builder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterPanel)
};

} // namespace harvex
