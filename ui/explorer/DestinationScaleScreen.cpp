/*
 * Holds what the screens that lead into a destination scale have in common. The circle and the
 * type selector both write destinationScaleId in the modulation state: chooseKey replaces root and
 * type together, chooseType swaps the type and keeps the root. refresh renews the circle and
 * source row when asked to, then always calls the subclass's refreshPathway, for which
 * showPathway, makeRow and labelTiles are the building blocks. Row queries, layout and the lasso
 * work from whichever rows exist at that moment.
 */
#include "ui/explorer/DestinationScaleScreen.h"

#include "core/HarvexManager.h"
#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"
#include "ui/explorer/ModulationExplorer.h"
#include "ui/explorer/ModulationMenus.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"

namespace harvex
{

namespace
{
    const char* const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    constexpr int displayTextColourId = colourIds::selectorValue, labelColourId = 151;
    // These are indexes into MusicDatabase's scaleTypes and, added to firstScaleTypeId, ids in the
    // selector, so they depend on the order of that table.
    constexpr int majorTypePosition = 0, minorTypePosition = 5;

    juce::String caseFor (const Chord& chord, const juce::String& numeral)
    {
        return chord.getType() != nullptr && chord.getType()->isMinor ? numeral.toLowerCase() : numeral;
    }
} // namespace

juce::String getDegreeLabel (const Chord* chord, const Scale* scale)
{
    if (chord == nullptr || scale == nullptr || chord->getRoot() == nullptr)
        return {};

    // Degrees count from 1 and a value below 1 means the root is outside the scale. A minor chord
    // on degree 2 reads "ii"; degree 8 would wrap round to "I".
    const auto degree = scale->getDegreeOfNote (chord->getRoot()->pitchClass);
    return degree >= 1 ? caseFor (*chord, numerals[(degree - 1) % 7]) : juce::String();
}

juce::String getPositionLabel (const Chord* chord, int position)
{
    // Positions count from 0, unlike degrees, so 0 is "I" and 7 wraps to "I" again; a negative
    // position gives an empty label.
    return chord != nullptr && position >= 0 ? caseFor (*chord, numerals[position % 7]) : juce::String();
}

//==============================================================================
DestinationScaleScreen::DestinationScaleScreen (HarvexManager& managerToUse, ModulationExplorer& owner, int tool,
                                                const juce::String& typeWord)
    : ModulationToolScreen (managerToUse, owner, tool)
    , circle (managerToUse)
    , pathwayViewer (managerToUse)
{
    addAndMakeVisible (lasso);
    addAndMakeVisible (circle);
    addAndMakeVisible (pathwayViewer);
    pathwayViewer.onPathwayChanged = [this] { refreshPathway(); };

    auto& types = scaleTypeSelector.display.comboBox;
    fillScaleTypeItems (types);
    if (const auto current = getManager().getHarmonyEngine().getCurrentScale())
        for (const auto& listed : getSevenToneScaleTypes())
            if (current->getScaleType() != nullptr && listed.type->name == current->getScaleType()->name)
            {
                // The selector starts on the current scale's type, matched by name. When no listed
                // type matches, nothing is selected here.
                scaleTypeSelector.setSelectedId (firstScaleTypeId + listed.position, juce::dontSendNotification);
                break;
            }
    scaleTypeSelector.clearTicks();
    scaleTypeSelector.tickSelectedItem();
    scaleTypeSelector.updateArrowButtons();
    scaleTypeSelector.display.setColour (displayTextColourId, findColour (labelColourId));
    // Connected only after the selector is filled and preset, so that setting up the screen cannot
    // run chooseType and write a destination.
    types.onChange = [this] { chooseType(); };
    scaleTypeSelector.display.setTooltip ("Select " + typeWord);
    scaleTypeSelector.previousButton.setTooltip ("Previous " + typeWord);
    scaleTypeSelector.nextButton.setTooltip ("Next " + typeWord);
    // Added hidden, unlike the circle and the pathway; it appears only once something makes it
    // visible.
    addChildComponent (scaleTypeSelector);

    circle.onKeySelected = [this] { chooseKey(); };
}

DestinationScaleScreen::~DestinationScaleScreen()
{
    // The callback captures this screen, so it is dropped before the members are destroyed and the
    // circle can no longer reach chooseKey.
    circle.onKeySelected = nullptr;
}

void DestinationScaleScreen::chooseKey()
{
    const auto key = circle.getSelectedKey();
    const auto note = getNoteForPitchClass (key);
    const auto& types = MusicDatabase::get().scaleTypes;
    const auto position = circle.getSelectedMode() == "major" ? majorTypePosition : minorTypePosition;

    // The key is -1 after the circle's selection is cleared; when no note is found for a key, the
    // destination stays as it was.
    if (note == nullptr || (size_t) position >= types.size())
        return;

    // The selector follows silently, otherwise chooseType would run as well and write the
    // destination a second time. A click on a minor key selects id firstScaleTypeId + 5.
    scaleTypeSelector.setSelectedId (firstScaleTypeId + position, juce::dontSendNotification);
    getManager().getState().modulationState.destinationScaleId = ScaleId{note->uuid, types[(size_t) position]->uuid};
}

void DestinationScaleScreen::chooseType()
{
    const auto& types = MusicDatabase::get().scaleTypes;
    const auto position = scaleTypeSelector.getSelectedId() - firstScaleTypeId;
    if (position < 0 || (size_t) position >= types.size())
        return;

    // This is a reference into the state, so the assignment at the end changes the shared
    // destination itself. The root already chosen is kept; only a null root is replaced by the
    // circle's key, and with neither nothing is written.
    auto& destination = getManager().getState().modulationState.destinationScaleId;
    auto root = destination.get().rootNoteUuid;
    if (root.isNull())
        if (const auto note = getNoteForPitchClass (circle.getSelectedKey()))
            root = note->uuid;

    if (! root.isNull())
        destination = ScaleId{root, types[(size_t) position]->uuid};
}

//==============================================================================
void DestinationScaleScreen::refresh (bool keepSelection)
{
    // The circle comes before the pathway because rebuilding it can select a key and, through
    // chooseKey, write the destination the pathway is built from.
    if (! keepSelection)
    {
        circle.rebuildKeyButtons();
        rebuildSourceRow();
    }

    refreshPathway();
}

bool DestinationScaleScreen::hasRow (int row) const
{
    switch (row)
    {
        case 1:
            return hasSourceRow();
        case 2:
            return hasSourceRow() && circle.getSelectedKey() >= 0;
        case 3:
            return pathwayHasChords();
        default:
            return false;
    }
}

int DestinationScaleScreen::getRowMarkerY (int row) const
{
    if (row == 1)
        return 28;
    // The last row's marker is at 364 either way: it is row 3 below a pathway and row 2 without
    // one. -1 means the row has no marker.
    if (pathwayHasChords())
        return row == 2 ? 140 : row == 3 ? 364 : -1;
    return row == 2 ? 364 : -1;
}

int DestinationScaleScreen::getRowLimit() const
{
    return pathwayHasChords() ? 3 : circle.getSelectedKey() >= 0 ? 2 : 1;
}

//==============================================================================
std::unique_ptr<ModulationChordLine> DestinationScaleScreen::makeRow (int locationType,
                                                                      const std::vector<ChordPtr>& chords)
{
    // The caller owns the row and must keep it, since the screen's child list holds only a raw
    // pointer. The row has no bounds until the next resized.
    auto row = std::make_unique<ModulationChordLine> (getManager(), locationType, 0);
    std::vector<ChordPtr> shown;
    // A chord the move into another scale could not name stays out of the row.
    for (const auto& chord : chords)
        if (chord != nullptr)
            shown.push_back (chord);
    row->setChords (shown);
    addAndMakeVisible (*row);
    return row;
}

void DestinationScaleScreen::labelTiles (const std::vector<std::shared_ptr<ChordItem>>& tiles, const Scale* scale)
{
    for (const auto& tile : tiles)
        tile->setSubText (getDegreeLabel (tile->getChord().get(), scale));
}

void DestinationScaleScreen::showPathway (const ScalePtr& current, int countOctave, int pathOctave)
{
    auto& engine = getManager().getHarmonyEngine();
    auto& suggestion = getManager().getState().modulationState.suggestionNum;

    const auto count = (int) engine.getModulationPaths (current, destinationScale, countOctave).size();
    // The number may be left from a destination with more paths: with 3 paths the last index is 2,
    // so 3 goes back to 0. With no paths, -1 is below 0 and it is also 0. This happens before the
    // path is fetched.
    if (count - 1 < suggestion.get())
        suggestion = 0;

    pathwayViewer.setChords (engine.getNextModulationPath (current, destinationScale, pathOctave));
    // Labels come after setChords, as they are written onto the tiles that the line then holds.
    labelTiles (pathwayViewer.getLine().getTiles(), destinationScale.get());
}

//==============================================================================
void DestinationScaleScreen::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The source row and the pathway share the top 168 pixels, right of the circle, which ends at
    // x 181. The clamps here and below keep sizes from going negative in a small window.
    const auto band = juce::jmin (h, 168), width = juce::jmax (0, w - rowsLeft);

