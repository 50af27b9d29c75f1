#pragma once

#include "theory/Chord.h"
#include "ui/models/MultiSelectModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

class HarvexManager;
class ChordItem;

/** A tile or tab that a lasso can select. */
class Lassoable : public MultiSelectItem
{
};

/**
    The set every lasso and Ctrl-click selects into: one per instance, kept by its multi-selection
    model, which decides what may join and numbers what did. A set made without a hub (a view
    tested alone) is a plain set. Message thread only.
*/
class LassoableSelection : public juce::SelectedItemSet<Lassoable*>
{
public:
    explicit LassoableSelection (HarvexManager* manager = nullptr);
    ~LassoableSelection() override;

    /** A lasso hands over its items as a plain set; each joins and leaves through the model. */
    using juce::SelectedItemSet<Lassoable*>::operator=;

    /** The instance's set, made on first use. */
    static LassoableSelection& of (HarvexManager& manager);

    MultiSelectModel* getModel() const noexcept { return model; }

    std::vector<ChordItem*> getSelectedChordItems() const;
    /** Copies of the selected tiles' chords in selection order, rests included. */
    std::vector<ChordPtr> getSelectedChords() const;
    std::vector<ChordPtr> getSelectedNonRestChords() const;
    /** A rebuilt slot puts its new tile where the old one stood in the selection. */
    void replaceItem (Lassoable* old, Lassoable* fresh);

    /** Alt was held when the running tile drag started: drops copy instead of moving. */
    bool altDragFlag = false;

    void itemSelected (Lassoable* item) override;
    void itemDeselected (Lassoable* item) override;

private:
    MultiSelectModel* model = nullptr;
};

} // namespace harvex
