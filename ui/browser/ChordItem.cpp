/*
 * Turns a chord into the two text lines of a tile, paints the tile and handles its mouse actions:
 * hovering shows its notes, pressing sounds it, and dragging carries it or the whole selection
 * away. Chord, scale and notation go through computeChordTexts() into cached texts, which
 * updateTextLayout() measures and paint() only reads, so a change of text has to pass through both
 * before the repaint. Preview, selection, key display and playback state live in the manager and
 * are shared with the other tiles. The lit state is worked out from that shared state in
 * updateLit(), not from the tile's own clicks. A tile built without a manager still paints, but
 * previews, selects and drags nothing.
 */
#include "ui/browser/ChordItem.h"

#include "core/HarvexManager.h"
#include "theory/Scale.h"
#include "theory/TheoryTables.h"
#include "ui/browser/ChordItemMulti.h"
#include "ui/browser/TileDrawing.h"
#include "ui/browser/TileLightPoll.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Visibility.h"

#include <algorithm>
#include <cmath>

namespace harvex
{

using namespace tiles;

// Sorts a chord into three cases that getBandColourId() later tells apart: diatonic, root in the
// scale but chord not, and neither. Only the first two get a numeral. In C major, a D major chord
// has its root in the scale but not its F sharp, so it has a numeral without being diatonic.
ChordTexts computeChordTexts (const Chord& chord, const std::shared_ptr<Scale>& scale, bool bassNotation)
{
    ChordTexts t;

    // A rest leaves with its name alone, so the numeral, the suffix and both flags keep their
    // defaults.
    if (chord.isRest())
    {
        t.chordName = "Rest";
        return t;
    }

    const auto& voicing = chord.getVoicing();
    // Chords voiced as a modulation skip the numeral even when their root lies in the selected
    // scale.
    const bool modulation = voicing != nullptr && voicing->kind == "modulation";

    if (scale != nullptr && ! modulation && chord.getRoot() != nullptr && chord.getType() != nullptr)
    {
        // The scale is asked through a shared pointer while only a reference is at hand, hence the
        // copy.
        const auto shared = std::make_shared<Chord> (chord);
        const bool diatonic = scale->containsChord (shared);

        if (diatonic || scale->containsNote (chord.getRoot()))
        {
            t.isDiatonic = diatonic;
            const int d = scale->getDegreeOfNote (chord.getRoot()->pitchClass);
            const auto& table = romanNumerals();

            // Degrees count from 1 and the table from 0, so degree 5 reads entry 4. The test also
            // keeps d - 1 from going negative, which the unsigned modulo would turn into a wrong
            // entry.
            if (d >= 1)
                t.numeral = table[(d - 1) % table.size()];

            t.numeralSuffix = chord.getType()->superscript;

            // Only the numeral is lowered, "IV" to "iv"; the suffix keeps its case.
            if (chord.getType()->isMinor)
                t.numeral = t.numeral.toLowerCase();

            // Set even when no degree was found and the numeral stayed empty: the flag speaks of
            // the root's place in the scale, not of the text.
            t.hasNumeral = true;
        }
    }

    t.chordName = chord.getNameInScale (scale, bassNotation);
    return t;
}

// Both location ranges include their ends. A location that matches no case gets an empty string,
// which JUCE shows as no tooltip.
juce::String getChordItemTooltip (int location)
{
    using namespace ChordItemLocation;

    if ((location >= detected && location <= scaleExplorer) ||
        (location >= firstModulation && location <= lastModulation))
        return "Click to listen\nDrag to add to progression";
    if (isSlot (location))
        return "Click to listen\nRight-click to edit";
    if (location == none || location == slotLike)
        return "Click to listen";
    return {};
}

// A drag over the tile outranks the scale colours, and without a selected scale the plain band is
// used whatever the texts say.
int getBandColourId (bool hasScale, const ChordTexts& texts, int dragOverState)
{
    // States 1 to 3 map to the drag-over id plus 0, 1 and 2, so those three colour ids must stay
    // consecutive.
    if (dragOverState >= 1 && dragOverState <= 3)
        return colourIds::tileBandDragOver + dragOverState - 1;
    if (hasScale && ! texts.isDiatonic)
        return texts.hasNumeral ? colourIds::tileBandNotDiatonic : colourIds::tileBandOutsideScale;
    return colourIds::tileBand;
}

// Keeps the small movement of an ordinary click from becoming a drag. The distance is rounded
// first: 14.4 becomes 14 and is still a click, 14.6 becomes 15 and drags.
bool exceedsDragThreshold (float distance) noexcept
{
    return juce::roundToInt (distance) > 14;
}

// Centres a row of 92 by 56 cells on the mouse. Three tiles at (200, 100) give x = 200 - 138 = 62,
// y = 72, width 276 and height 56.
juce::Rectangle<int> getMultiDragBounds (juce::Point<int> mouse, int count) noexcept
{
    return {mouse.x - (count * 92) / 2, mouse.y - 28, count * 92, 56};
}

//==============================================================================
ChordItem::ChordItem (HarvexManager* managerToUse, ChordPtr chordToShow, int indexToUse, int location,
                      std::shared_ptr<RecordedItem> source)
    : manager (managerToUse)
    , chord (std::move (chordToShow))
    , index (indexToUse)
    , locationType (location)
    , sourceItem (std::move (source))
{
    // The fonts have to be set before updateChordTexts(), whose layout step measures with them.
    regularFont = getRegularFont (16.0f);
    lightFont = getLightFont (16.0f);
    suffixFont = lightFont.withHeight (12.0f);
    updateChordTexts();

    // Visible from the start only until resized() decides whether the tile may be edited.
    addAndMakeVisible (editButton);
    editButton.onClick = [this] { openChordEditor(); };
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setTooltip (getChordItemTooltip (location));

    if (manager != nullptr)
    {
        // The hub drops its scale listeners when the scale changes; the property carries the change.
        auto& state = manager->getState();
        scaleWatch = state.onChange (state.displayState.selectedScale, [this] { updateChordTexts(); });
        selectionWatch = subscribe (LassoableSelection::of (*manager), this);
        lightPoll = TileLightPoll::of (*manager).join (this);
    }
}

ChordItem::~ChordItem()
{
    if (manager != nullptr)
    {
        // The selection refers to tiles by pointer, so a tile has to leave it before it is gone.
        LassoableSelection::of (*manager).deselect (this);
        // A list that is still playing no longer names a tile that is gone.
        auto& playback = manager->getPlaybackEngine();
        if (playback.getPlaybackChordItem() == this)
            playback.setPlaybackChordItem (nullptr);

        // A tile can be destroyed under the pointer without a mouseExit(), so the pitches it lit
        // are switched off here.
        if (hoverLit)
            manager->getKeyState().setKeys (hoverPitches, 2, false);
    }
}

// A tile without a chord does not count as a rest.
bool ChordItem::isRest() const noexcept
{
    return chord != nullptr && chord->isRest();
}

// Gives the zero-based place in the selection, or a negative number for a tile outside it. With a
// model set, the model's order counts; otherwise the order of the selection's own array does.
int ChordItem::getSelectionNumber() const
{
    if (manager == nullptr)
        return -1;

    auto& selection = LassoableSelection::of (*manager);
    // The cast both removes const and converts to the Lassoable part of the tile, the type that
    // array is searched by.
    return selection.getModel() != nullptr ? selection.getModel()->getChordItems().indexOf (this)
                                           : selection.getItemArray().indexOf ((Lassoable*) this);
}

// Writes tab and slot only when it returns true; a tile outside a holder leaves the caller's
// values as they were.
bool ChordItem::getSelectionSlot (int& tab, int& slot) const
{
    if (auto* holder = findHolder())
    {
        tab = holder->getHolderTab();
        slot = holder->getHolderSlot();
        return true;
    }

    return false;
}

// A negative index removes the mark. The index is kept even when show is false, and paint()
// further asks for more than one selected tile before it draws the mark.
void ChordItem::setSelectionIndex (int newIndex, bool show)
{
    selectionIndex = newIndex;
    showSelectionIndex = newIndex >= 0 && show;
    repaint();
}

void ChordItem::updateChordTexts()
{
    if (chord == nullptr)
        return;

    // Without a manager the name is computed with no scale and without bass notation, so no
    // numeral appears.
    const auto scale = manager != nullptr ? manager->getSelectedScale() : nullptr;
    const bool bass = manager != nullptr && manager->getState().displayState.bassNotation.get();
    texts = computeChordTexts (*chord, scale, bass);
    updateTextLayout();
    repaint();
}

// This text takes the numeral's place in the second line, so the line's width must be measured
// again.
void ChordItem::setSubText (const juce::String& text)
{
    subText = text;
    updateTextLayout();
    repaint();
}

void ChordItem::setDragOverState (int state)
{
    // Clamped because paint() and getBandColourId() derive a glyph and a colour id from it; 0
    // means nothing is dragged over the tile.
    dragOverState = juce::jlimit (0, 3, state);
    repaint();
}

void ChordItem::updateTextLayout()
{
    const auto& line2 = subText.isNotEmpty() ? subText : texts.numeral;
    // Each part is rounded up on its own before 2 pixels are added, so neither is cut off: widths
    // of 10.3 and 6.1 give 11 + 7 + 2 = 20.
    numeralLineWidth = (int) std::ceil (lightFont.getStringWidthFloat (line2)) +
                       (int) std::ceil (suffixFont.getStringWidthFloat (texts.numeralSuffix)) + 2;
    // Fitted here once per text change, so that paint() need not search for a size.
    nameFont = getFittedFont (regularFont, 70, 10.0f, texts.chordName);
}

juce::Colour ChordItem::colourOf (int id) const
{
    return findColour (id);
}

void ChordItem::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A selection change affects only frame and mark, so a repaint will do. A message from
    // anything else recomputes the texts.
    if (manager != nullptr && source == &LassoableSelection::of (*manager))
        repaint();
    else
        updateChordTexts();
}

