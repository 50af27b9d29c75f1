/*
 * Shows the current scale's chords above three chained rows, each holding a source chord and the
 * chords its transformations lead to. Clicks and drops do not change a row directly: they write
 * the source chord into the state, whose change notice comes back through
 * modulationPropertyChanged and schedules an asynchronous update of that row. The row then
 * rebuilds its tiles from the state and calls back, and the screen decides anew which rows are
 * open, whether the clear button works and which markers show. The scale line is the exception, as
 * it is refilled at once.
 */
#include "ui/explorer/NeoRiemannianScreen.h"

#include "core/HarvexManager.h"
#include "theory/ChordIdentification.h"
#include "theory/NeoRiemannian.h"
#include "ui/explorer/ModulationExplorer.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

namespace
{
    // The rows start at 56 + 24 = 80 and follow every 84 + 12 = 96 pixels.
    // ModulationToolScreen::getRowMarkerY holds the resulting centres as plain numbers, so a
    // change here needs one there.
    constexpr int rowLeft = 203, rowHeight = 84, rowGap = 12, scaleLineHeight = 56, firstGap = 24;

    juce::Colour faint (int alpha)
    {
        return juce::Colours::white.withAlpha ((juce::uint8) alpha);
    }

    // The state keeps the notes only: the chord they make is named again from them.
    ChordPtr chordOfStoredItem (const std::shared_ptr<PlayableItem>& item)
    {
        if (item == nullptr)
            return nullptr;
        if (auto named = identifyChordFromNotes (*item))
            return named;
        // Notes that match no known chord still give one built from their pitches, so the row does
        // not lose its source.
        return makeChordFromPitches (item->getPitches (true));
    }
} // namespace

// The order must match the letters P, L, R, N, S in NeoRiemannianRow::paint, which pairs letter,
// caption and tile by index. The source's quality picks the set: entry 2 reads "Relative Major"
// for a minor source and "Relative Minor" otherwise.
juce::StringArray getNeoRiemannianDescriptions (bool sourceIsMinor)
{
    if (sourceIsMinor)
        return {"Parallel Major", "Lead. Tone Exch.", "Relative Major", "Major dominant", "Common Third"};
    return {"Parallel Minor", "Lead. Tone Exch.", "Relative Minor", "Min Subdominant", "Common Third"};
}

//==============================================================================
NeoRiemannianSourceSlot::NeoRiemannianSourceSlot (HarvexManager& managerToUse, int location)
    : manager (managerToUse)
    , locationType (location)
{
}

// Makes a new tile each time instead of changing the old one. The slot's own bounds may stay the
// same, so resized() is called by hand to give the new tile its size.
void NeoRiemannianSourceSlot::refreshItem (const ChordPtr& chord)
{
    tile = std::make_shared<ChordItem> (&manager, chord, 0, locationType, nullptr);
    addAndMakeVisible (*tile);
    resized();
    repaint();
}

void NeoRiemannianSourceSlot::clearItem()
{
    tile.reset();
    highlighted = false;
    repaint();
}

bool NeoRiemannianSourceSlot::isInterestedInDragSource (const SourceDetails& details)
{
    // The source component is held weakly and may be gone by now, hence the cast on top of the
    // text check.
    return details.description.toString() == "ChordItem" &&
           dynamic_cast<ChordItem*> (details.sourceComponent.get()) != nullptr;
}

void NeoRiemannianSourceSlot::itemDragEnter (const SourceDetails&)
{
    highlighted = true;
    repaint();
}

void NeoRiemannianSourceSlot::itemDragExit (const SourceDetails&)
{
    highlighted = false;
    repaint();
}

void NeoRiemannianSourceSlot::itemDropped (const SourceDetails& details)
{
    highlighted = false;
    repaint();
    if (auto* dropped = dynamic_cast<ChordItem*> (details.sourceComponent.get()))
        if (onItemDropped != nullptr)
            onItemDropped (*dropped);
}

void NeoRiemannianSourceSlot::paint (juce::Graphics& g)
{
    // The dashed outline marks an empty slot, and also appears around a filled one while a chord
    // is dragged over it, then with the stronger alpha.
    if (tile != nullptr && ! highlighted)
        return;

    const auto area = juce::Rectangle<float> (1.0f, 1.0f, (float) ChordItem::width, (float) ChordItem::height)
                          .getIntersection (getLocalBounds().toFloat().reduced (1.0f));
    g.setColour (faint (highlighted ? 0x66 : 0x26));
    const float dashes[] = {4.0f, 3.0f};
    juce::Path outline;
    outline.addRoundedRectangle (area, 4.0f);
    juce::Path dashed;
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.fillPath (dashed);
}

