/*
 * Draws the chord and note tiles of the browser and progression views and turns mouse input on
 * them into previews, drags, selection changes and menu commands. The tiles of a manager share one
 * selection set and one light poll, both looked up through that manager; a tile joins the poll in
 * its constructor and leaves both in its destructor. Texts and fonts are worked out when the
 * chord, scale or sub text changes, and painting then reads the stored results. A right click
 * builds a menu whose ids encode positions in lists kept beside it, so the same lists must still
 * exist when the chosen id comes back. Playback positions count from one while tile indices count
 * from zero, which is why the lighting code compares against index plus one.
 */
#include "ui/browser/ChordTiles.h"

#include "core/HarvexManager.h"
#include "theory/ChordAnalysis.h"
#include "theory/Scale.h"
#include "theory/ScaleLookups.h"
#include "theory/TheoryTables.h"
#include "theory/VoicingShape.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/HarvexPopup.h"
#include "ui/shell/kit/Visibility.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace harvex
{

namespace
{
    juce::String glyph (juce::juce_wchar code)
    {
        // The braces and brackets are markup inside the menu text, placed in front of the words of
        // an entry.
        return "{(" + juce::String::charToString (code) + ")}";
    }

    ChordPtr copyOf (const ChordPtr& chord)
    {
        // Null stays null. Otherwise the caller gets a Chord object of its own, so replacing notes
        // on it does not reach the chord a tile shares with a slot or a chord set.
        return chord != nullptr ? std::make_shared<Chord> (*chord) : nullptr;
    }

    // Alphas given as fractions become bytes by rounding.
    juce::uint8 alphaOf (float fraction)
    {
        // A fraction of 0.2 gives 51 and 0.6 gives 153. Fractions outside 0 to 1 would not fit the
        // byte.
        return (juce::uint8) juce::roundToInt (fraction * 255.0f);
    }

    juce::Colour whiteOver (juce::Colour c, int alpha)
    {
        // White is opaque, so the result is opaque too: a white tinted by the colour. With alpha
        // 26 about a tenth of the colour shows. Callers that need transparency set it afterwards
        // with withAlpha.
        return juce::Colours::white.overlaidWith (c.withAlpha ((juce::uint8) alpha));
    }

    juce::Path roundedPath (juce::Rectangle<float> r, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (r, corner);
        return p;
    }

    void drawTileShadows (juce::Graphics& g, const juce::Path& path, juce::Colour accent, bool dark)
    {
        // Two one-pixel shadows give the tile its raised edge: a light one shifted up and left,
        // tinted by the accent, and a black one shifted down and right. Both are fainter on dark
        // tiles.
        juce::DropShadow (whiteOver (accent, 26).withAlpha ((juce::uint8) (dark ? 19 : 31)), 1, {-1, -1})
            .drawForPath (g, path);
        juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) (dark ? 38 : 56)), 1, {1, 1})
            .drawForPath (g, path);
    }
} // namespace

//==============================================================================
LassoableSelection::LassoableSelection (HarvexManager* manager)
    : model (manager != nullptr ? &MultiSelectModel::of (*manager) : nullptr)
{
    // Installed just when the model has no such function yet, so one that was set earlier stays in
    // force.
    if (model != nullptr && model->isCtrlHeld == nullptr)
        model->isCtrlHeld = [] { return juce::ModifierKeys::currentModifiers.isCtrlDown(); };
}

LassoableSelection::~LassoableSelection() = default;

LassoableSelection& LassoableSelection::of (HarvexManager& manager)
{
    // The set is created on first use and owned by the model, so callers with the same manager
    // share one selection. The cast below relies on lassoSet holding nothing but a
    // LassoableSelection.
    auto& model = MultiSelectModel::of (manager);

    if (model.lassoSet == nullptr)
        model.lassoSet = std::make_shared<LassoableSelection> (&manager);

    return *static_cast<LassoableSelection*> (model.lassoSet.get());
}

// The base set calls this after the item has been added. Refusing it therefore means taking it out
// again, which in turn runs itemDeselected for the same item.
void LassoableSelection::itemSelected (Lassoable* item)
{
    // One kind of item at a time: what the model refuses leaves the set at once.
    if (model != nullptr && ! model->itemSelected (item))
        deselect (item);
}

void LassoableSelection::itemDeselected (Lassoable* item)
{
    // Keeps the model's own ordered list in step with the set. While replaceItem has cleared the
    // model pointer, this does nothing.
    if (model != nullptr)
        model->itemDeselected (item);
}

void LassoableSelection::replaceItem (Lassoable* old, Lassoable* fresh)
{
    // Swaps a selected tile for its successor, for instance when a tile is rebuilt. Nothing
    // happens if either is null, if the old one is not selected, or if the new one already is,
    // since the set would then hold it twice.
    if (old == nullptr || fresh == nullptr || ! isSelected (old) || isSelected (fresh))
        return;

    // This is a copy of the array, so the set itself still holds the old tile until the assignment
    // below.
    auto items = getItemArray();
    items.set (items.indexOf (old), fresh);

    // The model keeps the old tile's place for the new one; the plain set follows quietly.
    auto* kept = model;
    // The base assignment reports the old item as deselected and the new one as selected. With the
    // model pointer cleared both hooks do nothing, so the model does not drop the old tile and
    // append the new one at the end. The pointer must be restored before itemReplaced is called.
    model = nullptr;
    SelectedItemSet<Lassoable*>::operator= (SelectedItemSet<Lassoable*> (items));
    model = kept;

    if (model != nullptr)
    {
        model->itemReplaced (old, fresh);
        // The number shown on the tile comes from the model's chord list. The new tile also takes
        // over whether the old one showed its number; a replaced note tile fails the cast and gets
        // none.
        const auto position = model->getChordItems().indexOf (fresh);
        if (auto* tile = dynamic_cast<ChordItem*> (old); tile != nullptr && position >= 0)
            fresh->setSelectionIndex (position, tile->showSelectionIndex);
    }
}

std::vector<ChordItem*> LassoableSelection::getSelectedChordItems() const
{
    // Returns tiles in the model's order if there is a model, and otherwise in the order of the
    // plain set. Items that are not chord tiles are dropped by the casts. The vector is a copy,
    // but the pointers in it are not owned and go stale once a tile is deleted.
    std::vector<ChordItem*> tiles;

    if (model != nullptr)
    {
        for (auto* item : model->getSelectedChordItems())
            if (auto* tile = dynamic_cast<ChordItem*> (item))
                tiles.push_back (tile);
        return tiles;
    }

    for (auto* item : *this)
        if (auto* tile = dynamic_cast<ChordItem*> (item))
            tiles.push_back (tile);
    return tiles;
}

std::vector<ChordPtr> LassoableSelection::getSelectedChords() const
{
    // Tiles without a chord are skipped, so the result can be shorter than the list of selected
    // tiles and its positions need not match it. The chords are copies that the caller may change.
    std::vector<ChordPtr> chords;
    for (auto* tile : getSelectedChordItems())
        if (tile->getChord() != nullptr)
            chords.push_back (copyOf (tile->getChord()));
    return chords;
}

std::vector<ChordPtr> LassoableSelection::getSelectedNonRestChords() const
{
    std::vector<ChordPtr> chords;
    // Same copies without the rests. The menu uses this count for voicing, and the common scale
    // search uses these chords.
    for (auto* tile : getSelectedChordItems())
        if (tile->getChord() != nullptr && ! tile->isRest())
            chords.push_back (copyOf (tile->getChord()));
    return chords;
}

//==============================================================================
ChordTexts computeChordTexts (const Chord& chord, const std::shared_ptr<Scale>& scale, bool bassNotation)
{
    ChordTexts t;

    // A rest has no root to name, so it returns early and leaves the numeral fields at their
    // defaults. Painting later compares the name with this exact text to choose its margins.
    if (chord.isRest())
    {
        t.chordName = "Rest";
        return t;
    }

    const auto& voicing = chord.getVoicing();
    // A chord voiced as a modulation gets a name but no numeral, even if the scale contains it.
    const bool modulation = voicing != nullptr && voicing->kind == "modulation";

    if (scale != nullptr && ! modulation && chord.getRoot() != nullptr && chord.getType() != nullptr)
    {
        // containsChord takes a shared pointer, while this function has just a reference, so a
        // copy is wrapped for the question.
        const auto shared = std::make_shared<Chord> (chord);
        const bool diatonic = scale->containsChord (shared);

        // Two cases earn a numeral: the whole chord lies in the scale, or just its root does. In
        // the second case isDiatonic stays false while hasNumeral becomes true, and
        // getBandColourId uses that pair to pick a separate colour.
        if (diatonic || scale->containsNote (chord.getRoot()))
        {
            t.isDiatonic = diatonic;
            // Degrees count from one and the table from zero, so degree 5 reads entry 4; the
            // modulo wraps degrees beyond the table. A degree below one leaves the numeral empty,
            // but the suffix and hasNumeral are still set.
            const int d = scale->getDegreeOfNote (chord.getRoot()->pitchClass);
            const auto& table = romanNumerals();

            if (d >= 1)
                t.numeral = table[(d - 1) % table.size()];

            t.numeralSuffix = chord.getType()->superscript;

            // Case carries the chord quality: minor types show their numeral in lower case. The
            // suffix is left as the type gives it.
            if (chord.getType()->isMinor)
                t.numeral = t.numeral.toLowerCase();

            t.hasNumeral = true;
        }
    }

    // Reached with or without a numeral and also when scale is null, so each chord other than a
    // rest gets its name here.
    t.chordName = chord.getNameInScale (scale, bassNotation);
    return t;
}

