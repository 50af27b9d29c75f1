#pragma once

#include "theory/Scale.h"
#include "ui/browser/ChordItemRows.h"
#include "ui/shell/kit/HarvexButton.h"

#include <functional>
#include <memory>
#include <vector>

namespace harvex
{

class HarvexManager;

/**
    One row of chord tiles of the modulation explorer, at a fixed MIDI-binding location: tile i
    carries the index first + i and the row's location. The row itself takes no clicks, so a press
    beside its tiles reaches the screen behind it, which runs the lasso.
*/
class ModulationChordLine : public BaseChordItemsComponent
{
public:
    ModulationChordLine (HarvexManager& manager, int locationType, int firstTileIndex);

    /** What a hosting screen draws for the row; the row draws nothing itself. */
    juce::String title;

    void setChords (const std::vector<ChordPtr>& chords);
    std::vector<std::shared_ptr<ChordItem>> getTiles() const { return container.getChordItems(); }
    int getNumTiles() const { return (int) container.getChordItems().size(); }
    int getLocationType() const noexcept { return locationType; }

    /** From the first tile's top-left corner to the last tile's bottom-right, at (0, 0); the row's
        own size without tiles. */
    juce::Rectangle<int> getTileSpan() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationChordLine)
};

/** The pathway heading: with more than one pathway it counts them, "... (2/3)". */
juce::String getPathwayHeading (int suggestionNum, int pathwayCount);

/**
    A suggested modulation pathway under its heading, with arrows that step ModulationState
    "suggestionNum" through the pathways between the current and the destination scale. The host
    answers onPathwayChanged by handing the new pathway to setChords.
*/
class SuggestionChordLineViewer : public juce::Component
{
public:
    explicit SuggestionChordLineViewer (HarvexManager& manager);

    std::function<void()> onPathwayChanged;

    void setChords (const std::vector<ChordPtr>& chords);
    void updateButtons();

    ModulationChordLine& getLine() noexcept { return line; }
    const ModulationChordLine& getLine() const noexcept { return line; }
    HarvexButton& getPreviousButton() noexcept { return previousButton; }
    HarvexButton& getNextButton() noexcept { return nextButton; }
    int getPathwayCount() const noexcept { return pathwayCount; }
    const ScalePtr& getDestinationScale() const noexcept { return destinationScale; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void countPathways();
    /** The arrows: the pathway before (-1) or after (+1), where there is one. */
    void step (int delta);

    HarvexManager& manager;
    ModulationChordLine line;
    HarvexButton previousButton{"nobackground"}, nextButton{"nobackground"};
    ScalePtr currentScale, destinationScale;
    int pathwayCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SuggestionChordLineViewer)
};

/**
    Two tiles in one column, headed "II", "SECONDARY", "V": the pair of one scale degree from the
    lists the host supplies (seven entries each). The arrows move the column over the degrees,
    92 px a step, so that it stands under the chord of the same degree in a row above. The tiles
    are not bound to MIDI keys.
*/
class VerticalChordLineViewer : public juce::Component
{
public:
    static constexpr int numDegrees = 7;

    explicit VerticalChordLineViewer (HarvexManager& manager);

    /** Called whenever the column's tiles were rebuilt. */
    std::function<void()> onIndexChanged;

    void setChords (const std::vector<ChordPtr>& upper, const std::vector<ChordPtr>& lower);
    void updateButtons();

    int getIndex() const noexcept { return index; }
    ChordItem* getUpperTile() const noexcept { return upperTile.get(); }
    ChordItem* getLowerTile() const noexcept { return lowerTile.get(); }
    HarvexButton& getPreviousButton() noexcept { return previousButton; }
    HarvexButton& getNextButton() noexcept { return nextButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void rebuildTiles();
    /** The arrows: the degree before (-1) or after (+1), where there is one. */
    void step (int delta);
    int columnX() const noexcept { return index * ChordItemsContainer::chordPitch; }

    HarvexManager& manager;
    std::vector<ChordPtr> upperChords, lowerChords;
    std::shared_ptr<ChordItem> upperTile, lowerTile;
    HarvexButton previousButton{"nobackground"}, nextButton{"nobackground"};
    int index = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalChordLineViewer)
};

} // namespace harvex
