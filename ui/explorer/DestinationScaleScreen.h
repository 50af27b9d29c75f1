#pragma once

#include "ui/explorer/ChordLineViewers.h"
#include "ui/explorer/CircleOfFifths.h"
#include "ui/explorer/ModulationToolScreen.h"
#include "ui/shell/kit/HarvexSelector.h"

namespace harvex
{

/** A chord's Roman numeral in a scale: its root's degree, lower case for a minor chord type, empty
    when the root lies outside the scale (or there is no chord or scale). */
juce::String getDegreeLabel (const Chord* chord, const Scale* scale);
/** The label by position 0..6, "I" to "VII", lower case for a minor chord type. */
juce::String getPositionLabel (const Chord* chord, int position);

/**
    What the PROGRESSION and SECONDARY SCALE screens share: a source row on top, a destination
    scale picked with a circle of fifths and a scale-type selector (ModulationState
    "destinationScaleId"), the suggested pathway into it with its arrows, and a last row in the
    destination scale. Rows are rebuilt on every refresh, never edited; the circle keeps its key.
    The row-1, pathway and last row are modulation rows 1 to 3 (the last row is row 2 when there
    is no pathway).
*/
class DestinationScaleScreen : public ModulationToolScreen
{
public:
    static constexpr int rowsLeft = 203;

    /** typeWord names the type in the selector's tooltips ("Scale type" or "scale type"). */
    DestinationScaleScreen (HarvexManager& manager, ModulationExplorer& explorer, int toolId,
                            const juce::String& typeWord);
    ~DestinationScaleScreen() override;

    /** Row 1 afresh; the explorer calls it when it shows the screen afresh. */
    virtual void rebuildSourceRow() = 0;
    /** The destination, the pathway and the last row afresh. */
    virtual void refreshPathway() = 0;

    void refresh (bool keepSelection) override;
    bool hasRow (int row) const override;
    int getRowMarkerY (int row) const override;
    int getRowLimit() const override;

    CircleOfFifths& getCircle() noexcept { return circle; }
    SuggestionChordLineViewer& getPathwayViewer() noexcept { return pathwayViewer; }
    HarvexSelector2& getScaleTypeSelector() noexcept { return scaleTypeSelector; }
    ModulationChordLine* getSourceRow() const noexcept { return sourceRow.get(); }
    ModulationChordLine* getDestinationRow() const noexcept { return destinationRow.get(); }
    const ScalePtr& getDestinationScale() const noexcept { return destinationScale; }
    bool pathwayHasChords() const { return pathwayViewer.getLine().getNumTiles() > 0; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area) override;

protected:
    /** Whether the source row counts as a row (the progression screen's needs a chord). */
    virtual bool hasSourceRow() const { return true; }
    /** Places what the screen adds to the shared layout. */
    virtual void layoutExtras() {}

    /** A new row of this screen, added as a visible child. */
    std::unique_ptr<ModulationChordLine> makeRow (int locationType, const std::vector<ChordPtr>& chords);
    /** Each tile's numeral in the scale, as its second line. */
    static void labelTiles (const std::vector<std::shared_ptr<ChordItem>>& tiles, const Scale* scale);
    /** The pathway's number brought into range and its chords shown, labelled in the destination. */
    void showPathway (const ScalePtr& current, int countOctave, int pathOctave);
    /** The destination's root and its heading, for a selected key and a destination. */
    void paintDestination (juce::Graphics&);
    void addTilesInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area,
                         const std::vector<std::shared_ptr<ChordItem>>& tiles);

    CircleOfFifths circle;
    SuggestionChordLineViewer pathwayViewer;
    HarvexSelector2 scaleTypeSelector{"nobackground"};
    std::unique_ptr<ModulationChordLine> sourceRow, destinationRow;
    ScalePtr destinationScale;

private:
    void chooseKey();
    void chooseType();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DestinationScaleScreen)
};

} // namespace harvex