void NeoRiemannianSourceSlot::resized()
{
    if (tile != nullptr)
        tile->setBounds (0, 0, juce::jmin (getWidth(), ChordItem::width), juce::jmin (getHeight(), ChordItem::height));
}

//==============================================================================
NeoRiemannianRow::NeoRiemannianRow (HarvexManager& managerToUse, int index, int location, bool startExpanded)
    : line (managerToUse, location, 1)
    , sourceSlot (managerToUse, location)
    , manager (managerToUse)
    , rowIndex (index)
    , expanded (startExpanded)
{
    // Presses beside the tiles reach the screen's lasso.
    setInterceptsMouseClicks (false, true);
    line.lassoFromParent = true;
    label.setColour (juce::Label::textColourId, faint (0x59));
    label.setFont (getRegularFont (14.0f));
    label.setInterceptsMouseClicks (false, false);
    sourceSlot.onItemDropped = [this] (ChordItem& dropped) { onSourceDropped (dropped); };
    // The children are added hidden; updateRowVisibility() below chooses which to show, and needs
    // refresh() to have run first because it asks whether there is a source chord.
    addChildComponent (sourceSlot);
    addChildComponent (line);
    addChildComponent (label);
    refresh();
    updateRowVisibility();
}

NeoRiemannianRow::~NeoRiemannianRow()
{
    // An AsyncUpdater must not be destroyed with an update still pending.
    cancelPendingUpdate();
}

// Only the state is written here. The row's tiles are rebuilt later from the message loop, so a
// tile dragged from this row is not replaced while its drop is still being handled. A collapsed
// row ignores the drop.
void NeoRiemannianRow::onSourceDropped (ChordItem& dropped)
{
    if (expanded && dropped.getChord() != nullptr)
        manager.getState().modulationState.setNeoRiemannianSelectedChord (rowIndex, dropped.getChord().get());
}

void NeoRiemannianRow::refresh()
{
    auto& m = manager.getState().modulationState;
    // The stored source has no spelling: it is written in the current scale, its results after it.
    const auto key = manager.getHarmonyEngine().getCurrentScale();
    if (const auto chord = chordOfStoredItem (m.getNeoRiemannianSelectedChord (rowIndex)))
    {
        // The spelling has to be settled before the transformations are computed below, since they
        // start from this same chord.
        keepSpellingOfKey (*chord, key.get());
        sourceSlot.refreshItem (chord);
    }
    else
    {
        sourceSlot.clearItem();
    }

    const auto chord = sourceSlot.getChord();
    if (chord == nullptr)
        line.setChords ({});
    else if (expanded)
        line.setChords (getNeoRiemannianTransforms (chord, m.neoRiemannianTransformKeepVoicing.get(), key.get()));
}

// An expanded row shows its slot and, beside it, either the transformations or the hint text, not
// both.
void NeoRiemannianRow::updateRowVisibility()
{
    sourceSlot.setVisible (expanded);
    line.setVisible (expanded && hasSourceChord());
    label.setVisible (expanded && ! hasSourceChord());
}

void NeoRiemannianRow::setExpanded (bool shouldBeExpanded)
{
    if (expanded == shouldBeExpanded)
        return;

    expanded = shouldBeExpanded;
    updateRowVisibility();
    repaint();
}

void NeoRiemannianRow::handleAsyncUpdate()
{
    // The callback comes after the refresh because NeoRiemannianScreen::updateRows() reads
    // hasSourceChord() from each row.
    refresh();
    updateRowVisibility();
    if (onRowUpdated != nullptr)
        onRowUpdated();
    repaint();
}

void NeoRiemannianRow::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The 28 pixels are two strips of 14, above and below the tiles, where paint() writes the
    // letters and captions. A row 84 high leaves 56 for the tiles.
    const auto b = juce::jmax (h - 28, 0);
    sourceSlot.setBounds (0, 13, juce::jmin (w, 82), b + 2);
    label.setBounds (94, 14, w - 94, b);
    line.setBounds (140, 14, w - 140, b);
}

