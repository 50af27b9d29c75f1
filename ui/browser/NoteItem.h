#pragma once

#include "core/state/SubscriptionHandle.h"
#include "theory/Note.h"
#include "theory/RecordedItem.h"
#include "ui/browser/LassoableSelection.h"
#include "ui/shell/kit/ColourIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

class HarvexManager;
class Scale;

/** The note tile's text and colour id: the scale's spelling inside the scale, the note's own name outside. */
struct NoteTileText
{
    juce::String text;
    int colourId = colourIds::tileBand;
};

NoteTileText getNoteTileText (const Note& note, const std::shared_ptr<Scale>& scale);

/** A note tile, 33 x 24, for the single notes of a detected group; it sounds the whole group. */
class NoteItem : public juce::Component,
                 public juce::ChangeListener,
                 public juce::SettableTooltipClient,
                 public Lassoable
{
public:
    static constexpr int width = 33, height = 24;

    NoteItem (HarvexManager* manager, NotePtr note, int index, std::shared_ptr<RecordedItem> owner);
    ~NoteItem() override;

    const NotePtr& getNote() const noexcept { return note; }
    int getIndex() const noexcept { return index; }
    bool isLit() const noexcept { return lit; }
    void removeItem();
    void updateLit();

    /** Written by the multi-selection; -1 when not selected. */
    int selectionIndex = -1;
    Kind getSelectionKind() const noexcept override { return Kind::noteTile; }
    void setSelectionIndex (int newIndex, bool) override
    {
        selectionIndex = newIndex;
        repaint();
    }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

private:
    HarvexManager* manager;
    juce::Font font;
    NotePtr note;
    int index;
    std::shared_ptr<RecordedItem> owner;
    bool lit = false, keepSelectionOnMouseUp = false;
    SubscriptionHandle scaleWatch, lightPoll;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteItem)
};

} // namespace harvex