//==============================================================================
bool ChordItem::isMultiMode() const
{
    return manager != nullptr && LassoableSelection::of (*manager).getNumSelected() > 1 && getSelectionNumber() >= 0;
}

// Decides between sounding this tile alone and playing the selection as a list. startPreview() and
// stopPreview() both ask it, and both check the manager first, which is used here unchecked. An
// Alt press sets deferredPreview and so picks the list whenever tiles are selected.
bool ChordItem::isSinglePreview() const
{
    return LassoableSelection::of (*manager).getNumSelected() == 0 ||
           (! manager->getState().multiSelectModelState.isMultiPreview.get() && ! deferredPreview);
}

int ChordItem::getPreviewTab() const
{
    // A slot previews with its own pattern's settings, whichever pattern is listed or selected.
    auto* holder = findHolder();
    return holder != nullptr ? holder->getHolderTab() : -1;
}

PlayableItem ChordItem::makePreviewItem() const
{
    // A detected chord is previewed from its recording when that holds notes, and from the plain
    // chord otherwise. With neither, an empty item results.
    if (locationType == ChordItemLocation::detected && sourceItem != nullptr && ! sourceItem->getNotes().empty())
        return PlayableItem (*sourceItem);
    return chord != nullptr ? PlayableItem (*chord) : PlayableItem();
}

