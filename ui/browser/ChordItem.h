#pragma once

#include "core/state/SubscriptionHandle.h"
#include "theory/Chord.h"
#include "theory/RecordedItem.h"
#include "ui/browser/ChordItemMenu.h"
#include "ui/browser/LassoableSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

class HarvexManager;
class Scale;
class ChordItemMulti;

/** Where a tile stands; the same numbers as the mapping's source. */
namespace ChordItemLocation
{
    enum : int
    {
        outside = -1,
        none = 0,
        detected = 1,
        chordSet = 2,
        scaleExplorer = 3,
        slot = 4,
        firstPad = 5,
        lastPad = 11,
        firstModulation = 12,
        lastModulation = 18,
        slotLike = 19
    };

    inline bool isSlot (int location) noexcept
    {
        return location >= slot && location <= lastPad;
    }
} // namespace ChordItemLocation

/** The orange "Edit" corner of a builder slot tile while the chord editor is open. */
class ChordItemEditButton : public juce::TextButton
{
public:
    ChordItemEditButton() = default;
    void resized() override {}
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

/** What holds a slot tile in the builder: the pattern and slot behind it. Slot commands of a
    tile act on its nearest holder and do nothing without one. */
class SlotTileHolder
{
public:
    virtual ~SlotTileHolder() = default;
    virtual int getHolderTab() const = 0;
    virtual int getHolderSlot() const = 0;
};

/** What the tile shows under its name, from its chord and the selected scale. */
struct ChordTexts
{
    juce::String chordName, numeral, numeralSuffix;
    bool isDiatonic = false, hasNumeral = false;
};

ChordTexts computeChordTexts (const Chord& chord, const std::shared_ptr<Scale>& scale, bool bassNotation);
/** The tile's tooltip by location; empty where the tile has none. */
juce::String getChordItemTooltip (int location);
/** The colour id of the tile's top band. */
int getBandColourId (bool hasScale, const ChordTexts& texts, int dragOverState);
/** A press turns into a drag once the rounded distance from the press point exceeds 14 pixels. */
bool exceedsDragThreshold (float distance) noexcept;
/** Where the multi-drag image is laid out round the mouse, for n selected items. */
juce::Rectangle<int> getMultiDragBounds (juce::Point<int> mouse, int count) noexcept;

/**
    The chord tile, 80 x 56: the chord's name and its numeral in the selected scale over a band
    that tells diatonic, borrowed and outside chords apart. It previews its chord while pressed,
    lights while its chord sounds, drags towards the progression and opens its menu.
*/
class ChordItem : public juce::Component,
                  public juce::ChangeListener,
                  public juce::SettableTooltipClient,
                  public Lassoable
{
public:
    static constexpr int width = 80, height = 56;

    ChordItem (HarvexManager* manager, ChordPtr chord, int index, int locationType,
               std::shared_ptr<RecordedItem> sourceItem);
    ~ChordItem() override;

    HarvexManager* getManager() const noexcept { return manager; }
    const ChordPtr& getChord() const noexcept { return chord; }
    int getIndex() const noexcept { return index; }
    int getLocationType() const noexcept { return locationType; }
    const std::shared_ptr<RecordedItem>& getSourceItem() const noexcept { return sourceItem; }
    /** The chord's name as the tile shows it. */
    juce::String getDisplayName() const { return texts.chordName; }
    const ChordTexts& getTexts() const noexcept { return texts; }
    bool isRest() const noexcept;
    bool isLit() const noexcept { return lit; }
    /** The tile's position in the multi-selection, -1 when it is not selected. */
    int getSelectionNumber() const;

    /** Written by the multi-selection: the tile's number (-1 when not selected) and whether its
        badge shows it (in a selection of more than one item). */
    int selectionIndex = -1;
    bool showSelectionIndex = false;

    Kind getSelectionKind() const noexcept override { return Kind::chordTile; }
    int getSelectionListIndex() const noexcept override { return index; }
    int getSelectionLocation() const noexcept override { return locationType; }
    ChordPtr getSelectionChord() const override { return chord; }
    bool getSelectionSlot (int& tab, int& slot) const override;
    void setSelectionIndex (int newIndex, bool show) override;

    void setSubText (const juce::String& text);
    void setDragOverState (int state);
    int getDragOverState() const noexcept { return dragOverState; }
    void updateChordTexts();

    void startPreview();
    void stopPreview();
    /** The tile's context menu, each item with its action, and the lists it offers. */
    ChordItemMenu buildContextMenu();
    void showContextMenu();
    /** Performs a menu choice as the menu that offered it would: the item's action, or for a
        dismissed menu (0) only clearing the hover highlights. An id the menu does not offer
        does nothing else. */
    void handleMenuResult (int id, const ChordItemMenu& menu);
    void addToPattern (int tabIdx, bool newTransaction);
    void copyChordNames();
    void removeSelection (bool newTransaction);
    /** The chord and its transpositions by 0 to 23 semitones, each named afresh, as new patterns
        from the first slot on; what the confirmation's YES runs. */
    void generateParallelHarmony();
    /** Asks whether the parallel harmony may replace the progression, over the main view that
        holds the tile; nothing outside one. */
    void askForParallelHarmony();
    /** Marks this slot as the one the chord editor edits, and asks the editor to open. */
    void openChordEditor();
    /** The nearest holder among the tile's parents, or null. */
    SlotTileHolder* findHolder() const;
    int getPreviewTab() const;

    /** The lit rule the instance's TileLightPoll runs, run at once (tests drive it without waiting). */
    void updateLit();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    const ChordItemEditButton& getEditButton() const noexcept { return editButton; }

protected:
    /** Hands the drag to the editor's container; tests see what would be dragged. */
    virtual void beginDrag (juce::DragAndDropContainer& container, const juce::String& description,
                            juce::Component* source, const juce::Image& image, const juce::Point<int>* offset,
                            const juce::MouseInputSource& mouse);

private:
    bool isMultiMode() const;
    bool isSinglePreview() const;
    PlayableItem makePreviewItem() const;
    std::vector<int> getHoverPitches() const;
    /** Every MIDI note of the pitches' pitch classes, for the fretboard. */
    static std::vector<int> getPitchClassNotes (const std::vector<int>& pitches);
    juce::Colour colourOf (int id) const;
    void updateTextLayout();
    void addHarmonySection (ChordItemMenu&);
    void addExploreSection (ChordItemMenu&);
    /** Adds an item whose action runs on this tile while it still has a chord, then clears the
        menu's hover highlights. */
    void addMenuItem (juce::PopupMenu&, int id, const juce::String& text, std::function<void (ChordItem&)> act,
                      bool enabled = true, bool ticked = false);
    void addSubstitution (juce::PopupMenu&, int id, const juce::String& text, const ChordPtr& picked);
    /** Key-state layers 2 and 6 off: no hover highlight survives the menu. */
    void clearMenuHighlights();
    /** The holders the slot commands act on: the selected slot tiles' in multi mode, else this one's. */
    std::vector<SlotTileHolder*> menuHolders() const;
    void removeFromMenu();
    void applyExtractedVoicing();
    /** The distinct pitches into the extracted voicing: as the preview sounds the chord, or as it stands. */
    void extractVoicing (bool asPreviewSoundsIt);
    void previewFromMenu();
    void addToNewPattern();
    void detectFromMenu();

    HarvexManager* manager;
    ChordPtr chord;
    int index, locationType;
    std::shared_ptr<RecordedItem> sourceItem;
    ChordTexts texts;
    juce::String subText;
    bool lit = false, deferredPreview = false, selectedOnMouseDown = false, draggedSinceMouseDown = false;
    bool hoverLit = false;
    std::vector<int> hoverPitches;
    int dragOverState = 0;
    juce::Font regularFont, lightFont, suffixFont, nameFont;
    int numeralLineWidth = 0;
    std::unique_ptr<ChordItemMulti> dragImage;
    ChordItemEditButton editButton;
    SubscriptionHandle scaleWatch, selectionWatch, lightPoll;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordItem)
};

/** The tile built for the shared rest chord. */
class RestChordItem : public ChordItem
{
public:
    RestChordItem (HarvexManager* manager, int index, int location);
};

} // namespace harvex
