/*
 * Joins JUCE's selected-item set to the multi-selection model: the set's callbacks report what
 * joins and leaves, and the model may turn an item down or give it a position. The model holds the
 * set it shares, made on the first request. With a model present the chord getters follow the
 * model's order, and without one the order of the set itself.
 */
#include "ui/browser/LassoableSelection.h"

#include "ui/browser/ChordItem.h"
#include "ui/browser/TileDrawing.h"

namespace harvex
{

using tiles::copyOf;

LassoableSelection::LassoableSelection (HarvexManager* manager)
    : model (manager != nullptr ? &MultiSelectModel::of (*manager) : nullptr)
{
    // A check installed earlier is kept, so making another set does not put the live keyboard
    // state in its place.
    if (model != nullptr && model->isCtrlHeld == nullptr)
        model->isCtrlHeld = [] { return juce::ModifierKeys::currentModifiers.isCtrlDown(); };
}

LassoableSelection::~LassoableSelection() = default;

LassoableSelection& LassoableSelection::of (HarvexManager& manager)
{
    auto& model = MultiSelectModel::of (manager);

    if (model.lassoSet == nullptr)
        model.lassoSet = std::make_shared<LassoableSelection> (&manager);

    return *static_cast<LassoableSelection*> (model.lassoSet.get());
}

void LassoableSelection::itemSelected (Lassoable* item)
{
    // One kind of item at a time: what the model refuses leaves the set at once.
    if (model != nullptr && ! model->itemSelected (item))
        deselect (item);
}

void LassoableSelection::itemDeselected (Lassoable* item)
{
    if (model != nullptr)
        model->itemDeselected (item);
}

void LassoableSelection::replaceItem (Lassoable* old, Lassoable* fresh)
{
    if (old == nullptr || fresh == nullptr || ! isSelected (old) || isSelected (fresh))
        return;

    auto items = getItemArray();
    items.set (items.indexOf (old), fresh);

    // The model keeps the old tile's place for the new one; the plain set follows quietly.
    auto* kept = model;
    // The assignment reports the old tile as deselected and the new one as selected. With the
    // pointer null both callbacks do nothing, so the old tile still has its place in the model
    // when itemReplaced swaps it.
    model = nullptr;
    SelectedItemSet<Lassoable*>::operator= (SelectedItemSet<Lassoable*> (items));
    model = kept;

    if (model != nullptr)
    {
        model->itemReplaced (old, fresh);
        // The position is -1 when the new tile is not among the model's chord items, and then no
        // number is written.
        const auto position = model->getChordItems().indexOf (fresh);
        if (auto* tile = dynamic_cast<ChordItem*> (old); tile != nullptr && position >= 0)
            fresh->setSelectionIndex (position, tile->showSelectionIndex);
    }
}

std::vector<ChordItem*> LassoableSelection::getSelectedChordItems() const
{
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
    std::vector<ChordPtr> chords;
    for (auto* tile : getSelectedChordItems())
        if (tile->getChord() != nullptr)
            chords.push_back (copyOf (tile->getChord()));
    return chords;
}

std::vector<ChordPtr> LassoableSelection::getSelectedNonRestChords() const
{
    std::vector<ChordPtr> chords;
    for (auto* tile : getSelectedChordItems())
        if (tile->getChord() != nullptr && ! tile->isRest())
            chords.push_back (copyOf (tile->getChord()));
    return chords;
}

} // namespace harvex