std::vector<int> ChordItem::getHoverPitches() const
{
    if (manager == nullptr || chord == nullptr || isRest())
        return {};

    // The notes as the preview voices them, which is what the tile sounds.
    auto& transformer = manager->getTransformer();
    auto scratch = std::make_unique<Transformer::ChainScratch>();
    EngineItem rendered;
    transformer.applyTransformsToItem (EngineItem::fromPlayableItem (makePreviewItem()),
                                       transformer.getPreviewParameters(), rendered, *scratch);
    return rendered.toPlayableItem().getPitches (false);
}

// Spreads the given pitches over every octave from 0 to 127: 60 and 64 become 0, 4, 12, 16 and so
// on up to 120 and 124.
std::vector<int> ChordItem::getPitchClassNotes (const std::vector<int>& pitches)
{
    bool classes[12] = {};
    // The remainder of a negative number is negative in C++, so 12 is added before the second
    // modulo: -1 gives 11, not an index before the array.
    for (auto p : pitches)
        classes[((p % 12) + 12) % 12] = true;
    std::vector<int> notes;
    for (int n = 0; n < 128; ++n)
        if (classes[n % 12])
            notes.push_back (n);
    return notes;
}

// Silences what might sound over the preview before starting it: first browser or scale explorer
// playback, then detection, then held mapped keys. Only then does it choose between the single
// preview and the list.
void ChordItem::startPreview()
{
    if (manager == nullptr || chord == nullptr)
        return;

    auto& playback = manager->getPlaybackEngine();
    if (manager->getPlaybackItemIdx() >= 0)
        playback.stop (PlaybackStopRequest::browserAndScaleExplorer, false);

    manager->getAnalyser().stopDetection();

    // A mapped chord still held would sound on under the preview.
    if (manager->getState().mappingState.isMapped.get())
        manager->getMappingController().releaseHeldKeys();

    auto& selection = LassoableSelection::of (*manager);

    if (isSinglePreview())
    {
        manager->getTransformer().startPreview (makePreviewItem(), locationType, index, getPreviewTab());
        return;
    }

    // Both lists are filled in step, so that entry n of one describes entry n of the other. A tile
    // without a chord is therefore left out of both.
    PlaybackEngine::ItemList list;
    PlaybackEngine::OriginList origins;
    for (auto* tile : selection.getSelectedChordItems())
        if (tile->getChord() != nullptr)
        {
            list.push_back (copyOf (tile->getChord()));
            origins.push_back ({tile->getLocationType(), tile->getIndex()});
        }
    // The pressed tile always comes last, even if it is also selected. With three selected tiles
    // that all have chords, it is the fourth entry, the position updateLit() looks for.
    list.push_back (copyOf (chord));
    origins.push_back ({locationType, index});

    // A running progression is stopped before the list starts, so that the two do not overlap.
    if (manager->getProgressionModel().playingSlotIdx.load() >= 0)
        playback.stop (PlaybackStopRequest::all, false);

    playback.play (PlaybackSource::multi, std::move (list), std::move (origins));
    // Names this tile as the one behind the last entry; updateLit() compares against it and the
    // destructor withdraws it.
    playback.setPlaybackChordItem (this);
}

