#pragma once

#include "theory/Chord.h"
#include "theory/Note.h"
#include "theory/RecordedItem.h"
#include "ui/models/MultiSelectModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

class HarvexManager;
class Scale;

/** A tile or tab that a lasso can select. */
class Lassoable : public MultiSelectItem
{
};

class ChordItem;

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

class ChordItemMulti;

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

/** The first lines of the "Common Tones" and "Modal Interchange" lists, kept as the menu shows them. */
struct ChordItemMenu
{
    juce::PopupMenu menu;
    /** Ids 1000.. and 3000.. are positions in these lists; ids 4000.. in the scales. */
    std::vector<ChordPtr> commonToneChords, modalInterchangeChords;
    std::vector<std::shared_ptr<Scale>> exploreScales;
};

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
    /** The tile's context menu with the lists its commands resolve from. */
    ChordItemMenu buildContextMenu();
    void showContextMenu();
    /** Performs a menu choice against the menu that offered it. */
    void handleMenuResult (int id, const ChordItemMenu& menu);
    void addToPattern (int tabIdx, bool newTransaction);
    void copyChordNames();
    void removeSelection (bool newTransaction);
    /** The chord and its transpositions by 0 to 23 semitones, each named afresh, as new patterns
        from the first slot on; what the confirmation's YES runs. */
    void generateParallelHarmony();
    /** Marks this slot as the one the chord editor edits, and asks the editor to open. */
    void openChordEditor();
    /** The nearest holder among the tile's parents, or null. */
    SlotTileHolder* findHolder() const;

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
    /** Every MIDI note of the chord's pitch classes, for the fretboard. */
    std::vector<int> getPitchClassNotes() const;
    juce::Colour colourOf (int id) const;
    void updateTextLayout();
    void addHarmonySection (ChordItemMenu&);

    HarvexManager* manager;
    ChordPtr chord;
    int index, locationType;
    std::shared_ptr<RecordedItem> sourceItem;
    ChordTexts texts;
    juce::String subText;
    bool lit = false, deferredPreview = false, selectedOnMouseDown = false, draggedSinceMouseDown = false;
    bool hoverLit = false;
    int dragOverState = 0;
    juce::Font regularFont, lightFont, suffixFont, nameFont;
    int numeralLineWidth = 0;
    std::unique_ptr<ChordItemMulti> dragImage;
    juce::Uuid scaleCallback;
    ChordItemEditButton editButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordItem)
};

/** The tile built for the shared rest chord. */
class RestChordItem : public ChordItem
{
public:
    RestChordItem (HarvexManager* manager, int index, int location);
};

/** The note tile's text and colour id: the scale's spelling inside the scale, the note's own name outside. */
struct NoteTileText
{
    juce::String text;
    int colourId = 0x0C010C01;
};

NoteTileText getNoteTileText (const Note& note, const std::shared_ptr<Scale>& scale);

class NoteItem;

/**
    The one timer of an instance that runs every tile's lit rule, twenty times a second, while a
    tile is registered: a timer of each tile's own would wake the message thread once per tile.
    Tiles register while they live. Message thread only.
*/
class TileLightPoll : private juce::Timer
{
public:
    explicit TileLightPoll (HarvexManager*) {}
    ~TileLightPoll() override;

    /** The manager's poll, made on first use. */
    static TileLightPoll& of (HarvexManager& manager);

    static constexpr int intervalMs = 50;

    void add (ChordItem*);
    void remove (ChordItem*);
    void add (NoteItem*);
    void remove (NoteItem*);

    size_t getNumTiles() const noexcept { return chordTiles.size() + noteTiles.size(); }
    bool isRunning() const noexcept { return isTimerRunning(); }
    /** One tick at once (tests). */
    void poll() { timerCallback(); }

private:
    void timerCallback() override;
    void update();

    std::vector<ChordItem*> chordTiles;
    std::vector<NoteItem*> noteTiles;
};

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
    juce::Uuid scaleCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteItem)
};

/** The drag image of a multi-selection: a row of copies of the selected chord tiles. */
class ChordItemMulti : public juce::Component
{
public:
    explicit ChordItemMulti (const std::vector<ChordItem*>& tiles);

    const std::vector<std::unique_ptr<ChordItem>>& getCopies() const noexcept { return copies; }
    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    std::vector<std::unique_ptr<ChordItem>> copies;
};

} // namespace harvex