void NeoRiemannianRow::paint (juce::Graphics& g)
{
    if (! expanded)
        return;

    const auto source = sourceSlot.getChord();
    if (source != nullptr)
    {
        // The connector between the source and its transformations.
        const auto left = sourceSlot.getX() + juce::jmin (sourceSlot.getWidth(), ChordItem::width);
        // The 23 wide line is centred between the tile's right edge and the transformations: with
        // edges at 82 and 140 the centre is 111, and 23 / 2 rounds down to 11, so it covers 100 to
        // 122.
        const auto gapCentre = (left + line.getX()) / 2;
        const auto y = (sourceSlot.getBounds().getCentreY() + line.getBounds().getCentreY()) / 2;
        g.setColour (findColour (100));
        g.fillRect (gapCentre - 23 / 2, y, 23, 1);
    }

    if (source == nullptr || ! line.isVisible())
        return;

    const auto type = source->getType();
    // A source without a type takes the captions for a major chord.
    const auto descriptions = getNeoRiemannianDescriptions (type != nullptr && type->isMinor);
    const char* const letters[] = {"P", "L", "R", "N", "S"};

    g.setFont (getRegularFont (12.0f));
    g.setColour (faint (0x59));
    const auto tiles = line.getTiles();
    for (size_t i = 0; i < tiles.size() && i < 5; ++i)
    {
        // Tile bounds are converted to row coordinates and widened by 14 above and below. A tile
        // at y 14 and 56 high gets its letter at 0 to 14 and its caption at 70 to 84.
        const auto bounds = getLocalArea (tiles[i].get(), tiles[i]->getLocalBounds());
        const juce::Rectangle<int> area (bounds.getX(), bounds.getY() - 14, bounds.getWidth(), bounds.getHeight() + 28);
        g.drawText (letters[i], area.withHeight (14), juce::Justification::centred, false);
        g.drawText (descriptions[(int) i], area.withTop (area.getBottom() - 14), juce::Justification::centred, false);
    }
}

//==============================================================================
NeoRiemannianScreen::NeoRiemannianScreen (HarvexManager& hub, ModulationExplorer& owner)
    : ChordRowsScreen (hub, owner, ModulationTool::neoRiemannian)
    , scaleLine (hub, 12, 0)
{
    joinLasso (scaleLine);
    addAndMakeVisible (scaleLine);
    // Index 0 touches the scale line only. Any row index would reach into rows, whose pointers are
    // still null at this point.
    updateRow (0);

    for (int i = 0; i < 3; ++i)
    {
        auto& row = rows[(size_t) i];
        // Locations follow the 11 + k rule: the scale line is row 1 with 12, and these are rows 2
        // to 4 with 13 to 15. Only the first starts open.
        row = std::make_unique<NeoRiemannianRow> (hub, i, 13 + i, i == 0);
        row->label.setText ("Drag and Drop a chord to create harmonic transformations", juce::dontSendNotification);
        row->onRowUpdated = [this] { updateRows(); };
        row->line.getContainer().onTilePressed = [this, i] { onRowChordClicked (i); };
        addAndMakeVisible (*row);
    }
    scaleLine.getContainer().onTilePressed = [this] { onScaleChordClicked(); };

    clearButton.setButtonText ("Clear");
    clearButton.setTooltip ("Clear Screen");
    clearButton.setEnabled (false);
    clearButton.onClick = [this] { clearAllRows(); };
    addAndMakeVisible (clearButton);
}

void NeoRiemannianScreen::refresh (bool)
{
    updateRow (0);
    // Repeated triggers before the message loop runs merge into one update per row, so several
    // state changes in a row cost one rebuild.
    for (auto& row : rows)
        row->triggerAsyncUpdate();
}

void NeoRiemannianScreen::modulationPropertyChanged (const juce::Identifier& property)
{
    const auto& m = getManager().getState().modulationState;
    const juce::Identifier sources[] = {m.neoRiemannian0SelectedChord.getPropertyID(),
                                        m.neoRiemannian1SelectedChord.getPropertyID(),
                                        m.neoRiemannian2SelectedChord.getPropertyID()};
    // Source i belongs to modulation row i + 1, because updateRow counts the scale line as 0.
    for (int i = 0; i < 3; ++i)
        if (property == sources[i])
            updateRow (i + 1);

    // Voicing affects the transformations of each row, so all of them are rebuilt.
    if (property == m.neoRiemannianTransformKeepVoicing.getPropertyID())
        refresh (false);
}

void NeoRiemannianScreen::updateRow (int index)
{
    if (index == 0)
        scaleLine.setChords (getManager().getHarmonyEngine().getCurrentScaleChords());
    else if (index >= 1 && index <= 3)
        rows[(size_t) index - 1]->triggerAsyncUpdate();
}

void NeoRiemannianScreen::updateRows()
{
    // A row is open when it has a source or the row above has one; starting with true keeps the
    // first row open. With a source in the first row only, the second opens as the next place to
    // drop and the third stays closed.
    auto previousHasSource = true, anySource = false;
    for (auto& row : rows)
    {
        const auto has = row->hasSourceChord();
        row->setExpanded (has || previousHasSource);
        anySource = anySource || has;
        previousHasSource = has;
    }

    clearButton.setEnabled (anySource);
    explorer.updateRowBindIndicators();
    explorer.remapModulationRows();
    repaint();
}