void ChordItem::stopPreview()
{
    if (manager == nullptr || chord == nullptr)
        return;

    // Only a single preview ends with the mouse button. A list keeps playing after the release.
    if (isSinglePreview())
        manager->getTransformer().stopPreview (makePreviewItem(), locationType, index, getPreviewTab());

    // The preview voices a copy of the chord, so nothing is restored here: the chord is shared
    // with its owner (a slot, a chord set) and is never written by the tile.
}

// Collects reasons for being lit from held keys, the progression and list playback; one is enough.
// A tile that is not visible returns early and keeps its last state.
void ChordItem::updateLit()
{
    if (manager == nullptr || ! isVisibleOnDesktop (*this))
        return;

    using namespace ChordItemLocation;
    bool now = false;
    auto& state = manager->getState();
    auto& mapping = state.mappingState;
    auto& progression = manager->getProgressionModel();
    const bool multiTabs = progression.isMultiTabMode();
    auto* holder = findHolder();
    const int holderTab = holder != nullptr ? holder->getHolderTab() : -1;

    // The range test comes first, so that a position without a valid key counts as not held and is
    // never looked up.
    const auto keyHeldAt = [this] (int position)
    {
        const int key = manager->getMappingController().getKeyForDegree (position);
        return key >= 0 && key < 128 && manager->getKeyState().isKeyOn (key, 0);
    };

    if (mapping.isMapped.get())
    {
        const int source = mapping.source.get();

        // A bound tile lights while its key is held; listed patterns bind their slots in one row.
        if (source == locationType)
            now = keyHeldAt (multiTabs && holder != nullptr
                                 ? progression.getBindingIndexOfSlot (holder->getHolderSlot(), holderTab)
                                 : index);
        // The progression tool's first row and the builder's slots light for each other's keys.
        else if (state.modulationState.isModulationOpen.get() && state.modulationState.selectedToolId.get() == 4)
        {
            // Each side asks for the key its partner is bound to: a slot uses its index as the
            // position directly, while a first-row tile has to convert the slot index to its place
            // in the binding.
            if (source == firstModulation && locationType == slot)
                now = keyHeldAt (index);
            else if (source == slot && locationType == firstModulation)
                now = keyHeldAt (progression.getBindingIndexOfSlot (index, -1));
        }
    }

    const int slotPlaying = progression.playingSlotIdx.load();

    // The playing slot is counted from 1, so the tile with index 2 lights at 3. At 0 no tile
    // matches and the other playback sources are examined instead.
    if (slotPlaying >= 0 && slotPlaying == index + 1 && isSlot (locationType))
    {
        // Pads show every pattern: only the playing pattern's column lights.
        const bool selectedTabOnly = locationType != slot || (state.progressionState.isPadOpen.get() && multiTabs);
        // When only the selected pattern may light, a tile without a holder has no known pattern
        // and is not lit here.
        if (! selectedTabOnly || (holder != nullptr && holderTab == progression.selectedTabNum.load()))
            now = true;
    }
    else
    {
        // This number also counts from 1, and its meaning depends on the source: an index in the
        // browser or scale explorer, or a position in the played list for a multi preview.
        const int playing = manager->getPlaybackItemIdx();
        const auto source = manager->getPlaybackSource();
        const int selectionNumber = getSelectionNumber();

        if (playing == index + 1 && source != PlaybackSource::multi)
        {
            // Tiles in different places share the same indices, so the source must fit the tile's
            // location; otherwise tile 3 of every list would light together.
            now = now ||
                  (source == PlaybackSource::browser && (locationType == detected || locationType == chordSet)) ||
                  (source == PlaybackSource::scaleExplorer && locationType == scaleExplorer);
        }
        else if (source == PlaybackSource::multi && selectionNumber >= 0 && playing == selectionNumber + 1)
        {
            // The number may come from the model's order, so it is checked against this list's
            // size before it is used as an index.
            const auto tiles = LassoableSelection::of (*manager).getSelectedChordItems();
            now = now || (selectionNumber < (int) tiles.size() &&
                          tiles[(size_t) selectionNumber]->getLocationType() == locationType);
        }

        // Finds the pressed tile that startPreview() appended after the selection: with three
        // selected, that is position 4.
        auto& selection = LassoableSelection::of (*manager);
        if (manager->getPlaybackEngine().getPlaybackChordItem() == this && source == PlaybackSource::multi &&
            playing == selection.getNumSelected() + 1)
            now = true;
    }

    // Repaints only on a change, so that calling this repeatedly costs little while nothing
    // happens.
    if (now != lit)
    {
        lit = now;
        repaint();
    }
}