juce::String getChordItemTooltip (int location)
{
    using namespace ChordItemLocation;

    // The first match wins. Locations in the detected to scaleExplorer range and the modulation
    // range can be dragged into a progression, slots offer editing instead, and a location that
    // matches none of the tests gets an empty tooltip.
    if ((location >= detected && location <= scaleExplorer) ||
        (location >= firstModulation && location <= lastModulation))
        return "Click to listen\nDrag to add to progression";
    if (isSlot (location))
        return "Click to listen\nRight-click to edit";
    if (location == none || location == slotLike)
        return "Click to listen";
    return {};
}

int getBandColourId (bool hasScale, const ChordTexts& texts, int dragOverState)
{
    // Drag feedback takes precedence over the scale colours. States 1, 2 and 3 map to the ids
    // ending in C05, C06 and C07.
    if (dragOverState >= 1 && dragOverState <= 3)
        return 0x0C010C05 + dragOverState - 1;
    // Outside the scale, a chord whose root still belongs to it gets the C04 colour and one
    // without a numeral gets C03. Diatonic chords, and all chords while no scale is selected, use
    // C01.
    if (hasScale && ! texts.isDiatonic)
        return texts.hasNumeral ? 0x0C010C04 : 0x0C010C03;
    return 0x0C010C01;
}

bool exceedsDragThreshold (float distance) noexcept
{
    // The distance is rounded first, so 14.4 pixels still counts as a click and 14.6 starts a
    // drag.
    return juce::roundToInt (distance) > 14;
}

juce::Rectangle<int> getMultiDragBounds (juce::Point<int> mouse, int count) noexcept
{
    // Centres the row on the mouse with 92 pixels per tile, the same step ChordItemMulti::resized
    // uses. For three tiles and a mouse at (200, 100) the result is x 62, y 72, width 276 and
    // height 56.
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
    // The fonts must be set before updateChordTexts, because the layout it triggers measures text
    // with the light and suffix fonts and fits the name from the regular one.
    regularFont = getRegularFont (16.0f);
    lightFont = getLightFont (16.0f);
    suffixFont = lightFont.withHeight (12.0f);
    updateChordTexts();

    addAndMakeVisible (editButton);
    editButton.onClick = [this] { openChordEditor(); };
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setTooltip (getChordItemTooltip (location));

    // Without a manager the tile still draws its chord name, but it joins no selection, poll or
    // scale callback, and its mouse handlers do nothing.
    if (manager != nullptr)
    {
        // The hub drops its scale listeners when the scale changes; the property carries the change.
        auto& state = manager->getState();
        scaleCallback = state.addPropertyCallback (state.displayState.selectedScale, [this] { updateChordTexts(); });
        // A selection change repaints the tile through changeListenerCallback, so the selection
        // plate and number stay current. The destructor has to undo this registration and the two
        // beside it.
        LassoableSelection::of (*manager).addChangeListener (this);
        TileLightPoll::of (*manager).add (this);
    }
}

ChordItem::~ChordItem()
{
    if (manager != nullptr)
    {
        // The poll holds plain pointers, so the tile leaves it first; a later tick would otherwise
        // call updateLit on a deleted tile.
        TileLightPoll::of (*manager).remove (this);
        auto& selection = LassoableSelection::of (*manager);
        // The listener goes before the deselect, so that the change message caused by the tile's
        // own removal is not sent to it.
        selection.removeChangeListener (this);
        selection.deselect (this);
        // A list that is still playing no longer names a tile that is gone.
        auto& playback = manager->getPlaybackEngine();
        if (playback.getPlaybackChordItem() == this)
            playback.setPlaybackChordItem (nullptr);
        manager->getState().removePropertyCallback (manager->getState().displayState.selectedScale, scaleCallback);

        // A tile deleted under the pointer gets no mouseExit, and its hover keys would stay lit.
        // The pitches are read from the chord once more, so the chord must still be the one that
        // lit them.
        if (hoverLit)
            manager->getKeyState().setKeys (getHoverPitches(), 2, false);
    }
}

bool ChordItem::isRest() const noexcept
{
    // A tile without a chord does not count as a rest, so callers that need a chord still have to
    // test for null.
    return chord != nullptr && chord->isRest();
}

int ChordItem::getSelectionNumber() const
{
    if (manager == nullptr)
        return -1;

    auto& selection = LassoableSelection::of (*manager);
    // The position counts chord tiles in the model's order, starting at zero, and is -1 for a tile
    // that is not selected. Without a model the plain set's order is used, and there the item has
    // to be looked up as a Lassoable.
    return selection.getModel() != nullptr ? selection.getModel()->getChordItems().indexOf (this)
                                           : selection.getItemArray().indexOf ((Lassoable*) this);
}

bool ChordItem::getSelectionSlot (int& tab, int& slot) const
{
    // Just a tile inside a slot holder has a slot. For other tiles the result is false and both
    // output arguments keep the values they came with.
    if (auto* holder = findHolder())
    {
        tab = holder->getHolderTab();
        slot = holder->getHolderSlot();
        return true;
    }

    return false;
}

void ChordItem::setSelectionIndex (int newIndex, bool show)
{
    selectionIndex = newIndex;
    // A negative index means not numbered, so the flag is cleared with it whatever the caller
    // asked for.
    showSelectionIndex = newIndex >= 0 && show;
    repaint();
}

void ChordItem::updateChordTexts()
{
    // With no chord the old texts stay as they are. Otherwise the texts come first, then the
    // layout that measures them, then the repaint that draws with both.
    if (chord == nullptr)
        return;

    const auto scale = manager != nullptr ? manager->getSelectedScale() : nullptr;
    const bool bass = manager != nullptr && manager->getState().displayState.bassNotation.get();
    texts = computeChordTexts (*chord, scale, bass);
    updateTextLayout();
    repaint();
}

void ChordItem::setSubText (const juce::String& text)
{
    // A sub text takes the numeral's place on the second line, which changes the line's width, so
    // the layout is measured again. An empty text brings the numeral back.
    subText = text;
    updateTextLayout();
    repaint();
}

void ChordItem::setDragOverState (int state)
{
    // Painting indexes a table of three glyphs with this state minus one, so it must stay within 0
    // to 3. Zero means that nothing is dragged over the tile.
    dragOverState = juce::jlimit (0, 3, state);
    repaint();
}

void ChordItem::updateTextLayout()
{
    // The second line holds the numeral or sub text and, to its right, the suffix in the smaller
    // font. Each width is rounded up before adding, plus 2 pixels of space: 14.2 and 8.6 become 15
    // + 9 + 2 = 26. Painting centres the line by this number.
    const auto& line2 = subText.isNotEmpty() ? subText : texts.numeral;
    numeralLineWidth = (int) std::ceil (lightFont.getStringWidthFloat (line2)) +
                       (int) std::ceil (suffixFont.getStringWidthFloat (texts.numeralSuffix)) + 2;
    nameFont = getFittedFont (regularFont, 70, 10.0f, texts.chordName);
}

juce::Colour ChordItem::colourOf (int id) const
{
    return findColour (id);
}

void ChordItem::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A change of selection alters just the look, so a repaint is enough. A message from another
    // broadcaster is taken as a change that may affect the texts.
    if (manager != nullptr && source == &LassoableSelection::of (*manager))
        repaint();
    else
        updateChordTexts();
}

//==============================================================================
bool ChordItem::isMultiMode() const
{
    // Both parts matter: at least two items are selected and this tile is one of them. A command
    // on a tile outside the selection therefore acts on that tile alone, even while others are
    // selected.
    return manager != nullptr && LassoableSelection::of (*manager).getNumSelected() > 1 && getSelectionNumber() >= 0;
}

bool ChordItem::isSinglePreview() const
{
    // The manager is used unchecked, so callers must test it first, as startPreview and
    // stopPreview do. With nothing selected the preview is single. With a selection it is single
    // unless the multi preview option is on or the click was held back by Alt.
    return LassoableSelection::of (*manager).getNumSelected() == 0 ||
           (! manager->getState().multiSelectModelState.isMultiPreview.get() && ! deferredPreview);
}

PlayableItem ChordItem::makePreviewItem() const
{
    // A detected tile previews the recorded item it came from, with that item's own notes, not the
    // chord derived from it. If the recording is missing or empty the chord is used, and without a
    // chord the item is empty.
    if (locationType == ChordItemLocation::detected && sourceItem != nullptr && ! sourceItem->getNotes().empty())
        return PlayableItem (*sourceItem);
    return chord != nullptr ? PlayableItem (*chord) : PlayableItem();
}

std::vector<int> ChordItem::getHoverPitches() const
{
    return chord != nullptr ? chord->getPitches (false) : std::vector<int>{};
}