void NeoRiemannianScreen::onScaleChordClicked()
{
    auto& m = getManager().getState().modulationState;
    if (! m.neoRiemannianSetNextRowOnClick.get())
        return;

    const auto tiles = scaleLine.getTiles();
    // The scale line's tiles count from 0, so the pressed index is used as it is, unlike in
    // onRowChordClicked. The range check also covers a press that left no valid index.
    const auto index = scaleLine.getContainer().pressedIndex;
    if (juce::isPositiveAndBelow (index, (int) tiles.size()) && tiles[(size_t) index]->getChord() != nullptr)
        m.setNeoRiemannianSelectedChord (0, tiles[(size_t) index]->getChord().get());
}

void NeoRiemannianScreen::onRowChordClicked (int row)
{
    auto& m = getManager().getState().modulationState;
    // The last row has no row after it to fill, so only rows 0 and 1 pass.
    if (! m.neoRiemannianSetNextRowOnClick.get() || row < 0 || row > 1)
        return;

    auto& line = rows[(size_t) row]->line;
    const auto tiles = line.getTiles();
    const auto position = line.getContainer().pressedIndex - 1; // the line's tiles count from 1
    // A press with index 3 in row 0 gives position 2, the tile lettered R, and that chord becomes
    // the source of row 1.
    if (juce::isPositiveAndBelow (position, (int) tiles.size()) && tiles[(size_t) position]->getChord() != nullptr)
        m.setNeoRiemannianSelectedChord (row + 1, tiles[(size_t) position]->getChord().get());
}

void NeoRiemannianScreen::clearAllRows()
{
    auto& m = getManager().getState().modulationState;
    // Storing null empties each source; the rows and the clear button follow when their updates
    // arrive.
    for (int i = 0; i < 3; ++i)
        m.setNeoRiemannianSelectedChord (i, nullptr);
    repaint();
}

std::vector<BaseChordItemsComponent*> NeoRiemannianScreen::getLines()
{
    return {&scaleLine, &rows[0]->line, &rows[1]->line, &rows[2]->line};
}

// Source tiles sit in their slots and not in the lines from getLines(), so the lasso needs them
// added here. The whole slot counts as the target, hidden slots are skipped, and an empty area
// adds nothing.
void NeoRiemannianScreen::addOtherLassoItems (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area)
{
    for (auto& row : rows)
    {
        auto* tile = row->sourceSlot.getTile();
        if (tile == nullptr || ! isShownHere (row->sourceSlot))
            continue;
        const auto slot = getLocalArea (&row->sourceSlot, row->sourceSlot.getLocalBounds());
        if (! area.isEmpty() && slot.intersects (area))
            results.addIfNotAlreadyThere (tile);
    }
}

void NeoRiemannianScreen::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x33));
    for (int i = 0; i < 2; ++i)
    {
        // Separators end at the first row without a source, even if a later row has one. The loop
        // stops at 1 because row i + 1 is read below.
        if (! rows[(size_t) i]->hasSourceChord())
            break;

        // Between the spans of this row's and the next row's transformations.
        const auto spanOf = [this] (NeoRiemannianRow& row)
        { return getLocalArea (&row.line, row.line.getTileSpan().withPosition (0, 0)); };
        // Spans are measured from each line's origin and converted to screen coordinates, so that
        // the two can be compared and the separator put halfway between them.
        const auto upper = spanOf (*rows[(size_t) i]), lower = spanOf (*rows[(size_t) i + 1]);
        g.fillRect (upper.getX(), (upper.getBottom() + lower.getY()) / 2, upper.getWidth(), 1);
    }
}

void NeoRiemannianScreen::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto width = juce::jmax (w - rowLeft, 0);

    scaleLine.setBounds (rowLeft, 0, width, juce::jmin (h, scaleLineHeight));
    // Each height and gap is cut to the space left, so none turns negative. At h = 200 the first
    // row takes 80 to 164, the second gets only 176 to 200 and the third has height 0.
    auto y = juce::jmin (h, scaleLineHeight);
    y += juce::jmin (h - y, firstGap);
    for (auto& row : rows)
    {
        const auto height = juce::jmin (rowHeight, h - y);
        row->setBounds (rowLeft, y, width, height);
        y += height;
        y += juce::jmin (rowGap, h - y);
    }

    explorer.layoutRowBindIndicators();
    clearButton.setBounds (w - 68, h - 62, 60, 26);
}

} // namespace harvex