//==============================================================================
void ChordItem::mouseEnter (const juce::MouseEvent&)
{
    if (manager == nullptr || chord == nullptr)
        return;

    auto& keys = manager->getKeyState();
    // Cleared first, so that notes left by another tile do not mix with this one's.
    keys.setAllKeys (2, false, false);
    // Kept, so that leaving switches off what entering switched on.
    hoverPitches = getHoverPitches();
    keys.setKeys (hoverPitches, 2, true);
    hoverLit = true;

    // The fretboard also gets the pitch classes in every octave, as a second set of keys beside
    // the sounding pitches.
    if (manager->getState().displayState.instrumentDisplayName.get() == "fretboard")
    {
        keys.setKeys (getPitchClassNotes (hoverPitches), 6, true);
    }
}

void ChordItem::mouseExit (const juce::MouseEvent&)
{
    if (manager == nullptr || chord == nullptr)
        return;

    auto& keys = manager->getKeyState();
    keys.setKeys (hoverPitches, 2, false);
    hoverLit = false;

    // Expands the stored pitches the same way as on entering, so the same keys are addressed.
    if (manager->getState().displayState.instrumentDisplayName.get() == "fretboard")
    {
        keys.setKeys (getPitchClassNotes (hoverPitches), 6, false);
    }
}

// The order of the modifier tests decides when several are held: Ctrl wins over Shift, Shift over
// the context menu, and that over Alt. JUCE counts a Ctrl-click on macOS as a popup click too, so
// testing Ctrl first makes it select there instead of opening the menu. An Alt press makes no
// sound yet, which leaves room for a silent drag.
void ChordItem::mouseDown (const juce::MouseEvent& e)
{
    // Both flags describe one press only, so they are reset before anything can return.
    deferredPreview = false;
    draggedSinceMouseDown = false;

    if (manager == nullptr)
        return;

    auto& selection = LassoableSelection::of (*manager);

    if (e.mods.isCtrlDown())
        selectedOnMouseDown = selection.addToSelectionOnMouseDown (this, e.mods);
    else if (e.mods.isShiftDown())
    {
        if (ChordItemLocation::isSlot (locationType))
            openChordEditor();
    }
    else if (e.mods.isPopupMenu())
        showContextMenu();
    else if (e.mods.isAltDown())
        deferredPreview = true;
    else
        startPreview();
}

void ChordItem::mouseUp (const juce::MouseEvent& e)
{
    if (manager == nullptr)
        return;

    // Completes the selection change that the press left open. Shift can only add the tile, while
    // Ctrl alone toggles it. If the press became a drag, the selection stays as it is.
    if (e.mods.isCtrlDown() && selectedOnMouseDown && ! draggedSinceMouseDown)
    {
        auto& selection = LassoableSelection::of (*manager);
        if (e.mods.isShiftDown())
            selection.addToSelection (this);
        else if (selection.isSelected (this))
            selection.deselect (this);
        else
            selection.addToSelection (this);
    }

    // Neither kind of press started a preview, so there is none to end.
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
        return;

    // An Alt press released without dragging sounds only now. deferredPreview is still set at that
    // point, so with tiles selected the whole list plays even if multi preview is off.
    if (! deferredPreview || e.mouseWasDraggedSinceMouseDown())
        stopPreview();
    else
        startPreview();
}

