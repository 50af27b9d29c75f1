/*
 * Draws a small tile for one note and lets it act for the recorded group it belongs to. Hovering
 * sets the group's pitches in the key state, a plain press previews the group until release, and a
 * menu removes it from the analysis. Ctrl presses go to the shared selection instead and are
 * settled between mouseDown and mouseUp by one flag. updateLit compares playback and held keys
 * with the last drawn state and repaints on a difference.
 */
#include "ui/browser/NoteItem.h"

#include "core/HarvexManager.h"
#include "theory/Scale.h"
#include "ui/browser/ChordItem.h"
#include "ui/browser/TileDrawing.h"
#include "ui/browser/TileLightPoll.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/MenuActions.h"
#include "ui/shell/kit/ShadowCache.h"
#include "ui/shell/kit/Visibility.h"

#include <algorithm>

namespace harvex
{

using tiles::roundedPath;
using tiles::whiteOver;

NoteTileText getNoteTileText (const Note& note, const std::shared_ptr<Scale>& scale)
{
    NoteTileText t{note.name, colourIds::tileBand};
    if (scale != nullptr)
    {
        // The test uses the pitch class, so neither the octave nor the note's own name matters. A
        // note named A# is shown in F major as the scale spells it, Bb, while in C major it stays
        // A# in the outside colour.
        if (scale->containsNote (getNoteForPitchClass (note.pitchClass)))
            t.text = scale->getSpelledNoteName (note.pitchClass);
        else
            t.colourId = colourIds::tileBandOutsideScale;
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
        scaleWatch = state.onChange (state.displayState.selectedScale, [this] { repaint(); });
        lightPoll = TileLightPoll::of (*manager).join (this);
    }
}

NoteItem::~NoteItem()
{
    // The selection keeps raw pointers, so the tile has to leave before it is destroyed, or a
    // later walk over the set would reach freed memory.
    if (manager != nullptr)
        LassoableSelection::of (*manager).deselect (this);
}

void NoteItem::mouseEnter (const juce::MouseEvent&)
{
    if (manager != nullptr && owner != nullptr && ! owner->getNotes().empty())
        manager->getKeyState().setKeys (owner->getPitches (false), 2, true);
}

void NoteItem::mouseExit (const juce::MouseEvent&)
{
    // These arguments mirror mouseEnter, so the keys set on entering are the ones cleared on
    // leaving.
    if (manager != nullptr && owner != nullptr && ! owner->getNotes().empty())
        manager->getKeyState().setKeys (owner->getPitches (false), 2, false);
}

void NoteItem::mouseDown (const juce::MouseEvent& e)
{
    if (manager == nullptr)
        return;

    if (e.mods.isCtrlDown())
    {
        // True when the tile was selected already and the press is no popup click, which leaves
        // the decision to mouseUp: a plain Ctrl release takes the tile out, one with Shift keeps
        // it. A tile that was not selected joins here and gets false, so the release does not undo
        // it.
        keepSelectionOnMouseUp = LassoableSelection::of (*manager).addToSelectionOnMouseDown (this, e.mods);
    }
    else if (e.mods.isPopupMenu())
    {
        juce::PopupMenu menu;
        // The menu answers after this method has returned, when the tile may be gone; the pointer
        // is then null and the choice does nothing.
        juce::Component::SafePointer<NoteItem> safe (this);
        MenuActions::add (menu, 1, "Remove",
                          [safe]
                          {
                              if (safe != nullptr)
                                  safe->removeItem();
                          });
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this));
    }
    else
    {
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
    std::vector<std::shared_ptr<RecordedItem>> items;

    // A tile inside a selection of two or more removes the groups of the selected note tiles. Two
    // tiles of group A and one of group B give the list A, B, so a group is removed once.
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
    // Keys go off before the removal, because a deleted tile gets no mouseExit to clear what
    // mouseEnter set.
    for (const auto& item : items)
    {
        hub->getKeyState().setKeys (item->getPitches (false), 2, false);
        hub->getAnalyse().removeItem (item);
    }
}

void NoteItem::updateLit()
{
    if (manager == nullptr || ! isVisibleOnDesktop (*this))
        return;

    // Playback positions count from one here, so the tile with index 0 lights at position 1.
    bool now = manager->getPlaybackSource() == PlaybackSource::browser && manager->getPlaybackItemIdx() == index + 1;

    // Bound to the keys, the tile lights while its item's key is held.
    auto& mapping = manager->getState().mappingState;
    if (! now && mapping.isMapped.get() && mapping.source.get() == ChordItemLocation::detected)
    {
        const int key = manager->getMappingController().getKeyForDegree (index);
        now = key >= 0 && key < 128 && manager->getKeyState().isKeyOn (key, 0);
    }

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
    const auto noteColour = lit ? juce::Colours::white : findColour (label.colourId);
    const auto accent = findColour (100);

    if (manager != nullptr && LassoableSelection::of (*manager).isSelected (this))
    {
        // The frame starts 1 pixel in and the body 3, so on a 33 x 24 tile a 31 x 22 frame leaves
        // a 2-pixel rim round the 27 x 18 body.
        g.setColour (findColour (colourIds::tileSelectionFrame));
        g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 6.0f);
    }

    const juce::Rectangle<float> body (3.0f, 3.0f, w - 6.0f, h - 6.0f);
    const auto path = roundedPath (body, 5.0f);
    ShadowCache::draw (
        g, path,
        {juce::DropShadow (whiteOver (accent, 26).withAlpha ((juce::uint8) (dark ? 19 : 38)), 1, {-1, -1}),
         juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) (dark ? 38 : 76)), 1, {1, 1})});

    if (dark)
    {
        // The literal 0xdedede has a zero alpha byte and would be invisible; withAlpha makes it 13
        // of 255.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 26), 0, 0,
                                                 juce::Colour (0xdedede).withAlpha ((juce::uint8) 13), w, h, false));
    }
    else
    {
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (body, 3.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xdedede).withAlpha ((juce::uint8) 204), 0, 0,
                                                 juce::Colours::white.withAlpha ((juce::uint8) 245), w, h, false));
    }
    g.fillRoundedRectangle (body, 3.0f);
    g.setColour (noteColour);
    g.drawRoundedRectangle (body, 4.0f, 1.0f);

    g.setFont (note != nullptr && note->isBlack ? font.withHeight (12.0f) : font);
    g.setColour (dark ? juce::Colours::white : juce::Colours::black);
    g.drawText (label.text, getLocalBounds(), juce::Justification::centred, false);
}

} // namespace harvex
