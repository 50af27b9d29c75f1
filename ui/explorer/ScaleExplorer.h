#pragma once

#include "core/state/HarvexState.h"
#include "ui/browser/ScaleListRows.h"
#include "ui/explorer/ChordsPreviewButton2.h"
#include "ui/explorer/CloseButton.h"
#include "ui/explorer/ScaleExplorerPanels.h"
#include "ui/shell/kit/BindIndicator.h"
#include "ui/shell/kit/HarvexSelector.h"
#include "ui/shell/kit/PictureCopy.h"

namespace harvex
{

/**
    The panel under the scale list that shows the chords of the scale selected when it opened: on
    every degree in one chord shape, voiced after a voicing set, or every chord on one note. Its
    choices live in ScaleExplorerState, so the next panel opens as this one was left. Its tiles
    play, drag, lasso-select and take the explorer's MIDI binding. Message thread only.
*/
class ScaleExplorer : public juce::ComboBox::Listener,
                      public HarvexState::PropertyListener,
                      public BaseChordItemsSelector
{
    // First: the widgets below are built from them.
    HarvexManager& hub;
    ScaleExplorerNavigationModel& model;
    std::shared_ptr<Scale> scale;

public:
    ScaleExplorer (HarvexManager& manager, ScaleExplorerNavigationModel& model);
    ~ScaleExplorer() override;

    static constexpr int voicingIdBase = 10000, noteIdBase = 100000, selectAllItem = 1;

    /** The degree names the variations menu starts its items with, by degree 1..7. */
    static juce::String degreeName (int degree);

    void showPanelForMode (const juce::String& mode);
    void updateSelectorsForMode();
    /** The panel of the stored display mode; none for an unknown mode. */
    ScaleExplorerPanel* getCurrentPanel();
    void playChords();

    /** The menu of a right click on the background, its item with its action. */
    juce::PopupMenu makeBackgroundMenu();
    /** Runs the action of the menu's item with this id, as choosing it would. */
    void handleBackgroundMenu (int result);

    void comboBoxChanged (juce::ComboBox*) override;
    void propertyChanged (const juce::Identifier& property) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area) override;

    const std::shared_ptr<Scale>& getScale() const noexcept { return scale; }

    /** Opens the modulation explorer; the main view sets it. Without it the hub opens it. */
    std::function<void()> onOpenModulation;

    HarvexSelector2 shapeSelector{"nobackground3"}, voicingSelector{"nobackground3"},
        variationsSelector{"nobackground3"}, octaveSelector{"nobackground3"};
    ChordsPreviewButton2 playButton;
    HarvexButton modulationButton{"harvex2bt2"};
    BindIndicator bindIndicator;
    ScaleToggleNameButton nameButton;
    CloseButton closeButton;
    DiatonicChordsPanel diatonicPanel;
    ChordVariationsPanel variationsPanel;
    VoicingPanel voicingPanel;

private:
    static void select (HarvexSelector2& selector, int id);
    void fillSelectors();
    void rebindOrUnbind();
    bool isBoundHere() const;
    int noteCount() const;
    void toggleSpelling();
    void close();
    void openModulation();

    std::vector<SubscriptionHandle> watches;

    PictureCopy themeCopy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleExplorer)
};

} // namespace harvex
