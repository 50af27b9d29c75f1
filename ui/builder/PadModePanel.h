#pragma once

#include "ui/builder/BuilderHost.h"
#include "ui/builder/MasterPanel.h"

namespace harvex
{

/** The chord pads mode: every pattern as a row of slots. Until the pad grid comes it shows its
    place and its close button. */
class PadModePanel : public MasterPanel
{
public:
    PadModePanel (HarvexManager& manager, ProgressionBuilder2& builder);

    void openPanel() override;
    void closePanel() override;
    /** Drops the pad-row tiles from the selection. */
    void deselectPadItems();

    void resized() override;

    BuilderPlaceholder grid{"Chord pads"};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadModePanel)
};

} // namespace harvex