void ChordItem::mouseDrag (const juce::MouseEvent& e)
{
    if (manager == nullptr || e.mods.isRightButtonDown() || e.mods.isCtrlDown())
        return;

    if (! exceedsDragThreshold (e.position.getDistanceFrom (e.mouseDownPosition)))
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // Drag events keep arriving while the button is down; without this test each one would try to
    // start another drag.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    auto& selection = LassoableSelection::of (*manager);
    selection.altDragFlag = e.mods.isAltDown();

    // Dragging a tile outside the selection clears the selection and carries that tile alone. A
    // selected tile takes the entire selection along.
    if (getSelectionNumber() < 0 || selection.getNumSelected() == 0)
    {
        selection.deselectAll();
        // Converted to ARGB because the fading that follows needs an alpha channel.
        auto image = createComponentSnapshot (getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
        image.multiplyAllAlphas (0.5f);
        draggedSinceMouseDown = true;
        beginDrag (*container, "ChordItem", this, image, nullptr, e.source);
        return;
    }

    const int n = selection.getNumSelected();
    auto multi = std::make_unique<ChordItemMulti> (selection.getSelectedChordItems());
    multi->setBounds (getMultiDragBounds (e.getPosition(), n));
    auto image =
        multi->createComponentSnapshot (multi->getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
    image.multiplyAllAlphas (0.5f);

    const auto& t = manager->getUiTransform();
    // The root of the determinant is the scale factor, also under rotation: a scale of 1.5 has
    // determinant 2.25 and gives 1.5. The offset then becomes (-60, -42), against (-40, -28)
    // unscaled.
    const float s = std::sqrt (std::abs (t.getDeterminant()));
    const juce::Point<int> offset ((int) (-80.0f * s * 0.5f), (int) (-56.0f * s * 0.5f));
    draggedSinceMouseDown = true;
    // The component is the source of the drag and must outlive this call, so the tile takes
    // ownership before the drag begins.
    dragImage = std::move (multi);
    beginDrag (*container, "ChordItemMulti", dragImage.get(), image, &offset, e.source);
}

void ChordItem::beginDrag (juce::DragAndDropContainer& container, const juce::String& description,
                           juce::Component* source, const juce::Image& image, const juce::Point<int>* offset,
                           const juce::MouseInputSource& mouse)
{
    // The false keeps the drag within this window, and the mouse source ties it to the pointer
    // that began it.
    container.startDragging (description, source, juce::ScaledImage (image), false, offset, &mouse);
}

//==============================================================================
void ChordItem::paint (juce::Graphics& g)
{
    // Layers are painted from the back: selection frame, shadows, body, texts, marks, band and
    // outline. A rest is inset by 3 pixels and has no band.
    const int W = getWidth(), H = getHeight();
    const bool dark = manager == nullptr || manager->getState().displayState.darkChordItem.get();
    const bool rest = isRest();
    const auto accent = colourOf (100);
    const int selectionNumber = getSelectionNumber();

    auto frame = rest
                     ? juce::Rectangle<float> (3.0f, 3.0f, (float) juce::jmax (0, W - 6), (float) juce::jmax (0, H - 6))
                     : juce::Rectangle<float> (0.0f, 0.0f, (float) W, (float) H);

    if (selectionNumber >= 0)
    {
        // Two nested fills make the frame: the second is one pixel smaller on each side, so a thin
        // ring of the first stays uncovered.
        g.setColour (colourOf (colourIds::tileSelectionFrame));
        g.fillRoundedRectangle (frame.reduced (1.0f), 6.0f);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 178));
        g.fillRoundedRectangle (frame.reduced (2.0f), 5.0f);
        if (dark)
        {
            g.setColour (whiteOver (accent, 26).withAlpha ((juce::uint8) 64));
            g.fillRoundedRectangle (frame.reduced (2.0f), 5.0f);
        }
    }

    const auto inner = frame.reduced (3.0f);
    // Leaves the top 8 pixels to the band, which a rest does not have.
    const auto body = rest ? inner : inner.withTrimmedTop (8.0f);

    // A tile whose direct parent carries the slotHolder property draws no shadows of its own.
    if (getParentComponent() == nullptr || getParentComponent()->getProperties()["slotHolder"].isVoid())
        drawTileShadows (g, roundedPath (frame.reduced (2.0f), 5.0f), accent, dark);

    g.setGradientFill (dark ? juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 26), 0, 0,
                                                    juce::Colour (0xdedede).withAlpha ((juce::uint8) 13), (float) W,
                                                    (float) H, false)
                            : juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 245), 0, 0,
                                                    juce::Colour (0xdedede).withAlpha ((juce::uint8) 204), (float) W,
                                                    (float) H, false));
    g.fillRoundedRectangle (body, 4.0f);

    // With no band to darken, a lit rest shows it by a tint over its whole face.
    if (rest && lit)
    {
        g.setColour (dark ? juce::Colours::white.withAlpha ((juce::uint8) 26)
                          : juce::Colours::black.withAlpha ((juce::uint8) 38));
        g.fillRoundedRectangle (inner, 2.5f);
    }

    // Texts.
    const int avail = (int) body.getHeight() - 3;
    // For a chord tile 56 high, the body starts at 11 and is 42 high, so avail is 39 and the text
    // starts at 14. With two lines, the name takes 18, the gap 2, and the second line runs from 34
    // for 19 pixels, ending at 53 where the inner frame does.
    const int textY = (int) body.getY() + 3;
    g.setFont (nameFont);

    if (texts.numeral.isEmpty() && subText.isEmpty())
    {
        g.setColour (dark ? juce::Colours::white : colourOf (colourIds::tileLine));
        g.drawText (texts.chordName,
                    juce::Rectangle<int> ((int) inner.getX(), textY, (int) inner.getWidth(), juce::jmin (36, avail)),
                    juce::Justification::centred, true);
    }
    else
    {
        const int n = juce::jmin (18, avail);
        g.setColour (dark ? juce::Colours::white : colourOf (colourIds::tileName));
        g.drawText (texts.chordName, juce::Rectangle<int> ((int) inner.getX(), textY, (int) inner.getWidth(), n),
                    juce::Justification::centredBottom, true);

        // On a low tile the name is served first; gap and second line share what remains and may
        // shrink to nothing.
        const int r = avail - n, gap = juce::jmin (2, r);
        const juce::Rectangle<int> line2 (2 * (int) inner.getX() + ((int) inner.getWidth() - numeralLineWidth) / 2,
                                          textY + n + gap, numeralLineWidth, juce::jmax (0, r - gap));
        g.setColour (dark ? juce::Colours::white.withAlpha ((juce::uint8) 128) : colourOf (colourIds::tileLine));
        g.setFont (subText.isNotEmpty() ? regularFont : lightFont);
        g.drawText (subText.isNotEmpty() ? subText : texts.numeral, line2, juce::Justification::centredLeft, true);
        g.setFont (suffixFont);
        // The box is as wide as both parts together, so the suffix, set to the right, follows the
        // left-aligned numeral, and the top alignment raises it like a superscript.
        g.drawText (texts.numeralSuffix, line2, juce::Justification::topRight, true);
    }

    const bool restName = texts.chordName == "Rest";
    // Marks on a rest sit 2 pixels further in, to suit its inset frame.
    const int k = restName ? 7 : 5, e = restName ? 4 : 2;

    if (selectionIndex >= 0 && showSelectionIndex && manager != nullptr &&
        LassoableSelection::of (*manager).getNumSelected() > 1)
    {
        g.setColour (colourOf (colourIds::tileMark));
        // The first tile of the selection gets a glyph and the others their number counted from 1,
        // so index 2 reads "3".
        if (selectionIndex == 0)
        {
            g.setFont (getIconFontLight (8.0f));
            g.drawText (juce::String::charToString ((juce::juce_wchar) 0xf047),
                        juce::Rectangle<int> (k, 0, W - k, H - k), juce::Justification::bottomLeft, false);
        }
        else
        {
            g.setFont (getBoldFont (12.0f));
            g.drawText (juce::String (selectionIndex + 1), juce::Rectangle<int> (k, 0, W - k, H - e),
                        juce::Justification::bottomLeft, false);
        }
    }

    if (dragOverState >= 1 && dragOverState <= 3)
    {
        // The order must match the three drag-over band colours, since the same state picks both.
        static constexpr juce::juce_wchar glyphs[] = {0xf00d, 0xf0ec, 0xf055};
        g.setColour (colourOf (colourIds::tileMark));
        g.setFont (getIconFontSolid (10.0f));
        g.drawText (juce::String::charToString (glyphs[dragOverState - 1]), juce::Rectangle<int> (0, 0, W - k, H - k),
                    juce::Justification::bottomRight, false);
    }

    if (! rest)
    {
        const float bandWidth = (float) (W - 6), bandHeight = (float) juce::jmin (11, H - 6);
        const bool hasScale = manager != nullptr && manager->hasSelectedScale();
        const auto c = colourOf (getBandColourId (hasScale, texts, dragOverState));

        juce::Path band;
        band.addRoundedRectangle (3.0f, 3.0f, bandWidth, bandHeight, 4.0f);
        // Squares off the lower corners by laying a rectangle over them. At the usual band height
        // of 11 it covers y from 9 to 14, and only the top corners stay round.
        const float square = juce::jmin (5.0f, bandHeight);
        band.addRectangle (3.0f, 3.0f + bandHeight - square, bandWidth, square);
        g.setGradientFill (juce::ColourGradient (c.overlaidWith (juce::Colours::white.withAlpha (alphaOf (0.1f))), 0, 0,
                                                 c, 40, 28, false));
        g.fillPath (band);

        g.setColour (juce::Colours::white.withAlpha (alphaOf (dark ? 0.2f : 0.6f)));
        g.drawLine (3.0f, bandHeight + 3.0f, bandWidth + 3.0f, bandHeight + 3.0f, 0.5f);

        if (lit)
        {
            // The same shape one pixel further in, so that a rim of the normal band colour
            // surrounds the darker fill.
            juce::Path litBand;
            litBand.addRoundedRectangle (4.0f, 4.0f, bandWidth - 2.0f, bandHeight - 2.0f, 3.0f);
            const float h = juce::jmin (4.0f, bandHeight - 2.0f);
            litBand.addRectangle (4.0f, 4.0f + bandHeight - 2.0f - h, bandWidth - 2.0f, h);
            g.setColour (c.darker (0.4f).darker (0.4f));
            g.fillPath (litBand);
        }
    }

    const float outlineAlpha = texts.numeral.isEmpty() ? 0.2f : (dark ? 0.18f : 0.4f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (outlineAlpha), 0, 0,
                                             juce::Colour (0xd8d8d8).withAlpha (outlineAlpha), 0, (float) H, false));
    g.drawRoundedRectangle (frame.reduced (3.5f), 3.0f, 0.5f);
}