std::vector<int> ChordItem::getPitchClassNotes() const
{
    bool classes[12] = {};
    // Adding 12 and taking the remainder again keeps negative pitches in range: -1 gives class 11
    // instead of a negative array index.
    for (auto p : getHoverPitches())
        classes[((p % 12) + 12) % 12] = true;
    std::vector<int> notes;
    // Lists each of the 128 note numbers whose class occurs in the chord. For pitches 60, 64 and
    // 67 that is 0, 4, 7, 12, 16, 19 and so on.
    for (int n = 0; n < 128; ++n)
        if (classes[n % 12])
            notes.push_back (n);
    return notes;
}

void ChordItem::startPreview()
{
    if (manager == nullptr || chord == nullptr)
        return;

    auto& playback = manager->getPlaybackEngine();
    // A browser or scale explorer item may still be sounding; it is stopped before the new preview
    // begins.
    if (manager->getPlaybackItemIdx() >= 0)
        playback.stop ("stopBrowserAndScaleExplorer", false);

    manager->getAnalyser().stopDetection();

    auto& selection = LassoableSelection::of (*manager);

    if (isSinglePreview())
    {
        // stopPreview passes the same item, location and index when it ends this preview, so the
        // two calls have to be changed together.
        manager->getTransformer().startPreview (makePreviewItem(), locationType, index, -1);
        return;
    }

    // The two lists run in parallel: entry i of the origins tells where chord i came from. A tile
    // without a chord must be left out of both.
    PlaybackEngine::ItemList list;
    PlaybackEngine::OriginList origins;
    for (auto* tile : selection.getSelectedChordItems())
        if (tile->getChord() != nullptr)
        {
            list.push_back (copyOf (tile->getChord()));
            origins.push_back ({tile->getLocationType(), tile->getIndex()});
        }
    // The pressed tile's chord goes last, after the selection. If the tile is itself selected it
    // sounds twice, once in its place and once at the end. updateLit relies on this and expects it
    // at the number of selected items plus one.
    list.push_back (copyOf (chord));
    origins.push_back ({locationType, index});

    if (manager->getProgressionModel().playingSlotIdx.load() >= 0)
        playback.stop ("all", false);

    playback.play (PlaybackSource::multi, std::move (list), std::move (origins));
    // Marks this tile as the one behind the last list entry. updateLit lights it by this mark, and
    // the destructor clears the mark if the tile goes first.
    playback.setPlaybackChordItem (this);
}

void ChordItem::stopPreview()
{
    if (manager == nullptr || chord == nullptr)
        return;

    // Releasing the button ends a single preview. A list started for a whole selection is not
    // stopped here and plays on.
    if (isSinglePreview())
        manager->getTransformer().stopPreview (makePreviewItem(), locationType, index, -1);

    // The preview voices a copy of the chord, so nothing is restored here: the chord is shared
    // with its owner (a slot, a chord set) and is never written by the tile.
}

TileLightPoll::~TileLightPoll()
{
    // Ends the callbacks before the tile lists are destroyed, since the callback walks both of
    // them.
    stopTimer();
}

TileLightPoll& TileLightPoll::of (HarvexManager& manager)
{
    // One poll per manager serves all its tiles, so there is a single timer however many tiles
    // exist.
    return manager.getInstanceObject<TileLightPoll>();
}

void TileLightPoll::add (ChordItem* tile)
{
    // The pointer is stored without a check for duplicates and is not owned. Each tile adds itself
    // in its constructor and must remove itself before it dies.
    chordTiles.push_back (tile);
    update();
}

void TileLightPoll::remove (ChordItem* tile)
{
    // Takes out each entry equal to the tile; an unknown tile changes nothing. The update
    // afterwards stops the timer when this was the last tile.
    chordTiles.erase (std::remove (chordTiles.begin(), chordTiles.end(), tile), chordTiles.end());
    update();
}

void TileLightPoll::add (NoteItem* tile)
{
    noteTiles.push_back (tile);
    update();
}

void TileLightPoll::remove (NoteItem* tile)
{
    noteTiles.erase (std::remove (noteTiles.begin(), noteTiles.end(), tile), noteTiles.end());
    update();
}

void TileLightPoll::update()
{
    // The timer runs just while there are tiles. It is not started again while running, because a
    // restart would begin the interval anew, and building a long row of tiles would keep pushing
    // the next tick back.
    if (getNumTiles() == 0)
        stopTimer();
    else if (! isTimerRunning())
        startTimer (intervalMs);
}

void TileLightPoll::timerCallback()
{
    // By index: a lit rule only repaints, but a tile that went must not be reached through a copy.
    for (size_t i = 0; i < chordTiles.size(); ++i)
        chordTiles[i]->updateLit();
    for (size_t i = 0; i < noteTiles.size(); ++i)
        noteTiles[i]->updateLit();
}

void ChordItem::updateLit()
{
    // A hidden tile is skipped and keeps its old state until the first tick at which it is visible
    // again.
    if (manager == nullptr || ! isVisibleOnDesktop (*this))
        return;

    bool now = false;
    const int slotPlaying = manager->getProgressionModel().playingSlotIdx.load();
    auto& mapping = manager->getState().mappingState;

    // A tile bound to the keys lights while its key is held.
    if (mapping.isMapped.get() && mapping.source.get() == locationType)
    {
        // The mapping may have no key for this index, so the number is checked against 0 to 127
        // before the key state is asked.
        const int key = manager->getMappingController().getKeyForDegree (index);
        now = key >= 0 && key < 128 && manager->getKeyState().isKeyOn (key, 0);
    }

    // The playing slot number counts from one, so the tile with index 3 lights at 4. A value of
    // zero lights no tile.
    if (slotPlaying >= 0 && slotPlaying == index + 1 && ChordItemLocation::isSlot (locationType))
    {
        now = true;
    }
    else
    {
        const int playing = manager->getPlaybackItemIdx();
        const auto source = manager->getPlaybackSource();
        const int selectionNumber = getSelectionNumber();

        // For lists other than a multi selection, the playing position matches the tile's index
        // plus one. Since browser and scale explorer tiles can share an index, the playback source
        // must also fit the tile's location.
        if (playing == index + 1 && source != PlaybackSource::multi)
        {
            now = (source == PlaybackSource::browser &&
                   (locationType == ChordItemLocation::detected || locationType == ChordItemLocation::chordSet)) ||
                  (source == PlaybackSource::scaleExplorer && locationType == ChordItemLocation::scaleExplorer);
        }
        else if (source == PlaybackSource::multi && selectionNumber >= 0 && playing == selectionNumber + 1)
        {
            // In a multi selection list the position follows the selection order instead of the
            // tile's index. The tile at that position is looked up again, with a bounds check
            // because the selection can change while the list plays.
            const auto tiles = LassoableSelection::of (*manager).getSelectedChordItems();
            now = selectionNumber < (int) tiles.size() &&
                  tiles[(size_t) selectionNumber]->getLocationType() == locationType;
        }

        // Covers the tile whose press started the list. With three selected items its chord is
        // entry 4, so it lights at position 4 even if it is not selected itself.
        auto& selection = LassoableSelection::of (*manager);
        if (manager->getPlaybackEngine().getPlaybackChordItem() == this && source == PlaybackSource::multi &&
            playing == selection.getNumSelected() + 1)
            now = true;
    }

    // This runs on each tick of the poll, so the tile repaints just when its state flips.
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
    // Layer 2 holds the hover keys. It is cleared first, because a tile that was left without an
    // exit event may still have keys lit there.
    keys.setAllKeys (2, false, false);
    keys.setKeys (getHoverPitches(), 2, true);
    hoverLit = true;

    // The fretboard view also gets the chord's pitch classes in all octaves, on layer 6, beside
    // the exact pitches on layer 2.
    if (manager->getState().displayState.instrumentDisplayName.get() == "fretboard")
    {
        keys.setKeys (getPitchClassNotes(), 6, true);
    }
}

void ChordItem::mouseExit (const juce::MouseEvent&)
{
    if (manager == nullptr || chord == nullptr)
        return;

    auto& keys = manager->getKeyState();
    // Turns off the pitches that mouseEnter turned on, read from the chord again. Clearing
    // hoverLit tells the destructor that nothing is left to switch off.
    keys.setKeys (getHoverPitches(), 2, false);
    hoverLit = false;

    if (manager->getState().displayState.instrumentDisplayName.get() == "fretboard")
    {
        keys.setKeys (getPitchClassNotes(), 6, false);
    }
}

void ChordItem::mouseDown (const juce::MouseEvent& e)
{
    // Both flags describe one press and are reset at its start, so that a release does not act on
    // what an earlier press left behind.
    deferredPreview = false;
    draggedSinceMouseDown = false;

    if (manager == nullptr)
        return;

    auto& selection = LassoableSelection::of (*manager);

    // The order of the tests matters. Ctrl comes first because on macOS a Ctrl click also counts
    // as a popup menu click and would open the menu instead of selecting. Alt just marks the
    // preview as deferred, and mouseUp starts it if no drag came in between.
    if (e.mods.isCtrlDown())
        selectedOnMouseDown = selection.addToSelectionOnMouseDown (this, e.mods);
    else if (e.mods.isShiftDown())
        return; // the chord editor opens from slot tiles, which the builder owns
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

    // addToSelectionOnMouseDown returns true just for a tile that was already selected, so the
    // decision waits until release. A tile added by this press returned false and is left alone
    // here; without that test the release would deselect it at once. With Shift held as well the
    // tile stays selected.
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

    // Menu and Ctrl presses started no preview, so there is none to stop.
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
        return;

    // A plain press has sounded since mouseDown and ends here. An Alt click without movement
    // starts its preview now, and an Alt drag starts none.
    if (! deferredPreview || e.mouseWasDraggedSinceMouseDown())
        stopPreview();
    else
        startPreview();
}

