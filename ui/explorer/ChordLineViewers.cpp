/*
 * Shows chord tiles with arrows that move between alternatives: modulation pathways in one viewer,
 * scale degrees in the other. The pathway viewer keeps its position in the shared modulation state
 * and relies on the host to supply the new chords, while the column keeps its own index and
 * rebuilds its two tiles from stored lists. In both, an arrow press changes the position first,
 * then calls the host, and only then updates arrows and layout, so the callback already sees the
 * new position.
 */
#include "ui/explorer/ChordLineViewers.h"

#include "core/HarvexManager.h"
#include "theory/ScaleLookups.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

namespace
{
    constexpr juce::juce_wchar previousGlyph = 0xf104, nextGlyph = 0xf105;

    void prepareArrow (HarvexButton& button, juce::juce_wchar glyph, const juce::String& tooltip)
    {
        button.font = getIconFontRegular (16.0f);
        button.autoFitText = false;
        button.setButtonText (juce::String::charToString (glyph));
        button.setTooltip (tooltip);
    }
} // namespace

//==============================================================================
ModulationChordLine::ModulationChordLine (HarvexManager& managerToUse, int location, int firstTileIndex)
    : BaseChordItemsComponent (&managerToUse, 0, location, 0, firstTileIndex, &LassoableSelection::of (managerToUse))
{
}

void ModulationChordLine::setChords (const std::vector<ChordPtr>& chords)
{
    BaseChordItemsComponent::setChords (chords);
}

juce::Rectangle<int> ModulationChordLine::getTileSpan() const
{
    const auto tiles = container.getChordItems();
    if (tiles.empty())
        return getLocalBounds();

    // Only the outer tiles are read, which relies on the list running from left to right. A first
    // tile at x = 4 and a last one ending at 280 give a width of 276.
    const auto first = tiles.front()->getBounds(), last = tiles.back()->getBounds();
    return {0, 0, last.getRight() - first.getX(), last.getBottom() - first.getY()};
}

//==============================================================================
juce::String getPathwayHeading (int suggestionNum, int pathwayCount)
{
    juce::String heading ("SUGGESTED MODULATION PATHWAY");
    // The suggestion number counts from zero, so 1 of three pathways reads "(2/3)".
    if (pathwayCount > 1)
        heading << " (" << (suggestionNum + 1) << "/" << pathwayCount << ")";
    return heading;
}

SuggestionChordLineViewer::SuggestionChordLineViewer (HarvexManager& managerToUse)
    : manager (managerToUse)
    , line (managerToUse, ChordItemLocation::firstModulation + 1, 0)
{
    setInterceptsMouseClicks (false, true);
    prepareArrow (previousButton, previousGlyph, "Previous Suggested Modulation Pathway");
    prepareArrow (nextButton, nextGlyph, "Next Suggested Modulation Pathway");
    previousButton.onClick = [this] { step (-1); };
    nextButton.onClick = [this] { step (1); };
    addAndMakeVisible (line);
    // The arrows are added hidden; updateButtons() shows them once there are tiles and a choice of
    // pathways.
    addChildComponent (previousButton);
    addChildComponent (nextButton);

    currentScale = manager.getHarmonyEngine().getCurrentScale();
    countPathways();
    updateButtons();
}

// Reads currentScale, so callers set that first. Without a destination scale the count is 0, which
// keeps the arrows hidden.
void SuggestionChordLineViewer::countPathways()
{
    auto& state = manager.getState();
    destinationScale = getScaleById (state.modulationState.destinationScaleId.get());
    pathwayCount = destinationScale == nullptr ? 0
                                               : (int) manager.getHarmonyEngine()
                                                     .getModulationPaths (currentScale, destinationScale,
                                                                          state.scaleExplorerState.playbackOctave.get())
                                                     .size();
}

void SuggestionChordLineViewer::setChords (const std::vector<ChordPtr>& chords)
{
    // The count must be of the pathways shown, so it follows a scale chosen while the viewer lives.
    currentScale = manager.getHarmonyEngine().getCurrentScale();
    countPathways();
    line.setChords (chords);
    // Has to follow line.setChords(), because the arrows depend on the number of tiles in the row.
    updateButtons();
    repaint();
    // Called by hand because the viewer's size has not changed, yet the next arrow's place depends
    // on the tile count.
    resized();
}

void SuggestionChordLineViewer::updateButtons()
{
    const auto shown = line.getNumTiles() > 0 && pathwayCount >= 2;
    previousButton.setVisible (shown);
    nextButton.setVisible (shown);

    if (! shown)
        return;

    const auto number = manager.getState().modulationState.suggestionNum.get();
    // At either end the arrow is disabled but stays visible: with three pathways, number 0
    // disables previous and number 2 disables next.
    previousButton.setEnabled (number != 0);
    nextButton.setEnabled (number + 1 != pathwayCount);
}

void SuggestionChordLineViewer::step (int delta)
{
    auto& suggestion = manager.getState().modulationState.suggestionNum;
    const auto number = suggestion.get();

    // The number stays within 0 and pathwayCount - 1. A step beyond either end leaves it alone,
    // though the host is still called.
    if (delta < 0 && number > 0)
        suggestion = number - 1;
    else if (delta > 0 && number < pathwayCount - 1)
        suggestion = number + 1;

    if (onPathwayChanged != nullptr)
        onPathwayChanged();

    // Comes after the callback because the host may have replaced the chords there, and with them
    // the tile and pathway counts.
    updateButtons();
    repaint();
    resized();
}

