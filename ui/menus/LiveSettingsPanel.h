#pragma once

#include "ui/menus/LiveSettingsArp.h"
#include "ui/menus/LiveSettingsExp.h"
#include "ui/menus/LiveSettingsHumanize.h"
#include "ui/menus/LiveSettingsModeSelector.h"
#include "ui/menus/LiveSettingsScaleLock.h"
#include "ui/menus/LiveSettingsStrum.h"
#include "ui/menus/LiveSettingsToggle.h"
#include "ui/menus/LiveSettingsVoicingLock.h"

namespace harvex
{

/**
    The header's compact performance panel: one articulation (arpeggio, strumming or an expression
    mode), chosen in the mode selector and switched by "PERFORM", and the independent keys-lock,
    voice grouping and humanize, each a toggle over its one-line block. It keeps no state: every
    control shows and writes the same properties as the side menu's blocks, and any change of them
    reaches it as one asynchronous refresh. While a detection records, everything is dimmed.
*/
class LiveSettingsPanel : public HarvexComponent, public juce::AsyncUpdater
{
public:
    explicit LiveSettingsPanel (HarvexManager& manager);
    ~LiveSettingsPanel() override;

    /** DisplayState.selectedArticulationPanel: which articulation the mode selector stands for. */
    static constexpr int expressionPanel = 1, arpeggioPanel = 2, strummingPanel = 3;

    void onArticulationModeChanged();
    void onArticulationToggleClicked();

    /** Brings every child in line with the state. */
    void refresh();

    void paint (juce::Graphics&) override;
    void resized() override;
    void propertyChanged (const juce::Identifier&) override;
    void handleAsyncUpdate() override;

    LiveSettingsToggle performToggle;
    LiveSettingsModeSelector modeSelector;
    LiveSettingsToggle voiceGroupingToggle, keysLockToggle, humanizeToggle;
    LiveSettingsExp expressionBlock;
    LiveSettingsArp arpeggioBlock;
    LiveSettingsStrum strummingBlock;
    LiveSettingsScaleLock keysLockBlock;
    LiveSettingsVoicingLock voiceGroupingBlock;
    LiveSettingsHumanize humanizeBlock;

private:
    HarvexState& state();
    void switchOn (juce::CachedValue<bool>& feature, juce::CachedValue<bool>& offFirst,
                   juce::CachedValue<bool>& offSecond);
    void switchOnPanelArticulation (int panel);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveSettingsPanel)
};

} // namespace harvex
