#pragma once

#include "ui/builder/BuilderHost.h"
#include "ui/builder/ChordHolderPad.h"
#include "ui/builder/MasterPanel.h"

namespace harvex
{

/** The chord pads mode: every pattern as a row of slots, with the bar's buttons placed for it. It
    follows the progression model's and the playback engine's messages. */
class PadModePanel : public MasterPanel, public juce::ActionListener
{
public:
    PadModePanel (HarvexManager& manager, ProgressionBuilder2& builder);

    void openPanel() override;
    void closePanel() override;
    /** Drops the pad-row tiles from the selection. */
    void deselectPadItems();

    void actionListenerCallback (const juce::String& message) override;
    void resized() override;

    ChordHolderPad grid;

private:
    SubscriptionHandle progressionWatch, playbackWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadModePanel)
};

} // namespace harvex