    int sourceHeight = 0;
    if (sourceRow != nullptr)
    {
        sourceHeight = juce::jmin (band, ChordItem::height);
        sourceRow->setBounds (rowsLeft, 0, width, sourceHeight);
    }

    const auto rest = band - sourceHeight, indent = juce::jmin (width, 50), drop = juce::jmin (rest, 24);
    pathwayViewer.setBounds (rowsLeft + indent, sourceHeight + drop, width - indent, rest - drop);

    if (destinationRow != nullptr)
    {
        // The last row starts at most 66 pixels above the bottom and never reaches into the upper
        // band: with h = 200, e is 32 and the row starts at 168.
        const auto e = juce::jmin (h - band, 66);
        destinationRow->setBounds (rowsLeft, h - e, width, juce::jmin (e, ChordItem::height));
    }

    // At ordinary heights this is y = h - 47, the line on which paintDestination writes the root,
    // so root and type read side by side.
    scaleTypeSelector.setBounds (40, juce::jmax (0, h - 27) - 20, juce::jmin (juce::jmax (0, w - 40), 145), 20);
    circle.setBounds (9, 108, CircleOfFifths::size, CircleOfFifths::size);
    layoutExtras();
    // Rows created since the last layout are added in front of the lasso, so it is raised again,
    // without taking keyboard focus.
    lasso.toFront (false);
    explorer.layoutRowBindIndicators();
}