void ChordItem::mouseDrag (const juce::MouseEvent& e)
{
    if (manager == nullptr || e.mods.isRightButtonDown() || e.mods.isCtrlDown())
        return;

    // Small movements during a click are ignored, so a preview press does not turn into a drag by
    // accident.
    if (! exceedsDragThreshold (e.position.getDistanceFrom (e.mouseDownPosition)))
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // Drag events keep arriving while the mouse moves. The second test keeps them from starting
    // another drag on top of the running one.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    auto& selection = LassoableSelection::of (*manager);
    selection.altDragFlag = e.mods.isAltDown();

    // Dragging a tile outside the selection drops the selection and moves that tile alone, with a
    // half transparent picture of itself.
    if (getSelectionNumber() < 0 || selection.getNumSelected() == 0)
    {
        selection.deselectAll();
        auto image = createComponentSnapshot (getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
        image.multiplyAllAlphas (0.5f);
        draggedSinceMouseDown = true;
        beginDrag (*container, "ChordItem", this, image, nullptr, e.source);
        return;
    }

    const int n = selection.getNumSelected();
    auto multi = std::make_unique<ChordItemMulti> (selection.getSelectedChordItems());
    // Setting the bounds lays out the copies through ChordItemMulti::resized, so it must happen
    // before the snapshot is taken.
    multi->setBounds (getMultiDragBounds (e.getPosition(), n));
    auto image =
        multi->createComponentSnapshot (multi->getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
    image.multiplyAllAlphas (0.5f);

    const auto& t = manager->getUiTransform();
    // The determinant is the factor by which the transform scales areas, so its root is the length
    // scale, and the absolute value allows for mirroring. At 1.5 times the determinant is 2.25,
    // the scale 1.5 and the offset (-60, -42), half of an 80 by 56 tile at that size.
    const float s = std::sqrt (std::abs (t.getDeterminant()));
    const juce::Point<int> offset ((int) (-80.0f * s * 0.5f), (int) (-56.0f * s * 0.5f));
    draggedSinceMouseDown = true;
    // The composite tile is the drag's source component, so the member keeps it alive after this
    // method returns. The next drag of several tiles replaces it.
    dragImage = std::move (multi);
    beginDrag (*container, "ChordItemMulti", dragImage.get(), image, &offset, e.source);
}

void ChordItem::beginDrag (juce::DragAndDropContainer& container, const juce::String& description,
                           juce::Component* source, const juce::Image& image, const juce::Point<int>* offset,
                           const juce::MouseInputSource& mouse)
{
    // The false keeps the drag image inside the application's own windows. All drags from this
    // tile pass through here, single and multiple.
    container.startDragging (description, source, juce::ScaledImage (image), false, offset, &mouse);
}

//==============================================================================
void ChordItem::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    const bool dark = manager == nullptr || manager->getState().displayState.darkChordItem.get();
    const bool rest = isRest();
    const auto accent = colourOf (100);
    const int selectionNumber = getSelectionNumber();

    // A rest sits 3 pixels further in on each side. The jmax keeps its size from going negative on
    // a very small tile.
    auto frame = rest
                     ? juce::Rectangle<float> (3.0f, 3.0f, (float) juce::jmax (0, W - 6), (float) juce::jmax (0, H - 6))
                     : juce::Rectangle<float> (0.0f, 0.0f, (float) W, (float) H);

    // The selection ring comes from layering: the colour is filled one pixel in, then dark fills
    // cover it from two pixels in, which leaves a one pixel edge.
    if (selectionNumber >= 0)
    {
        g.setColour (colourOf (0x0C010C00));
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
    // Tiles other than rests give up 8 pixels at the top for the coloured band that is drawn
    // later.
    const auto body = rest ? inner : inner.withTrimmedTop (8.0f);

    // Inside a parent that carries the slotHolder property the tile draws no shadow of its own.
    if (getParentComponent() == nullptr || getParentComponent()->getProperties()["slotHolder"].isVoid())
        drawTileShadows (g, roundedPath (frame.reduced (2.0f), 5.0f), accent, dark);

    g.setGradientFill (dark ? juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 26), 0, 0,
                                                    juce::Colour (0xdedede).withAlpha ((juce::uint8) 13), (float) W,
                                                    (float) H, false)
                            : juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 245), 0, 0,
                                                    juce::Colour (0xdedede).withAlpha ((juce::uint8) 204), (float) W,
                                                    (float) H, false));
    g.fillRoundedRectangle (body, 4.0f);

    // A rest has no band to darken, so its lit state is shown by a veil over the whole inner area.
    if (rest && lit)
    {
        g.setColour (dark ? juce::Colours::white.withAlpha ((juce::uint8) 26)
                          : juce::Colours::black.withAlpha ((juce::uint8) 38));
        g.fillRoundedRectangle (inner, 2.5f);
    }

    // Texts.
    const int avail = (int) body.getHeight() - 3;
    const int textY = (int) body.getY() + 3;
    g.setFont (nameFont);

    if (texts.numeral.isEmpty() && subText.isEmpty())
    {
        g.setColour (dark ? juce::Colours::white : colourOf (0x0C010B01));
        g.drawText (texts.chordName,
                    juce::Rectangle<int> ((int) inner.getX(), textY, (int) inner.getWidth(), juce::jmin (36, avail)),
                    juce::Justification::centred, true);
    }
    else
    {
        // The name takes up to 18 pixels and the second line gets the remainder. With 39 available
        // that leaves 21, less a gap of 2, so the line starts at 34 and is 19 high. The minimum
        // and maximum calls keep small tiles from producing negative heights.
        const int n = juce::jmin (18, avail);
        g.setColour (dark ? juce::Colours::white : colourOf (0x0C010B00));
        g.drawText (texts.chordName, juce::Rectangle<int> ((int) inner.getX(), textY, (int) inner.getWidth(), n),
                    juce::Justification::centredBottom, true);

        const int r = avail - n, gap = juce::jmin (2, r);
        const juce::Rectangle<int> line2 (2 * (int) inner.getX() + ((int) inner.getWidth() - numeralLineWidth) / 2,
                                          textY + n + gap, numeralLineWidth, juce::jmax (0, r - gap));
        g.setColour (dark ? juce::Colours::white.withAlpha ((juce::uint8) 128) : colourOf (0x0C010B01));
        g.setFont (subText.isNotEmpty() ? regularFont : lightFont);
        g.drawText (subText.isNotEmpty() ? subText : texts.numeral, line2, juce::Justification::centredLeft, true);
        g.setFont (suffixFont);
        // The suffix shares the numeral's box but is aligned to its top right, which raises it
        // like a superscript. This works because numeralLineWidth was measured to hold both texts.
        g.drawText (texts.numeralSuffix, line2, juce::Justification::topRight, true);
    }

    const bool restName = texts.chordName == "Rest";
    const int k = restName ? 7 : 5, e = restName ? 4 : 2;

    // The number is shown just while more than one item is selected. The first tile shows an icon
    // instead, and the tile at index 1 shows 2.
    if (selectionIndex >= 0 && showSelectionIndex && manager != nullptr &&
        LassoableSelection::of (*manager).getNumSelected() > 1)
    {
        g.setColour (colourOf (0x0C010B02));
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
        // The states 1 to 3 pick the entries 0 to 2. The condition above keeps the index inside
        // the table.
        static constexpr juce::juce_wchar glyphs[] = {0xf00d, 0xf0ec, 0xf055};
        g.setColour (colourOf (0x0C010B02));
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
        // The plain rectangle covers the lower rounded corners, so the band is round at the top
        // and square where it meets the body. With a height of 11 it spans y 9 to 14.
        const float square = juce::jmin (5.0f, bandHeight);
        band.addRectangle (3.0f, 3.0f + bandHeight - square, bandWidth, square);
        g.setGradientFill (juce::ColourGradient (c.overlaidWith (juce::Colours::white.withAlpha (alphaOf (0.1f))), 0, 0,
                                                 c, 40, 28, false));
        g.fillPath (band);

        g.setColour (juce::Colours::white.withAlpha (alphaOf (dark ? 0.2f : 0.6f)));
        g.drawLine (3.0f, bandHeight + 3.0f, bandWidth + 3.0f, bandHeight + 3.0f, 0.5f);

        // The lit mark is the same shape drawn one pixel inside the band in a twice darkened
        // colour, so a rim of the band colour stays visible.
        if (lit)
        {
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

//==============================================================================
ChordItemMenu ChordItem::buildContextMenu()
{
    // The menu and the lists behind its ids are built together. An id is a base number plus a
    // position in one of these lists, so handleMenuResult must get the same object back and not a
    // newly built one.
    ChordItemMenu result;
    auto& menu = result.menu;

    if (manager == nullptr || chord == nullptr)
        return result;

    auto& selection = LassoableSelection::of (*manager);
    auto& progression = manager->getProgressionModel();
    const bool multi = isMultiMode();
    const int n = selection.getNumSelected();
    const bool selected = getSelectionNumber() >= 0;
    const auto selectedTiles = selection.getSelectedChordItems();
    const bool slot = ChordItemLocation::isSlot (locationType);

    menu.addItem (7010, "Detect");

    // Chords that already sit in a slot are not offered for adding, and a multiple selection is
    // refused as soon as one of its tiles is a slot.
    bool anySlotSelected = false;
    for (auto* t : selectedTiles)
        anySlotSelected = anySlotSelected || ChordItemLocation::isSlot (t->getLocationType());

    if (! slot && ! (multi && anySlotSelected))
    {
        juce::PopupMenu add, specific;
        add.addItem (6000, "Add to Current Pattern");
        add.addItem (6010, "Add to New Pattern", progression.canAddTab());
        const int selectedTab = progression.selectedTabNum.load();
        const auto tabs = progression.getTabs();
        // The limit of 999 tabs keeps these ids from 6001 to 6999, below the command ids that
        // start at 7000. The current tab is shown ticked.
        for (int i = 0; i < (int) tabs.size() && i < 999; ++i)
            specific.addItem (6001 + i, "Add to [" + juce::String (i + 1) + "] - \"" + tabs[(size_t) i]->tabName + "\"",
                              true, i == selectedTab);
        add.addSubMenu ("Add to Specific", specific);
        menu.addSubMenu (glyph (0xf055) +
                             (multi ? "Add Chords To  (" + juce::String (n) + ")" : juce::String ("Add Chord to ")),
                         add);
    }

    menu.addSeparator();
    if (! selected)
        menu.addItem (3, glyph (0xf0fe) + "Add to Selection");
    else if (n < 2)
        menu.addItem (4, glyph (0xf146) + "Unselect");
    else
        menu.addItem (5, glyph (0xf2d3) + "Unselect All");
    menu.addSeparator();

    if (! multi && slot)
        addHarmonySection (result);

    // Explore: candidate scales in candidate order, grouped by their root's name.
    {
        // With several tiles selected, a scale must contain this chord and the other selected
        // chords that are not rests. Otherwise the search uses this chord's notes alone.
        std::vector<ScalePtr> candidates;
        if (multi)
        {
            std::vector<std::shared_ptr<PlayableItem>> others;
            for (const auto& c : selection.getSelectedNonRestChords())
                others.push_back (c);
            candidates = findScalesContainingAll (*chord, others);
        }
        else
        {
            candidates = chord->findScalesContainingNotes();
        }

        const bool modulation = manager->getState().modulationState.isModulationOpen.get();
        // The map sorts the sub-menus by root name, while the scales inside each one keep the
        // order in which the candidates came.
        std::map<juce::String, juce::PopupMenu> groups;
        for (const auto& scale : candidates)
        {
            // While modulation is open, just scales with seven notes are offered.
            if (scale == nullptr || (modulation && scale->getNotes().size() != 7))
                continue;
            // The id is taken from the list size before the push, so the first scale gets 4000 and
            // its position is the id minus 4000. Stopping after 4999 keeps the range clear of the
            // ids from 5000 on.
            const int id = 4000 + (int) result.exploreScales.size();
            if (id > 4999)
                break;
            result.exploreScales.push_back (scale);
            const auto numeral = multi || chord->getRoot() == nullptr
                                     ? juce::String()
                                     : scale->getRomanNumeralOfNote (chord->getRoot()->pitchClass);
            const auto root = scale->getRootNote();
            groups[root != nullptr ? root->name : juce::String()].addItem (id,
                                                                           "{deg-" + numeral + "}" + scale->getName());
        }

        juce::PopupMenu explore;
        for (auto& [name, group] : groups)
            explore.addSubMenu (name, group);
        juce::String title = multi ? "Explore Common Scale" : "Explore Scale";
        if (result.exploreScales.size() > 1)
            title << "s";
        menu.addSubMenu (title, explore);
    }

    if (! multi && ! isRest())
    {
        menu.addItem (5000, "Generate Parallel Harmony");
        menu.addSeparator();
    }

    // In a multiple selection one chord that is not a rest is enough to show the voicing entries,
    // even if this tile is a rest. Extracting works on a single chord and is disabled for several;
    // applying needs a shape to have been extracted.
    if (! isRest() || (multi && ! selection.getSelectedNonRestChords().empty()))
    {
        menu.addItem (7, glyph (0xf311) + " Extract Voicing", ! multi);
        if (manager->getState().voicingState.isVoicingPreviewOn.get())
            menu.addItem (8, glyph (0xf311) + " Extract Original Voicing", ! multi);
        if (slot)
        {
            const bool extracted = manager->getVoicingModel().hasShape();
            juce::String applyText = glyph (0xf310) + " Apply Voicing";
            if (multi && extracted)
                applyText << " (" << (int) selection.getSelectedNonRestChords().size() << ")";
            menu.addItem (9, applyText, extracted);
        }
        menu.addSeparator();
    }

    if (locationType == ChordItemLocation::detected || slot || multi)
    {
        // For one tile the counts are fixed. For a selection they are counted below, since it can
        // mix slots, detected chords and tiles of other kinds, and just the first two can be
        // removed.
        int removeCount = 1, replaceCount = (! isRest() && locationType != ChordItemLocation::detected) ? 1 : 0;
        bool enabled = true;

        if (multi)
        {
            removeCount = replaceCount = 0;
            for (auto* t : selectedTiles)
            {
                const int l = t->getLocationType();
                if (l == ChordItemLocation::detected || ChordItemLocation::isSlot (l))
                    ++removeCount;
                if (ChordItemLocation::isSlot (l) && ! t->isRest())
                    ++replaceCount;
            }
            enabled = removeCount != 0;
        }

        juce::String removeSuffix, replaceSuffix;
        // The counts tell how much of the selection a command will touch. With three tiles
        // selected, a detected one, a chord in a slot and one from a chord set, the texts end in
        // "(2/3)" for Remove and "(1/3)" for Replace by Rest.
        if (n != 1 && multi)
        {
            if (removeCount == n)
                removeSuffix = " (" + juce::String (n) + ")", replaceSuffix = " (" + juce::String (replaceCount) + ")";
            else
                removeSuffix = " (" + juce::String (removeCount) + "/" + juce::String (n) + ")",
                replaceSuffix = " (" + juce::String (replaceCount) + "/" + juce::String (n) + ")";
        }

        menu.addItem (1, glyph (0xf00d) + "Remove" + removeSuffix, enabled);
        if (replaceCount != 0)
            menu.addItem (6, glyph (0xf00d) + "Replace by Rest" + replaceSuffix, enabled);
    }

    const juce::String previewText = n == 0   ? " chord"
                                     : n == 1 ? " selected chord"
                                              : " selected chords (" + juce::String (n) + ")";
    menu.addItem (99, glyph (0xf04b) + "Preview" + previewText, ! isRest());
    menu.addSeparator();
    menu.addItem (7000, "{light(" + juce::String::charToString ((juce::juce_wchar) 0xf328) +
                            ")}Copy Chord Name(s) To Clipboard" +
                            (multi ? " (" + juce::String (n) + ")" : juce::String()));

    if (slot)
    {
        // The performance entries act on a tab and slot, so a tile without a holder above it does
        // not get them. Copying works from a single existing slot, while resetting can cover the
        // whole selection.
        if (auto* holder = findHolder())
        {
            const int tab = holder->getHolderTab(), slotIdx = holder->getHolderSlot();
            const juce::String count = multi ? " (" + juce::String (n) + ")" : juce::String();
            menu.addItem (10, "Copy Playback Performances",
                          ! multi && progression.tabExists (tab) && ProgressionModel::isValidSlotIdx (slotIdx) &&
                              progression.hasSlot (tab, slotIdx));
            menu.addItem (11, "Paste Playback Performances" + count,
                          progression.canPastePlaybackPerformances (tab, slotIdx));
            menu.addItem (12, "Reset Playback Performances to Global" + count);
        }
        menu.addSeparator();
        if (! multi)
            menu.addItem (2, glyph (0xf25a) + "Edit Chord");
    }
    return result;
}

void ChordItem::addHarmonySection (ChordItemMenu& result)
{
    const auto scale = manager->getSelectedScale();
    // Substitutions are found by scale degree, so the section needs a scale that contains the
    // chord's root. The manager and chord are used unchecked; buildContextMenu has tested both
    // before it calls this.
    if (scale == nullptr || chord->getRoot() == nullptr || isRest() || ! scale->containsNote (chord->getRoot()))
        return;

    // Sets the order of the entries within a degree. A chord type that is not in this list does
    // not appear in the common tones menu.
    static const char* typeOrder[] = {"maj",  "min",      "aug", "dim",  "sus2",  "sus4",     "dim7", "min7(b5)",
                                      "min7", "min maj7", "7",   "maj7", "7(#5)", "maj7(#5)", "6"};
    // Each list holds one pitch per pitch class, so a match counts once. The pitches 60, 64, 67
    // against 57, 60, 64 give two common tones. Octaves do not matter, because just the remainder
    // by 12 is compared.
    const auto own = chord->getPitchesOnePerPitchClass();
    const auto commonTones = [&own] (const Chord& other)
    {
        int count = 0;
        for (auto p : other.getPitchesOnePerPitchClass())
            for (auto q : own)
                count += (p - q) % 12 == 0 ? 1 : 0;
        return count;
    };
    const auto label = [&commonTones] (const Chord& c, bool starred)
    { return c.getName (false) + " (" + juce::String (commonTones (c)) + (starred ? ")*" : ")"); };

    auto& menu = result.menu;
    menu.addSectionHeader ("Substitution");

    // Common tones: one sub-menu per degree, chords outside the scale under "More Chords".
    juce::PopupMenu common, more;
    const auto numNotes = (int) scale->getNotes().size();
    const auto& numerals = romanNumerals();
    // Bounded by the scale's notes and by the numeral table, so a scale with more notes than
    // numerals does not read past the table.
    for (int d = 0; d < numNotes && d < numerals.size(); ++d)
    {
        const auto candidates = scale->getChordsOnNumeralSharingNotes (chord, numerals[d]);
        juce::PopupMenu degree;
        // The outer loop runs over the types, which sorts the candidates by type. Candidates of
        // the same type keep their order.
        for (const auto* type : typeOrder)
            for (const auto& c : candidates)
            {
                if (c == nullptr || c->getType() == nullptr || c->getType()->name != type)
                    continue;
                // Ids run from 1000 to 2999 and count on across all degrees, so at most 2000
                // chords are listed. A chord gets its place in the list whether it goes to its
                // degree's sub-menu or, with a star, to "More Chords".
                const int id = 1000 + (int) result.commonToneChords.size();
                if (id > 2999)
                    break;
                result.commonToneChords.push_back (c);
                if (scale->containsChord (c))
                    degree.addItem (id, label (*c, false));
                else
                    more.addItem (id, label (*c, true));
            }
        // A degree without chords from the scale gets no sub-menu. The section header comes after
        // the entries and explains the number in brackets.
        if (degree.getNumItems() > 0)
        {
            degree.addSectionHeader ("*Common tones");
            common.addSubMenu ("{deg-" + numerals[d] + "}", degree);
        }
    }
    if (more.getNumItems() > 0)
    {
        more.addSectionHeader ("*Common tones");
        common.addSubMenu ("More Chords", more);
    }
    menu.addSubMenu ("Common Tones", common);

    // Modal interchange is offered for scales of seven notes.
    if (numNotes == 7)
    {
        juce::PopupMenu interchange;
        // The names already listed are shared by the triads and the sevenths and start with this
        // chord's own name. So neither the chord itself nor a chord found under two scales is
        // listed again.
        juce::StringArray seen;
        seen.add (chord->getName (false));
        for (const auto& [shape, title] :
             {std::pair<int, const char*> (3, "Triads"), std::pair<int, const char*> (4, "7ths")})
        {
            juce::PopupMenu list;
            for (const auto& row : manager->getHarmonyEngine().getModalInterchangeChords (scale, shape))
                for (const auto& c : row)
                {
                    if (c == nullptr || seen.contains (c->getName (false)))
                        continue;
                    // These ids run from 3000 to 3999 in one count over both sub-menus, directly
                    // below the scales that begin at 4000.
                    const int id = 3000 + (int) result.modalInterchangeChords.size();
                    if (id > 3999)
                        break;
                    seen.add (c->getName (false));
                    result.modalInterchangeChords.push_back (c);
                    list.addItem (id, label (*c, false));
                }
            list.addSectionHeader ("*Common tones");
            interchange.addSubMenu (title, list);
        }
        menu.addSubMenu ("Modal Interchange", interchange);
    }
    menu.addSeparator();
}

void ChordItem::generateParallelHarmony()
{
    if (manager == nullptr || chord == nullptr || isRest())
        return;

    auto& progression = manager->getProgressionModel();
    progression.getUndoManager().beginNewTransaction();

    auto pitches = chord->getPitches (false);
    // std::unique removes just neighbouring duplicates, so the pitches must be sorted first.
    std::sort (pitches.begin(), pitches.end());
    pitches.erase (std::unique (pitches.begin(), pitches.end()), pitches.end());

    std::vector<ChordPtr> kept;
    // Shifts the whole chord by 0 to 23 semitones and names each result anew. The pitches 60, 64,
    // 67 become 62, 66, 69 at offset 2. Pitches that cannot be named are logged and left out.
    for (int offset = 0; offset < 24; ++offset)
    {
        std::vector<int> raised;
        for (auto p : pitches)
            raised.push_back (p + offset);

        auto named = analyseChordFromPitches (raised);
        if (named == nullptr)
        {
            juce::Logger::writeToLog ("Warning (popupMenuIds::parallelHarmony) here we have a nullptr chord, we should "
                                      "maybe deal with it carefully");
            continue;
        }

        // The analysis supplies the name; the notes are then set to the raised pitches so that the
        // original spacing of the chord is kept. Results in octave 8 or above are dropped.
        named->replaceNotes (raised, 0.7f);
        if (named->getOctave() < 8)
            kept.push_back (std::move (named));
    }

    progression.addParallelHarmonyToNewTabs (kept, false);
}

void ChordItem::resized()
{
    // The edit button belongs to slot tiles while the chord editor is open and the matrix view is
    // closed. In other cases it is hidden, and the holder is not looked up.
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
    // The tile whose chord is being edited needs no button to edit it. Tab and slot must both
    // match, because the same slot number exists in several tabs.
    if (holder->getHolderTab() == progression.isEditingTabNum.load() &&
        holder->getHolderSlot() == progression.isEditingIndex.load())
    {
        editButton.setVisible (false);
        return;
    }

    // On a tile 80 wide the button sits at x 52, or at x 49 on a rest. The extra 3 pixels follow
    // the deeper inset that paint gives a rest's frame.
    editButton.setBounds (isRest() ? juce::Rectangle<int> (getWidth() - 31, 6, 25, 25)
                                   : juce::Rectangle<int> (getWidth() - 28, 3, 25, 25));
    editButton.setVisible (true);
}

void ChordItemEditButton::paintButton (juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    juce::Path clip;
    // The clip rounds the orange triangle's outer corner, which would otherwise stay sharp.
    clip.addRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 3.0f);
    g.reduceClipRegion (clip);

    juce::Path corner;
    corner.addTriangle (5.0f, 0.0f, (float) w, 0.0f, (float) w, (float) (h - 5));
    g.setColour (juce::Colour (0xffffa500));
    g.fillPath (corner);

    // The word is turned into an outline so that it can be rotated like a shape. For a button of
    // 25 by 25 it is turned by 45 degrees about (14, 3) and then moved by (6.25, 12.5), along the
    // slanted corner.
    juce::GlyphArrangement glyphs;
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

SlotTileHolder* ChordItem::findHolder() const
{
    // Walks up the parents and returns the nearest holder, or null for a tile outside a slot. The
    // holder's tab and slot are asked for at each use, so they follow the place where the tile
    // sits now.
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
        // The target is set before the editor opens, as openness is announced last. Without a
        // holder the tab number keeps its former value.
        progression.isEditingIndex.exchange (index);
        if (auto* holder = findHolder())
            progression.isEditingTabNum.exchange (holder->getHolderTab());
    }
    else
    {
        // An index of -1 stands for a chord that sits in no slot; the tab number is left alone.
        progression.isEditingIndex.exchange (-1);
    }
    manager->setChordEditorOpen (true);
}

void ChordItem::showContextMenu()
{
    // The menu is asynchronous and outlives this call. The shared pointer keeps the lists that the
    // ids refer to, and the safe pointer turns null if the tile is deleted while the menu is open,
    // in which case the choice is ignored.
    auto built = std::make_shared<ChordItemMenu> (buildContextMenu());
    juce::Component::SafePointer<ChordItem> safe (this);
    built->menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                               [safe, built] (int id)
                               {
                                   if (safe != nullptr)
                                       safe->handleMenuResult (id, *built);
                               });
}

