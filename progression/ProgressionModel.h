#pragma once

#include "core/state/HarvexState.h"
#include "progression/FixedSlotList.h"
#include "progression/PTabModel.h"
#include "theory/ProgressionSource.h"
#include "theory/Scale.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace harvex
{

/** Copies a slot's chord (as a new copy) and all its settings into another slot; the slots'
    indices stay. Message thread. */
void copySlotContents (const std::shared_ptr<PSlot>& source, const std::shared_ptr<PSlot>& target);

/**
    The progression of one instance: one to seven tabs ("patterns") of eight slots each. Every edit
    is an undoable action performed through the model's own undo manager; changes are announced
    as action messages ("General", "RebuildTabs", "SelectedTabNum", "SelectedMultiTab",
    "InitFromXML"), delivered on the message thread.

    Threads: edits, undo and redo run on the message thread. The audio thread reads tabs and
    slots. tabsLock guards the tab list and is held only to change it or to copy from it (never
    while building a tab), so a reader waits for no more than a few pointer moves. A slot's chord
    and settings are read through the slot's published Content (see PSlot), never through its
    tree. The selection and editing indices are atomics. The multi-tab list lives in the state
    tree, so its operations run on the message thread.
*/
class ProgressionModel : public juce::ActionBroadcaster, public juce::ChangeListener, public ProgressionSource
{
public:
    using TabPtr = std::shared_ptr<PTabModel>;
    using SlotPtr = std::shared_ptr<PSlot>;

    static constexpr int slotsPerTab = PTabModel::numSlots;
    static constexpr int maxTabs = 7;

    /** Message thread; the state must outlive the model. Starts with the tab "Pattern 1". */
    explicit ProgressionModel (HarvexState& state);
    ~ProgressionModel() override;

    /** Sends "General" for every change of the undo history. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    const juce::CriticalSection& getTabsLock() const noexcept { return tabsLock; }

    //==============================================================================
    /** Logs why an index names no tab. */
    bool validAccessTabIdx (int tabIdx) const;
    bool isNewTabIdx (int tabIdx) const;
    static bool isValidSlotIdx (int slotIdx) noexcept;

    //==============================================================================
    std::vector<TabPtr> getTabs() const;
    TabPtr getTab (int tabIdx) const;
    int getNumTabs() const;

    /** The tab's slots in order (only those holding a chord or a rest with filledOnly); empty for an unknown tab. */
    std::vector<SlotPtr> getTabSlots (int tabIdx, bool filledOnly) const;
    std::vector<SlotPtr> getSelectedTabSlots() const;
    std::vector<SlotPtr> getAllSlots() const;

    /** One slot, or null; allocates nothing, so the audio thread reads slots this way. */
    SlotPtr getSlot (int slotIdx, int tabIdx) const;

    /** One entry per slot of the tab at that position (null for an empty slot); empty past the end. */
    std::vector<ChordPtr> getChordsOfTabAt (int position) const;

    /** The chords of the selected tab's filled slots, rests included, in slot order. */
    std::vector<ChordPtr> getSelectedTabChords() override;
    std::vector<ChordPtr> getSelectedTabChordList() { return getSelectedTabChords(); }

    /** The chords of every listed tab, tab after tab; empty slots give null entries unless
        TriggerState.multiTabsShrinkBindings leaves them out. Message thread. */
    std::vector<ChordPtr> getMultiTabChords();

    /** The "groupId" of every slot that holds a chord or a rest. */
    std::set<int> getUsedGroupIds() const;

    /** No slot of the tab holds a chord (a rest counts as one); true for an unknown tab. */
    bool isTabEmpty (int tabIdx) const;
    bool isSelectedTabEmpty() override;

    //==============================================================================
    /** Multi-tab list (ProgressionState.multiTabs); message thread. */
    bool addTabToMulti (int tabIdx);
    bool removeTabFromMulti (int tabIdx);
    void clearMultiTabs();
    std::vector<int> getMultiTabs() const;
    /** Any thread: reads the published list. */
    bool isMultiTabMode() const noexcept { return publishedMultiTabs.load() != 0; }

    /** The slots of every listed tab, tab after tab in list order. Message thread. */
    std::vector<SlotPtr> getMultiTabSlots (bool filledOnly) const;

    //==============================================================================
    /** Appends a tab without an undo action and sends "General"; false when the index is taken
        or out of range. */
    bool addNewTab (int tabIdx, const juce::String& name);

    /** Every tab's index becomes its position, every slot's its tab's. */
    void renumberTabs();

    //==============================================================================
    // Saving and loading ("ProgressionContent"), the legacy layout, the reset and the chord-set
    // export. Message thread, except toValueTree, which a host save may call with the message
    // manager locked.

    /** The whole progression as "ProgressionContent"; changes nothing. */
    juce::ValueTree toValueTree() const;

    /** One pattern as "ProgressionPattern"; an invalid tree for a missing pattern. */
    juce::ValueTree tabToValueTree (int tabIdx) const;

    /**
        Replaces the whole progression with a "ProgressionContent" element (a host chunk, a state
        file, a sync peer) and sends "InitFromXML". At most maxTabs patterns are read, and an
        element without any gives one empty "Pattern 1"; every pattern gets its eight slots, each
        element placed by its "idx" (a bad or repeated "idx" is dropped with a log line). The
        selection and the editing indices are clamped to what was read, and the undo history is
        cleared, since its actions address positions of the progression it replaced.
    */
    void initFromXml (const juce::XmlElement& element);

    /** A pattern of eight slots read from "ProgressionPattern"; null for another tag. */
    TabPtr tabFromXml (const juce::XmlElement& element) const;

    /** A slot read from "ProgressionSlot"; null for another tag. Its "idx" is taken as it stands. */
    static SlotPtr slotFromXml (const juce::XmlElement& element);

    /** Replaces the progression with the legacy "PROGRESSION" layout: "EMPTY" and "CHORD"
        children, eight per pattern; the chords fill the empty slots before them with rests. */
    void initFromOldXml (const juce::XmlElement& element);

    /** Back to one empty "Pattern 1", selected, as undoable steps. */
    void reset (bool newTransaction);

    /** One version-2 chord-set document per pattern that holds a chord (a rest counts), keyed
        "n-name" with n counting the exported patterns from 1. Builds documents only. */
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> exportChordSets() const;

    /** The key that exportChordSets gives the pattern; empty when it is not exported. */
    juce::String exportKeyOfTab (int tabIdx) const;

    //==============================================================================
    /** Playback loops over the progression. */
    std::atomic<bool> isLooping{false};
    std::atomic<int> selectedTabNum{0};
    /** The number in the name of the tab added last. */
    std::atomic<int> tabCounter{1};
    /** The slot open in the chord editor, -1 for none. */
    std::atomic<int> isEditingIndex{-1};
    /** The slot the playback is at, -1 when not playing. */
    std::atomic<int> playingSlotIdx{-1};
    std::atomic<int> isEditingTabNum{-1};

    /** The slot whose playback performances were copied ("tabIdx", "idx"). */
    std::map<juce::String, int> copiedSlot;

    //==============================================================================
    // The undoable actions. Each counts the default 10 units and never merges.

    /** Restores the chord editor's tab and slot on undo. */
    class saveEditSlotIdxAction : public juce::UndoableAction
    {
    public:
        saveEditSlotIdxAction (ProgressionModel& model, int editingTab, int editingSlot);
        bool perform() override;
        bool undo() override;

    private:
        ProgressionModel& model;
        const int editingTab, editingSlot;
    };

    /** Selects a tab; from a tab to itself it marks the end of an edit. */
    class SelectTabAction : public juce::UndoableAction
    {
    public:
        SelectTabAction (ProgressionModel& model, int oldTab, int newTab);
        bool perform() override;
        bool undo() override;

    private:
        ProgressionModel& model;
        const int oldTab, newTab;
    };

    class RemoveTabAction : public juce::UndoableAction
    {
    public:
        RemoveTabAction (ProgressionModel& model, int tabIdx);
        bool perform() override;
        bool undo() override;

    private:
        ProgressionModel& model;
        const int tabIdx;
        TabPtr keptTab;
    };

    /** Inserts a new tab after tabIdx. */
    class InsertTabAction : public juce::UndoableAction
    {
    public:
        InsertTabAction (ProgressionModel& model, int tabIdx);
        bool perform() override;
        bool undo() override;

    private:
        ProgressionModel& model;
        const int tabIdx;
        int insertedTabIdx = -1;
    };

    class AddNewTabAction : public juce::UndoableAction
    {
    public:
        explicit AddNewTabAction (ProgressionModel& model);
        bool perform() override;
        bool undo() override;

    private:
        ProgressionModel& model;
        int addedTabIdx = -1;
    };

    class SwapTabAction : public juce::UndoableAction
    {
    public:
        SwapTabAction (ProgressionModel& model, int a, int b);
        bool perform() override;
        bool undo() override;

    private:
        ProgressionModel& model;
        TabPtr keptA, keptB;
        const int a, b;
    };

    class SetSlotSemitoneDownAction : public juce::UndoableAction
    {
    public:
        explicit SetSlotSemitoneDownAction (SlotPtr slot);
        bool perform() override;
        bool undo() override;

    private:
        const SlotPtr slot;
    };

    class SetSlotSemitoneUpAction : public juce::UndoableAction
    {
    public:
        explicit SetSlotSemitoneUpAction (SlotPtr slot);
        bool perform() override;
        bool undo() override;

    private:
        const SlotPtr slot;
    };

    class SetSlotVoicingAction : public juce::UndoableAction
    {
    public:
        SetSlotVoicingAction (SlotPtr slot, int oldOctave, int newOctave, int oldInversion, int newInversion);
        bool perform() override;
        bool undo() override;

    private:
        const SlotPtr slot;
        const int oldOctave, newOctave, oldInversion, newInversion;
    };

    /** Puts rests into the empty slots before untilSlotIdx (all eight when no slot has that index). */
    class FillEmptySlotsWithRest : public juce::UndoableAction
    {
    public:
        FillEmptySlotsWithRest (ProgressionModel& model, int untilSlotIdx, int tabIdx);
        bool perform() override;
        bool undo() override;

    private:
        ProgressionModel& model;
        std::vector<int> filledSlots;
        const int untilSlotIdx, tabIdx;
    };

    /** Empties a slot and resets its voicing (and its performance unless kept). */
    class RemoveSlotAt : public juce::UndoableAction
    {
    public:
        RemoveSlotAt (ProgressionModel& model, int slotIdx, int tabIdx, bool keepPerformance);
        bool perform() override;
        bool undo() override;

    private:
        ProgressionModel& model;
        const SlotPtr backup;
        const int slotIdx, tabIdx;
        const bool keepPerformance;
    };

    class swapSlotAt : public juce::UndoableAction
    {
    public:
        swapSlotAt (ProgressionModel& model, int slotA, int tabA, int slotB, int tabB);
        bool perform() override;
        bool undo() override;

    private:
        ProgressionModel& model;
        const SlotPtr backupA, backupB;
        const int slotA, tabA, slotB, tabB;
    };

    class copySlotAt : public juce::UndoableAction
    {
    public:
        copySlotAt (ProgressionModel& model, int srcSlot, int srcTab, int dstSlot, int dstTab);
        bool perform() override;
        bool undo() override;

    private:
        ProgressionModel& model;
        const SlotPtr backup;
        const int srcSlot, srcTab, dstSlot, dstTab;
    };

    /** Puts a copy of the chord (made once, here) into a slot. */
    class AddSlotAt : public juce::UndoableAction
    {
    public:
        AddSlotAt (ProgressionModel& model, int slotIdx, int tabIdx, const ChordPtr& chord);
        bool perform() override;
        bool undo() override;

    private:
        ProgressionModel& model;
        const SlotPtr backup;
        const int slotIdx, tabIdx;
        const ChordPtr chord;
    };

    /** Puts a copy of a slot's chord and settings, as they were when the action was made, into a
        slot; the source may change or go before the action runs. */
    class PasteSlotAt : public juce::UndoableAction
    {
    public:
        PasteSlotAt (ProgressionModel& model, const SlotPtr& content, int slotIdx, int tabIdx);
        bool perform() override;
        bool undo() override;

    private:
        ProgressionModel& model;
        const SlotPtr content, backup;
        const int slotIdx, tabIdx;
    };

    //==============================================================================
    // Edits, slot settings and voice groups.

    /** Where the model's notifications for the user go (the hub's queue); without one they are
        only logged. Message thread. */
    using Notifier = std::function<void (const juce::String&)>;
    void setNotifier (Notifier notifier);

    /** Plays a chord once as a preview, when the hub's own conditions (one progression tile
        selected at most, no list playing) allow it. Message thread. */
    using ChordPreviewer = std::function<void (const ChordPtr&)>;
    void setChordPreviewer (ChordPreviewer previewer);

    /** Gives a chord put into a slot the spelling it is shown with where it came from (the hub
        spells it in the selected scale unless it carries a spelling), so that it keeps it when
        another scale is selected; without one chords go in as they are. Message thread. */
    using ChordSpeller = std::function<void (Chord&)>;
    void setChordSpeller (ChordSpeller speller) { chordSpeller = std::move (speller); }

    /** The views' multi-selection answers which slots of the selected tab it holds, in selection
        order; without one nothing is selected. Message thread. */
    using SelectedSlotsQuery = std::function<std::vector<int>()>;
    void setSelectedSlotsQuery (SelectedSlotsQuery query) { selectedSlotsQuery = std::move (query); }
    /** The slots of the selected tab whose chord tiles are in the multi-selection, in that order. */
    std::vector<SlotPtr> getSelectedChordItemSlots() const;

    /** The audio thread's lists: the slots of one group run, and of every listed tab. */
    using GroupRun = FixedSlotList<PTabModel::numSlots>;
    using MultiTabSlotList = FixedSlotList<size_t{maxTabs} * PTabModel::numSlots>;

    //==============================================================================
    // Tab operations; message thread.
    bool addNewTab (bool newTransaction);
    void insertTabAfter (int tabIdx, bool newTransaction);
    void removeTab (int tabIdx, bool newTransaction);
    bool duplicateTab (int tabIdx);
    void clearTab (int tabIdx, bool newTransaction);
    /** Not undoable, no message. */
    void renameTab (int tabIdx, const juce::String& name);
    /** Moves the tab at fromIdx to position toIdx, one swap at a time, as one undo step. */
    void insertTabNudge (int fromIdx, int toIdx);
    bool ensureTabExists (int tabIdx, bool newTransaction);
    /** The empty tab after tabIdx, appended or inserted when needed; null at the tab limit. */
    TabPtr getNextEmptyTab (int tabIdx, bool newTransaction);
    /** Where the next appended chord goes; inserts a tab when this one is full. */
    SlotPtr getNextFreeSlot (int tabIdx);

    //==============================================================================
    // Slot operations; message thread. Those without newTransaction join the open transaction.
    void addSlot (const ChordPtr& chord, int slotIdx, int tabIdx, bool applyGlobal, bool keepPerformance);
    void copySlot (int srcSlot, int srcTab, int dstSlot, int dstTab);
    /** Writes a copy of the content (a slot taken earlier) into a slot, filling the gaps before it;
        for drops whose sources and destinations overlap. */
    void pasteSlot (const SlotPtr& content, int dstSlot, int dstTab);
    void moveSlot (int srcSlot, int srcTab, int dstSlot, int dstTab);
    void swapSlot (int slotA, int tabA, int slotB, int tabB);
    void removeSlotAndShiftLeft (int slotIdx, int tabIdx);
    void replaceSlotWithRest (int slotIdx, int tabIdx);
    /** Inserts into the selected tab, pushing later chords right and into further tabs. */
    void insertChordsAt (const std::vector<ChordPtr>& chords, int slotIdx, bool newTransaction);
    void addSlotsFromMultiSelect (const std::vector<ChordPtr>& chords, int tabIdx, bool newTransaction);
    /** Replaces the progression by at most 25 chords, eight to a tab. */
    void addParallelHarmonyToNewTabs (const std::vector<ChordPtr>& chords, bool newTransaction);
    /** direction "UP" or "DOWN"; a slot of the selected tab. */
    bool setSlotSemitone (int slotIdx, const juce::String& direction, bool newTransaction);
    void setSlotVoicing (int slotIdx, int octave, int inversion, bool newTransaction);

    //==============================================================================
    // Queries on tab contents; no change, no message.
    bool tabHasNoChords (int tabIdx) const;
    bool selectedTabHasNoChords() const;
    bool areMultiTabsEmpty() const;
    bool isProgressionEmpty() const;
    bool selectedTabHasDefaultPerformance() const;
    int getSelectedTabOctave() const;
    int getLastFilledSlotIdx (int tabIdx) const;
    int getLastTabIdx() const;
    bool canAddTab() const;
    bool tabExists (int tabIdx) const;
    bool isLastTab (int tabIdx) const;
    bool isLastPossibleTab (int tabIdx) const;

    //==============================================================================
    // Slot performance settings; message thread. Writes go through the undo manager.
    void applyGlobalPerformanceSettings (const SlotPtr& slot, int groupId);
    void copyPerformanceSettings (const SlotPtr& source, const SlotPtr& target, int groupId);
    void copyPlaybackPerformances (int tabIdx, int slotIdx);
    bool canPastePlaybackPerformances (int tabIdx, int slotIdx);
    void pastePlaybackPerformances (int tabIdx, int slotIdx);
    bool hasSlot (int tabIdx, int slotIdx) const;
    void resetSlotPerformance (int tabIdx, int slotIdx);
    void resetSelectedTabPerformance();
    void resetSelectedTabTiming();
    void resetSelectedTabVoicing();

    void setSlotPerformanceNone (int slotIdx, int tabIdx);
    bool setPerformanceNoneOnSlots (const std::vector<SlotPtr>& slots);
    void setSlotStrum (int slotIdx, int tabIdx, int profileId, int directionId);
    bool setStrumOnSlots (const std::vector<SlotPtr>& slots, int editCode, int profileId, int directionId);
    void setSlotArp (int slotIdx, int tabIdx, int timing, int patternId, int noteLength, int octaveRange);
    bool setArpOnSlots (const std::vector<SlotPtr>& slots, int editCode, int timing, int patternId, int noteLength,
                        int octaveRange);
    void setSlotExpression (int slotIdx, int tabIdx, const juce::Uuid& setUuid, int resolutionId, int playStyle,
                            int playMode, const ScaleId& scaleId);
    bool setExpressionOnSlots (const std::vector<SlotPtr>& slots, int editCode, const juce::Uuid& setUuid,
                               int resolutionId, int playStyle, int playMode, const ScaleId& scaleId);
    void setSlotTiming (int slotIdx, int tabIdx, float durationCoefficient, int repeat, bool newTransaction);
    bool setTimingOnSlots (const std::vector<SlotPtr>& slots, float durationCoefficient, int repeat);

    /** Plays the slot's bare chord once, unless it is a rest, "playChordOnChange" is off or
        something is playing. */
    void previewSlotChord (const SlotPtr& slot);
    /** Puts the chord into the slot open in the chord editor, keeping its performance. */
    void applyChordToEditedSlot (const ChordPtr& chord);

    //==============================================================================
    // Voice groups; message thread.
    void setSlotGroupId (int slotIdx, int tabIdx, int groupId);
    void setGroupIdOnSlots (const std::vector<SlotPtr>& slots, int groupId);
    /** The settings a slot takes on joining a group; no transaction of its own. */
    void assignSlotToGroup (bool isNewGroup, int sourceGroup, int groupId, const SlotPtr& slot);
    void setSlotGroupPlaybackBehaviour (int slotIdx, int tabIdx, int value);
    bool setGroupPlaybackBehaviourOnSlots (const std::vector<SlotPtr>& slots, int value);

    //==============================================================================
    // Reads the audio thread makes: they allocate nothing and read the tab list under tabsLock,
    // the slots through their published content and the multi-tab list as published below.
    SlotPtr getSlotOfSelectedTab (int slotIdx) const;
    /** The last slot of the selected tab that holds a chord, -1 for none. */
    int getLastFilledSlotIdx() const;
    /** The first slot, tab after tab, that holds a chord of the group; null for group 1. */
    SlotPtr getFirstSlotOfGroup (int groupId) const;
    bool isGroupRunStart (const SlotPtr& slot) const;
    /** The run of adjacent slots of one group that holds the slot, in slot order; empty for a slot
        without a chord. */
    void getGroupRun (const SlotPtr& slot, GroupRun& run) const;
    void getMultiTabSlots (bool filledOnly, MultiTabSlotList& list) const;
    /** The position that binds the slot to a mapped key; tabIdx -1 is the selected tab. */
    int getBindingIndexOfSlot (int slotIdx, int tabIdx) const;
    /** The listed tab that multi-tab playback moves to next; -1 at the end. */
    int getNextMultiTab();
    /** The first listed tab, -1 without multi-tabs; any thread. */
    int getFirstMultiTab() const noexcept;
    /** Not undoable; "SelectedTabNum" reaches the listeners on the message thread. */
    void selectTab (int tabIdx);

    /** What the key mapping knows of its keys. */
    struct MappedKeySlots
    {
        virtual ~MappedKeySlots() = default;
        /** The position among the listed tabs' slots that a mapped key plays, -1 for none; any thread. */
        virtual int getSlotIndexForKey (int key) const noexcept = 0;
    };

    /** Set by the hub once the mapping exists, cleared before it goes. */
    void setMappedKeySlots (const MappedKeySlots* slots) noexcept { mappedKeySlots.store (slots); }

    /** With multi-tabs listed, selects the tab of the slot that a mapped key plays. Any thread:
        the audio thread calls it for a pressed key. */
    void selectTabOfMappedKey (int key);
    void setSelectedTabNum (int tabIdx);
    bool isPlayableTab (int tabIdx) const;

    /** Whether the row of the modulation explorer's current tool has a chord to play, for the
        selected tab; rows 0 to 6. Any thread: reads what the message thread last published. */
    bool isModulationRowAvailable (int row) const noexcept;

    /** Whether modulation pathways lead from one scale to another at an octave (the harmony
        engine's answer); without one no pathway exists. Message thread. */
    using ModulationPathsTest = std::function<bool (const ScalePtr& from, const ScalePtr& to, int octave)>;
    void setModulationPathsTest (ModulationPathsTest test);

private:
    /** Slot slotIdx of the tab at position tabIdx, null when either is out of range. */
    SlotPtr slotAtPosition (int tabIdx, int slotIdx) const;
    void writeMultiTabs (const std::vector<int>& list);
    TabPtr findTab (int tabIdx) const;
    void insertNewTab (int position);
    bool removeNewTab (int tabIdx);
    /** A removed tab stays here (message thread) while a reader still holds one of its slots, so
        that the last reference to a slot is never dropped on the audio thread. */
    void retireTab (TabPtr tab);
    std::vector<TabPtr> retiredTabs;

    HarvexState& state;
    juce::UndoManager undoManager{30000, 30};
    std::vector<TabPtr> tabs;
    juce::CriticalSection tabsLock;

    //==============================================================================
    // Edits, slot settings and voice groups.
    void notify (const juce::String& text);
    void fillGaps (int tabIdx, int untilSlotIdx);
    /** Records a selection of the selected tab: undo and redo select it again. */
    bool performMarker();
    void placeChords (const std::vector<ChordPtr>& chords, int tabIdx, int slotIdx, bool applyGlobal);
    bool resetSlotSemitone (const SlotPtr& slot);
    void resetSlotVoicing (const SlotPtr& slot);
    void setSlotProperty (const SlotPtr& slot, const juce::Identifier& property, const juce::var& value);
    void publishMultiTabs();
    void announceSelectedTab();
    void startPublishing();
    void stopPublishing();
    void refreshModulationRows();
    juce::uint32 getModulationRows (int tabIdx);
    int getTabOctave (int tabIdx) const;

    struct SelectionAnnouncer : juce::AsyncUpdater
    {
        explicit SelectionAnnouncer (ProgressionModel& m)
            : model (m)
        {
        }
        void handleAsyncUpdate() override;
        ProgressionModel& model;
    };

    Notifier notifier;
    ChordPreviewer chordPreviewer;
    ChordSpeller chordSpeller;
    SelectedSlotsQuery selectedSlotsQuery;
    /** ProgressionState.multiTabs as a set of tab indices (bit i for tab i) and
        TriggerState.multiTabsShrinkBindings, kept for readers off the message thread. */
    std::atomic<juce::uint32> publishedMultiTabs{0};
    std::atomic<bool> publishedShrinkBindings{false};
    std::atomic<const MappedKeySlots*> mappedKeySlots{nullptr};
    SelectionAnnouncer selectionAnnouncer{*this};

    /** Renews the published modulation rows after every change the model announces. */
    struct ModulationRowsFollower : juce::ActionListener
    {
        explicit ModulationRowsFollower (ProgressionModel& m)
            : model (m)
        {
        }
        void actionListenerCallback (const juce::String&) override;
        ProgressionModel& model;
    };

    ModulationPathsTest modulationPathsTest;
    /** Bit 7 * tab + row: the row is available while that tab is selected. */
    std::atomic<juce::uint64> publishedModulationRows{0};
    std::vector<std::function<void()>> stateCallbackRemovals;
    ModulationRowsFollower modulationRowsFollower{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressionModel)
};

} // namespace harvex