void DestinationScaleScreen::paintDestination (juce::Graphics& g)
{
    if (destinationScale == nullptr || circle.getSelectedKey() < 0)
        return;

    const auto w = getWidth(), h = getHeight();
    g.setFont (getRegularFont (14.0f));
    g.setColour (findColour (labelColourId));
    g.drawText (destinationScale->getRootSpelling(), 17, h - 47, juce::jmax (0, w - 17), 20,
                juce::Justification::centredLeft, false);

    g.setFont (getRegularFont (12.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x59));
    g.drawText ("DESTINATION SCALE:", 0, h - 68, w, 20, juce::Justification::centredLeft, true);
}

//==============================================================================
void DestinationScaleScreen::mouseDown (const juce::MouseEvent& e)
{
    lasso.beginLasso (e, this);
}

void DestinationScaleScreen::mouseDrag (const juce::MouseEvent& e)
{
    lasso.dragLasso (e);
}

void DestinationScaleScreen::mouseUp (const juce::MouseEvent&)
{
    lasso.endLasso();
}

void DestinationScaleScreen::addTilesInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area,
                                             const std::vector<std::shared_ptr<ChordItem>>& tiles)
{
    for (const auto& tile : tiles)
    {
        // Tiles are nested inside rows, so their bounds are converted to this screen's
        // coordinates, the ones the lasso area uses. An empty area or a tile without a size
        // selects nothing.
        const auto bounds = getLocalArea (tile.get(), tile->getLocalBounds());
        if (! bounds.isEmpty() && ! area.isEmpty() && bounds.intersects (area))
            results.add (tile.get());
    }
}

void DestinationScaleScreen::findLassoItemsInArea (juce::Array<Lassoable*>& results, const juce::Rectangle<int>& area)
{
    if (sourceRow != nullptr)
        addTilesInArea (results, area, sourceRow->getTiles());
    // The viewer always exists and may merely be hidden, so it is tested for visibility; the two
    // rows are tested for null instead.
    if (pathwayViewer.isVisible())
        addTilesInArea (results, area, pathwayViewer.getLine().getTiles());
    if (destinationRow != nullptr)
        addTilesInArea (results, area, destinationRow->getTiles());
}

} // namespace harvex
