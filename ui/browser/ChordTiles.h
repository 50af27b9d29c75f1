#pragma once

#include "theory/Chord.h"
#include "theory/Note.h"
#include "theory/RecordedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

class HarvexManager;

/** A tile that a lasso can select. */
class Lassoable
{
public:
    virtual ~Lassoable() = default;
};

/** The set every tile view selects into; the editor shares one among its views. */
using LassoableSelection = juce::SelectedItemSet<Lassoable*>;

/**
    A chord tile, 80 x 56: the chord's name in the selected scale on a rounded plate. It stands in
    for the full tile (press to preview, drag, menu), which builds on the same constructor.
*/
class ChordItem : public juce::Component, public Lassoable
{
public:
    static constexpr int width = 80, height = 56;

    ChordItem (HarvexManager* manager, ChordPtr chord, int index, int locationType,
               std::shared_ptr<RecordedItem> owner);

    const ChordPtr& getChord() const noexcept { return chord; }
    int getIndex() const noexcept { return index; }
    int getLocationType() const noexcept { return locationType; }
    /** The chord's name as the tile shows it. */
    juce::String getDisplayName() const;

    void paint (juce::Graphics&) override;

private:
    HarvexManager* manager;
    ChordPtr chord;
    int index, locationType;
    std::shared_ptr<RecordedItem> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordItem)
};

/** A note tile, 33 x 24, for the single notes of a detected group; a stand-in like ChordItem. */
class NoteItem : public juce::Component, public Lassoable
{
public:
    static constexpr int width = 33, height = 24;

    NoteItem (HarvexManager* manager, NotePtr note, int index, std::shared_ptr<RecordedItem> owner);

    const NotePtr& getNote() const noexcept { return note; }
    int getIndex() const noexcept { return index; }

    void paint (juce::Graphics&) override;

private:
    HarvexManager* manager;
    NotePtr note;
    int index;
    std::shared_ptr<RecordedItem> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteItem)
};

} // namespace harvex