void SuggestionChordLineViewer::resized()
{
    const auto h = getHeight();
    if (pathwayCount > 1)
    {
        previousButton.setBounds (10, 17, 30, h);
        // Placed by the tile count: four tiles at 92 px each put the arrow at x = 400.
        nextButton.setBounds (line.getNumTiles() * ChordItemsContainer::chordPitch + 32, 17, 30, h);
    }
    line.setBounds (42, 32, getWidth(), h);
}

void SuggestionChordLineViewer::paint (juce::Graphics& g)
{
    g.setFont (getRegularFont (14.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x59));

    if (destinationScale == nullptr || line.getNumTiles() == 0)
        return;

    const auto w = juce::jmax (getWidth() - 32, 0), h = getHeight();
    g.drawText (getPathwayHeading (manager.getState().modulationState.suggestionNum.get(), pathwayCount), 32, 0, w,
                juce::jmin (h, 20), juce::Justification::centredLeft, true);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x4c));
    // The rule's length follows the width of the row's container: w = 600 and a container of 700
    // give 670. It never goes below zero, and it vanishes when the viewer is 20 px high or less.
    g.fillRect (32, 20, juce::jmax (0, w + line.getContainer().getWidth() - 630), h > 20 ? 1 : 0);
}

//==============================================================================
VerticalChordLineViewer::VerticalChordLineViewer (HarvexManager& managerToUse)
    : manager (managerToUse)
{
    setInterceptsMouseClicks (false, true);
    prepareArrow (previousButton, previousGlyph, "Previous Secondary chords");
    prepareArrow (nextButton, nextGlyph, "Next Secondary chords");
    previousButton.onClick = [this] { step (-1); };
    nextButton.onClick = [this] { step (1); };
    addChildComponent (previousButton);
    addAndMakeVisible (nextButton);
    updateButtons();
}

// Keeps the index, so new lists appear at the degree the user had reached, and the arrows'
// visibility needs no update.
void VerticalChordLineViewer::setChords (const std::vector<ChordPtr>& upper, const std::vector<ChordPtr>& lower)
{
    upperChords = upper;
    lowerChords = lower;
    rebuildTiles();

    if (onIndexChanged != nullptr)
        onIndexChanged();

    repaint();
    resized();
}

void VerticalChordLineViewer::rebuildTiles()
{
    const auto makeTile = [this] (const std::vector<ChordPtr>& list, int tileIndex) -> std::shared_ptr<ChordItem>
    {
        // A list too short for the index, or a null entry, yields no tile. The index never drops
        // below zero, so the cast cannot wrap.
        if ((size_t) index >= list.size() || list[(size_t) index] == nullptr)
            return nullptr;

        auto tile = std::make_shared<ChordItem> (&manager, list[(size_t) index], tileIndex, ChordItemLocation::outside,
                                                 nullptr);
        addAndMakeVisible (*tile);
        return tile;
    };

    // Assigning the result drops the viewer's hold on the old tile; a JUCE component leaves its
    // parent when it is destroyed.
    upperTile = makeTile (upperChords, 0);
    lowerTile = makeTile (lowerChords, 1);
}

void VerticalChordLineViewer::step (int delta)
{
    // The index stays within 0 and 6; at either end the same pair is simply built again.
    if (delta < 0 && index > 0)
        --index;
    else if (delta > 0 && index < numDegrees - 1)
        ++index;

    rebuildTiles();

    if (onIndexChanged != nullptr)
        onIndexChanged();

    updateButtons();
    repaint();
    resized();
}

void VerticalChordLineViewer::updateButtons()
{
    // Here an arrow with nowhere to go is hidden, not disabled as in the pathway viewer.
    previousButton.setVisible (index > 0);
    nextButton.setVisible (index < numDegrees - 1);
}

void VerticalChordLineViewer::resized()
{
    if (upperTile == nullptr || lowerTile == nullptr)
        return;

    const auto w = getWidth(), h = getHeight();
    const auto x = columnX(), width = juce::jmin (juce::jmax (w - x, 0), ChordItem::width);
    // Height is handed out from the bottom: the lower tile first, then a gap of up to 3 px, then
    // the upper tile. With only 2 px more than one tile's height, the gap takes both and the upper
    // tile gets none.
    const auto lower = juce::jmin (h, ChordItem::height);
    const auto gap = juce::jmin (h - lower, 3);
    const auto upper = juce::jmin (ChordItem::height, h - lower - gap);

    lowerTile->setBounds (x, h - lower, width, lower);
    upperTile->setBounds (x, h - lower - gap - upper, width, upper);

    // At index 0 this arrow is hidden and would lie left of the edge; at index 1 it spans x = 62
    // to 92.
    if (index > 0)
        previousButton.setBounds (x - 30, 0, 30, h);
    nextButton.setBounds (x + ChordItem::width, 0, 30, h);
}

void VerticalChordLineViewer::paint (juce::Graphics& g)
{
    g.setFont (getRegularFont (12.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x40));

    const auto x = columnX(), width = juce::jmin (juce::jmax (getWidth() - x, 0), ChordItem::width);
    // Each row takes up to 13 px of what is left, so a height of 40 gives rows of 13, 13 and 6 and
    // the text never runs past the bottom.
    auto y = 8, left = juce::jmax (0, getHeight() - 8);

    for (const auto* text : {"II", "SECONDARY", "V"})
    {
        const auto rowHeight = juce::jmin (13, left);
        g.drawText (text, x, y, width, rowHeight, juce::Justification::centred, false);
        y += rowHeight;
        left -= rowHeight;
    }
}

} // namespace harvex
