#pragma once

#include "core/state/HarvexState.h"
#include "progression/PTabModel.h"
#include "theory/ProgressionSource.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>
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
    bool isMultiTabMode() const { return ! getMultiTabs().empty(); }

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

private:
    /** Slot slotIdx of the tab at position tabIdx, null when either is out of range. */
    SlotPtr slotAtPosition (int tabIdx, int slotIdx) const;
    void writeMultiTabs (const std::vector<int>& list);
    TabPtr findTab (int tabIdx) const;
    void insertNewTab (int position);
    bool removeNewTab (int tabIdx);

    HarvexState& state;
    juce::UndoManager undoManager{30000, 30};
    std::vector<TabPtr> tabs;
    juce::CriticalSection tabsLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressionModel)
};

} // namespace harvex