// Settles whether the edit button shows, so a change of the editing state takes effect on it once
// this runs again. It shows only on plain slots, while a chord is being edited and the matrix is
// closed.
void ChordItem::resized()
{
    const bool editing = manager != nullptr && manager->getState().displayState.isEditingChord.get() &&
                         locationType == ChordItemLocation::slot &&
                         ! manager->getState().progressionState.isMatrixOpen.get();
    if (! editing)
    {
        editButton.setVisible (false);
        return;
    }

    auto* holder = findHolder();
    if (holder == nullptr)
        return;

    auto& progression = manager->getProgressionModel();
    // The slot already open in the editor needs no button. Both tab and index must match, because
    // every pattern has a slot with the same index.
    if (holder->getHolderTab() == progression.isEditingTabNum.load() &&
        holder->getHolderSlot() == progression.isEditingIndex.load())
    {
        editButton.setVisible (false);
        return;
    }

    // On a rest the button moves 3 pixels in and down with the frame: at width 92 its x is 61
    // instead of 64.
    editButton.setBounds (isRest() ? juce::Rectangle<int> (getWidth() - 31, 6, 25, 25)
                                   : juce::Rectangle<int> (getWidth() - 28, 3, 25, 25));
    editButton.setVisible (true);
}

void ChordItemEditButton::paintButton (juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    juce::Path clip;
    clip.addRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 3.0f);
    // Clipping first rounds the triangle's outer corner along with the button.
    g.reduceClipRegion (clip);

    juce::Path corner;
    corner.addTriangle (5.0f, 0.0f, (float) w, 0.0f, (float) w, (float) (h - 5));
    g.setColour (juce::Colour (0xffffa500));
    g.fillPath (corner);

    juce::GlyphArrangement glyphs;
    // The word is turned into an outline because a path can be rotated to follow the triangle's
    // slanted edge.
    glyphs.addLineOfText (getBoldFont (8.0f), "Edit", 0.0f, 0.0f);
    juce::Path word;
    glyphs.createPath (word);
    const int q = w / 2, q2 = h / 2;
    word.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi / 4.0f,
                                                          (float) w + (float) q / 2.0f - (float) q - 5.0f,
                                                          (float) q2 / 2.0f - 3.0f)
                             .translated ((float) w / 4.0f, (float) h / 2.0f));
    g.setColour (juce::Colours::white);
    g.fillPath (word);
}

// Climbs all ancestors and returns the nearest holder, so other components may lie between it and
// the tile. Null means the tile stands outside the slots.
SlotTileHolder* ChordItem::findHolder() const
{
    for (auto* p = getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (auto* holder = dynamic_cast<SlotTileHolder*> (p))
            return holder;
    return nullptr;
}

void ChordItem::openChordEditor()
{
    if (manager == nullptr)
        return;

    auto& progression = manager->getProgressionModel();
    if (ChordItemLocation::isSlot (locationType) || locationType == ChordItemLocation::slotLike)
    {
        // Index and tab are stored before the editor opens, so that it finds its target in place.
        // Without a holder the stored tab stays unchanged.
        progression.isEditingIndex.exchange (index);
        if (auto* holder = findHolder())
            progression.isEditingTabNum.exchange (holder->getHolderTab());
    }
    else
    {
        // Tiles elsewhere belong to no slot, which -1 tells the editor.
        progression.isEditingIndex.exchange (-1);
    }
    manager->setChordEditorOpen (true);
}

//==============================================================================
RestChordItem::RestChordItem (HarvexManager* managerToUse, int indexToUse, int location)
    : ChordItem (managerToUse, getRestChord(), indexToUse, location, nullptr)
{
}

} // namespace harvex