void ChordItem::addToPattern (int tabIdx, bool newTransaction)
{
    if (manager == nullptr || chord == nullptr)
        return;

    auto& selection = LassoableSelection::of (*manager);
    // The mode is read before the chords are added and reused after, so the selection is cleared
    // just if it was the thing added. What goes into the pattern are copies.
    const bool multi = isMultiMode();
    const auto chords = multi ? selection.getSelectedChords() : std::vector<ChordPtr>{copyOf (chord)};
    manager->getProgressionModel().addSlotsFromMultiSelect (chords, tabIdx, newTransaction);

    if (multi)
        selection.deselectAll();
}

void ChordItem::copyChordNames()
{
    juce::StringArray names;
    // Several names are joined by commas in selection order, and each is the text its tile
    // displays.
    if (isMultiMode())
        for (auto* t : LassoableSelection::of (*manager).getSelectedChordItems())
            names.add (t->getDisplayName());
    else
        names.add (texts.chordName);
    juce::SystemClipboard::copyTextToClipboard (names.joinIntoString (", "));
}

void ChordItem::removeSelection (bool newTransaction)
{
    auto& progression = manager->getProgressionModel();
    // The menu's remove command has already opened a transaction and passes false, so that the
    // whole removal stays one undo step.
    if (newTransaction)
        progression.getUndoManager().beginNewTransaction();

    auto& selection = LassoableSelection::of (*manager);
    // The places are collected first and the slots removed afterwards, because each removal shifts
    // slots and a holder asked later could answer with a different position.
    std::vector<std::pair<int, int>> slots; // (slot, tab)
    for (auto* t : selection.getSelectedChordItems())
    {
        if (t->getLocationType() == ChordItemLocation::detected)
        {
            if (auto recorded = t->getSourceItem())
                manager->getAnalyse().removeItem (recorded);
        }
        else if (ChordItemLocation::isSlot (t->getLocationType()))
        {
            if (auto* holder = t->findHolder())
                slots.emplace_back (holder->getHolderSlot(), holder->getHolderTab());
        }
    }

    // Later slots first, so that each removal leaves the earlier ones where they are.
    std::sort (slots.begin(), slots.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });
    // With slots 2, 5 and 7 of one tab the order is 7, 5, 2. Removing 2 first would move the chord
    // of slot 5 to slot 4, and the next call would then hit the wrong one.
    for (const auto& [slot, tab] : slots)
        progression.removeSlotAndShiftLeft (slot, tab);

    selection.deselectAll();
}

void ChordItem::handleMenuResult (int id, const ChordItemMenu& built)
{
    // Commands below can rebuild the row and delete this tile. After the switch the safe pointer
    // is tested before a member is read.
    juce::Component::SafePointer<ChordItem> safe (this);

    if (manager != nullptr && chord != nullptr)
    {
        auto& selection = LassoableSelection::of (*manager);
        auto& progression = manager->getProgressionModel();
        auto& state = manager->getState();
        const bool multi = isMultiMode();

        switch (id)
        {
            case 1:
                progression.getUndoManager().beginNewTransaction();
                if (multi)
                    removeSelection (false);
                else if (locationType == ChordItemLocation::detected)
                {
                    if (auto recorded = sourceItem)
                        manager->getAnalyse().removeItem (recorded);
                }
                else if (auto* holder = ChordItemLocation::isSlot (locationType) ? findHolder() : nullptr)
                {
                    progression.removeSlotAndShiftLeft (holder->getHolderSlot(), holder->getHolderTab());
                }
                break;
            case 2:
                openChordEditor();
                break;
            case 6:
            case 11:
            case 12:
            {
                // Pasting opens no transaction here, while the other two commands do so once for
                // all their slots.
                if (id != 11)
                    progression.getUndoManager().beginNewTransaction();
                // The holders are gathered before the first change, for the whole selection or for
                // this tile alone. In a selection, tiles outside a slot are passed over.
                std::vector<SlotTileHolder*> holders;
                if (multi)
                {
                    for (auto* t : selection.getSelectedChordItems())
                        if (ChordItemLocation::isSlot (t->getLocationType()))
                            if (auto* h = t->findHolder())
                                holders.push_back (h);
                }
                else if (auto* h = findHolder())
                {
                    holders.push_back (h);
                }
                for (auto* h : holders)
                {
                    if (id == 6)
                        progression.addSlot (getRestChord(), h->getHolderSlot(), h->getHolderTab(), false, true);
                    else if (id == 11)
                        progression.pastePlaybackPerformances (h->getHolderTab(), h->getHolderSlot());
                    else
                        progression.resetSlotPerformance (h->getHolderTab(), h->getHolderSlot());
                }
                break;
            }
            case 10:
                if (auto* h = findHolder())
                    progression.copyPlaybackPerformances (h->getHolderTab(), h->getHolderSlot());
                break;
            case 3:
                selection.addToSelection (this);
                break;
            case 4:
                selection.deselect (this);
                break;
            case 5:
                selection.deselectAll();
                break;
            case 9:
            {
                // Onto copies: a slot's chord may be the one other views and the undo history hold.
                const auto shape = manager->getVoicingModel().getShape();
                // Without an extracted shape there is nothing to apply, and no undo transaction is
                // opened.
                if (shape.empty())
                    break;

                std::vector<ChordItem*> targets;
                if (multi)
                    targets = selection.getSelectedChordItems();
                else
                    targets.push_back (this);

                progression.getUndoManager().beginNewTransaction();
                for (auto* t : targets)
                {
                    // Rests, empty tiles and tiles outside a slot are skipped, so a mixed
                    // selection changes just the chords that can take a voicing.
                    if (t->isRest() || t->chord == nullptr || ! ChordItemLocation::isSlot (t->getLocationType()))
                        continue;
                    if (auto* h = t->findHolder())
                    {
                        auto voiced = copyOf (t->chord);
                        applyVoicingShapeToChord (voiced, shape);
                        progression.addSlot (voiced, h->getHolderSlot(), h->getHolderTab(), false, true);
                    }
                }
                break;
            }
            case 7:
            case 8:
            {
                // 7 takes the chord as the preview would sound it, 8 as it stands.
                auto pitches = chord->getPitches (false);
                if (id == 7)
                {
                    // Sends a copy through the transform chain with the preview's parameters and
                    // reads the pitches back from the result. The tile's own chord is not changed.
                    PlayableItem played (*chord);
                    played.replaceNotes (pitches, 0.7f);
                    auto& transformer = manager->getTransformer();
                    auto scratch = std::make_unique<Transformer::ChainScratch>();
                    EngineItem rendered;
                    transformer.applyTransformsToItem (EngineItem::fromPlayableItem (played),
                                                       transformer.getPreviewParameters(), rendered, *scratch);
                    pitches = rendered.toPlayableItem().getPitches (false);
                }
                // Sorted first so that std::unique finds all duplicates; the stored voicing then
                // rises and names each pitch once.
                std::sort (pitches.begin(), pitches.end());
                pitches.erase (std::unique (pitches.begin(), pitches.end()), pitches.end());
                IntList list;
                for (auto pitch : pitches)
                    list.values.add (pitch);
                state.voicingState.originalChordMidiNotes = list;
                break;
            }
            case 99:
            {
                auto& playback = manager->getPlaybackEngine();
                playback.stop ("all", false);
                PlaybackEngine::ItemList list;
                PlaybackEngine::OriginList origins;
                std::vector<ChordItem*> tiles = selection.getSelectedChordItems();
                // With nothing selected this tile's chord plays. Otherwise the selection plays,
                // even if this tile is not part of it.
                if (selection.getNumSelected() == 0)
                    tiles.push_back (this);
                for (auto* t : tiles)
                    if (t->getChord() != nullptr)
                    {
                        list.push_back (copyOf (t->getChord()));
                        origins.push_back ({t->getLocationType(), t->getIndex()});
                    }
                playback.play (PlaybackSource::multi, std::move (list), std::move (origins));
                // The mark is set just for the single chord. updateLit then expects position 0 +
                // 1, which is the one entry in the list. Selected tiles are lit by their selection
                // number and need no mark.
                playback.setPlaybackChordItem (selection.getNumSelected() > 0 ? nullptr : this);
                break;
            }
            case 6000:
                addToPattern (progression.selectedTabNum.load(), true);
                break;
            case 6010:
                // The new tab is the last one, hence the count minus one. The chords go in with
                // newTransaction false, while the other add commands pass true.
                if (progression.canAddTab() && progression.addNewTab (true))
                    addToPattern (progression.getNumTabs() - 1, false);
                break;
            case 7000:
                copyChordNames();
                break;
            case 7010:
                manager->replaceDetectedItems (multi ? selection.getSelectedChords()
                                                     : std::vector<ChordPtr>{copyOf (chord)});
                break;
            default:
                // The remaining ids carry a position: 6003 means tab index 2, 1004 the fifth
                // common tone chord and 3000 the first modal interchange chord. Each list position
                // is checked against the lists that came with the menu, so an id without an entry
                // does nothing.
                if (id > 6000 && id < 7000)
                    addToPattern (id - 6001, true);
                else if ((id >= 1000 && id < 3000 && id - 1000 < (int) built.commonToneChords.size()) ||
                         (id >= 3000 && id < 4000 && id - 3000 < (int) built.modalInterchangeChords.size()))
                {
                    const auto& picked = id < 3000 ? built.commonToneChords[(size_t) (id - 1000)]
                                                   : built.modalInterchangeChords[(size_t) (id - 3000)];
                    progression.getUndoManager().beginNewTransaction();
                    // The chosen substitute replaces the chord at this tile's index in the
                    // selected tab. A copy goes in, so the menu's list and the slot do not share
                    // one chord.
                    progression.addSlot (copyOf (picked), index, progression.selectedTabNum.load(), false, true);
                }
                else if (id >= 4000 && id < 5000 && id - 4000 < (int) built.exploreScales.size())
                    manager->exploreScaleFromChord (built.exploreScales[(size_t) (id - 4000)], copyOf (chord), true);
                break;
        }
    }

    if (safe != nullptr && manager != nullptr)
    {
        // The menu may have taken the pointer away while the hover keys were lit, so the exact
        // pitches on layer 2 and the fretboard notes on layer 6 are both cleared.
        manager->getKeyState().setAllKeys (2, false, true);
        manager->getKeyState().setAllKeys (6, false, true);
    }
}

//==============================================================================
RestChordItem::RestChordItem (HarvexManager* managerToUse, int indexToUse, int location)
    : ChordItem (managerToUse, getRestChord(), indexToUse, location, nullptr)
{
}

//==============================================================================
NoteTileText getNoteTileText (const Note& note, const std::shared_ptr<Scale>& scale)
{
    // Starts with the note's own name and the normal colour. A note in the scale takes the scale's
    // spelling, and one outside keeps its name but changes colour. Without a scale the defaults
    // stand.
    NoteTileText t{note.name, 0x0C010C01};
    if (scale != nullptr)
    {
        if (scale->containsNote (getNoteForPitchClass (note.pitchClass)))
            t.text = scale->getSpelledNoteName (note.pitchClass);
        else
            t.colourId = 0x0C010C03;
    }
    return t;
}

NoteItem::NoteItem (HarvexManager* managerToUse, NotePtr noteToShow, int indexToUse,
                    std::shared_ptr<RecordedItem> ownerItem)
    : manager (managerToUse)
    , font (getRegularFont (14.0f))
    , note (std::move (noteToShow))
    , index (indexToUse)
    , owner (std::move (ownerItem))
{
    setTooltip ("Click to listen");
    if (manager != nullptr)
    {
        auto& state = manager->getState();
        // A repaint is enough here, since paint works out the label from the scale each time,
        // unlike ChordItem, which stores its texts.
        scaleCallback = state.addPropertyCallback (state.displayState.selectedScale, [this] { repaint(); });
        TileLightPoll::of (*manager).add (this);
    }
}

NoteItem::~NoteItem()
{
    if (manager != nullptr)
    {
        // As with chord tiles, the poll and the selection hold plain pointers, so the tile leaves
        // both before it is gone.
        TileLightPoll::of (*manager).remove (this);
        LassoableSelection::of (*manager).deselect (this);
        manager->getState().removePropertyCallback (manager->getState().displayState.selectedScale, scaleCallback);
    }
}

void NoteItem::mouseEnter (const juce::MouseEvent&)
{
    // Hovering lights all pitches of the recorded item the note belongs to, not just this tile's
    // note.
    if (manager != nullptr && owner != nullptr && ! owner->getNotes().empty())
        manager->getKeyState().setKeys (owner->getPitches (false), 2, true);
}

void NoteItem::mouseExit (const juce::MouseEvent&)
{
    if (manager != nullptr && owner != nullptr && ! owner->getNotes().empty())
        manager->getKeyState().setKeys (owner->getPitches (false), 2, false);
}

void NoteItem::mouseDown (const juce::MouseEvent& e)
{
    if (manager == nullptr)
        return;

    if (e.mods.isCtrlDown())
    {
        // True means that the tile was already selected. mouseUp then toggles it, whereas a tile
        // just added by this press stays in.
        keepSelectionOnMouseUp = LassoableSelection::of (*manager).addToSelectionOnMouseDown (this, e.mods);
    }
    else if (e.mods.isPopupMenu())
    {
        juce::PopupMenu menu;
        menu.addItem (1, "Remove");
        // The tile may be deleted while the menu is open, so the callback goes through a safe
        // pointer.
        juce::Component::SafePointer<NoteItem> safe (this);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                            [safe] (int id)
                            {
                                if (safe != nullptr && id == 1)
                                    safe->removeItem();
                            });
    }
    else
    {
        // Runs before the preview starts. What sounds is the whole recorded item, under the
        // detected location and this tile's index.
        manager->getPlaybackEngine().prepareForPreview();
        if (owner != nullptr && ! owner->getNotes().empty())
            manager->getTransformer().startPreview (PlayableItem (*owner), ChordItemLocation::detected, index, -1);
    }
}

void NoteItem::mouseUp (const juce::MouseEvent& e)
{
    if (manager == nullptr)
        return;

    if (owner != nullptr && ! owner->getNotes().empty())
        manager->getTransformer().stopPreview (PlayableItem (*owner), ChordItemLocation::detected, index, -1);

    // The same toggle as for chord tiles: an already selected tile is released on mouse up, and
    // with Shift it stays.
    if (e.mods.isCtrlDown() && keepSelectionOnMouseUp)
    {
        auto& selection = LassoableSelection::of (*manager);
        if (e.mods.isShiftDown())
            selection.addToSelection (this);
        else if (selection.isSelected (this))
            selection.deselect (this);
        else
            selection.addToSelection (this);
    }
}

void NoteItem::removeItem()
{
    if (manager == nullptr)
        return;

    auto& selection = LassoableSelection::of (*manager);
    // Shared pointers keep the recorded items alive until the loop below is done with them.
    std::vector<std::shared_ptr<RecordedItem>> items;

    // Acts on the selection just if this tile is one of at least two. Several note tiles can
    // belong to one recorded item, so each owner is taken once and removed once.
    if (selection.isSelected (this) && selection.getNumSelected() >= 2)
    {
        for (auto* s : selection)
            if (auto* tile = dynamic_cast<NoteItem*> (s))
                if (tile->owner != nullptr && std::find (items.begin(), items.end(), tile->owner) == items.end())
                    items.push_back (tile->owner);
    }
    else if (owner != nullptr)
    {
        items.push_back (owner);
    }

    // Removing rebuilds the row, which deletes this tile: everything is taken first.
    auto* hub = manager;
    for (const auto& item : items)
    {
        // The keys go dark first, because a tile deleted during the removal gets no mouseExit to
        // do it.
        hub->getKeyState().setKeys (item->getPitches (false), 2, false);
        hub->getAnalyse().removeItem (item);
    }
}

void NoteItem::updateLit()
{
    if (manager == nullptr || ! isVisibleOnDesktop (*this))
        return;

    // Playback counts from one, so index 0 lights at position 1, and just while the browser is the
    // source.
    bool now = manager->getPlaybackSource() == PlaybackSource::browser && manager->getPlaybackItemIdx() == index + 1;

    if (now != lit)
    {
        lit = now;
        repaint();
    }
}

void NoteItem::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto scale = manager != nullptr ? manager->getSelectedScale() : nullptr;
    const auto label = note != nullptr ? getNoteTileText (*note, scale) : NoteTileText{};
    const bool dark = manager == nullptr || manager->getState().displayState.darkChordItem.get();
    // The outline shows both states: white while the note plays, and otherwise the colour that
    // tells whether it belongs to the scale.
    const auto noteColour = lit ? juce::Colours::white : findColour (label.colourId);
    const auto accent = findColour (100);

    if (manager != nullptr && LassoableSelection::of (*manager).isSelected (this))
    {
        g.setColour (findColour (0x0C010C00));
        g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 6.0f);
    }

    const juce::Rectangle<float> body (3.0f, 3.0f, w - 6.0f, h - 6.0f);
    const auto path = roundedPath (body, 5.0f);
    juce::DropShadow (whiteOver (accent, 26).withAlpha ((juce::uint8) (dark ? 19 : 38)), 1, {-1, -1})
        .drawForPath (g, path);
    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) (dark ? 38 : 76)), 1, {1, 1}).drawForPath (g, path);

    if (dark)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 26), 0, 0,
                                                 juce::Colour (0xdedede).withAlpha ((juce::uint8) 13), w, h, false));
    }
    else
    {
        // The light look puts solid white under the translucent gradient, so the shadows drawn
        // before do not show through the body.
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (body, 3.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xdedede).withAlpha ((juce::uint8) 204), 0, 0,
                                                 juce::Colours::white.withAlpha ((juce::uint8) 245), w, h, false));
    }
    g.fillRoundedRectangle (body, 3.0f);
    g.setColour (noteColour);
    g.drawRoundedRectangle (body, 4.0f, 1.0f);

    // Black-key notes use a smaller font than the others.
    g.setFont (note != nullptr && note->isBlack ? font.withHeight (12.0f) : font);
    g.setColour (dark ? juce::Colours::white : juce::Colours::black);
    g.drawText (label.text, getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
ChordItemMulti::ChordItemMulti (const std::vector<ChordItem*>& tiles)
{
    for (auto* tile : tiles)
    {
        if (tile == nullptr)
            continue;
        // A component can have just one parent, so the drag picture is made from new tiles and the
        // originals stay in their row. The copies share the chord but are not in the selection, so
        // they are drawn without its ring. They get no recorded item.
        auto copy = std::make_unique<ChordItem> (tile->getManager(), tile->getChord(), tile->getIndex(),
                                                 tile->getLocationType(), nullptr);
        addAndMakeVisible (*copy);
        copies.push_back (std::move (copy));
    }
}

void ChordItemMulti::resized()
{
    for (size_t i = 0; i < copies.size(); ++i)
    {
        // The third tile starts at 184. The step of 92 must match getMultiDragBounds, or the last
        // tiles would be cut off or a gap would appear.
        const juce::Rectangle<int> bounds (92 * (int) i, 0, ChordItem::width, ChordItem::height);
        if (copies[i]->getBounds() != bounds)
            copies[i]->setBounds (bounds);
    }
}

} // namespace harvex
