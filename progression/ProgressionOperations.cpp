/*
 * Edits the tabs of a progression and the chord slots in them, mostly by checking the indices and
 * then handing an undoable action to undoManager. A newTransaction flag decides whether an
 * operation opens its own undo step or joins the caller's, which lets larger operations be built
 * from smaller ones and still be undone as one. Lists of chords go through placeChords, which
 * fills slots with addSlot and asks getNextEmptyTab for another tab when one is full. Many
 * operations hold tabsLock and call each other while holding it, which works because the lock is
 * re-entrant. The queries at the end supply the tab and slot facts that the edits rely on.
 */
#include "progression/ProgressionModel.h"

#include "core/state/SharedTexts.h"

#include <algorithm>

namespace harvex
{

namespace
{
    const char* const maxTabNum = "Max tab num";

    // A rest is stored as a chord object, so a non-null chord alone does not prove that there is
    // something to voice or transpose.
    bool holdsRealChord (const ProgressionModel::SlotPtr& slot)
    {
        const auto chord = slot != nullptr ? slot->getChord() : nullptr;
        return chord != nullptr && ! chord->isRest();
    }
} // namespace

//==============================================================================
void ProgressionModel::setNotifier (Notifier n)
{
    notifier = std::move (n);
}

void ProgressionModel::notify (const juce::String& text)
{
    if (notifier)
        notifier (text);
    else
        juce::Logger::writeToLog ("ProgressionModel:: notification : " + text);
}

// Opens no transaction of its own, so the rests are undone together with the edit that made them
// necessary. The bound can be slotsPerTab, one past the last slot, as when moveSlot involves the
// last slot.
void ProgressionModel::fillGaps (int tabIdx, int untilSlotIdx)
{
    undoManager.perform (new FillEmptySlotsWithRest (*this, untilSlotIdx, tabIdx));
}

// Selects the already selected tab, which adds an action to the current transaction while the
// selection stays where it is.
bool ProgressionModel::performMarker()
{
    const auto selected = selectedTabNum.load();
    return undoManager.perform (new SelectTabAction (*this, selected, selected));
}

//==============================================================================
bool ProgressionModel::addNewTab (bool newTransaction)
{
    const juce::ScopedLock sl (tabsLock);

    // Checked before a transaction is opened, so a refused call does not split the undo history.
    if (! canAddTab())
    {
        juce::Logger::writeToLog ("[WARN]ProgressionModel:: -- addNewTab failed, already max tab num");
        notify (maxTabNum);
        return false;
    }

    if (newTransaction)
        undoManager.beginNewTransaction();

    // undoManager takes ownership of the action and deletes it if it fails, so nothing has to be
    // freed here.
    if (! undoManager.perform (new AddNewTabAction (*this)))
    {
        juce::Logger::writeToLog ("[WARN]ProgressionModel:: addNewTab failed");
        return false;
    }

    return true;
}

// Callers look for the new tab at tabIdx + 1, and tabs that were behind tabIdx move up by one.
// Nothing is returned, so a caller that needs to know whether there is room asks canAddTab first.
void ProgressionModel::insertTabAfter (int tabIdx, bool newTransaction)
{
    const juce::ScopedLock sl (tabsLock);

    if (! validAccessTabIdx (tabIdx))
        return;

    if (! canAddTab())
    {
        juce::Logger::writeToLog ("[WARN]ProgressionModel::insertTabAfter, Failed, already max tab num");
        notify (maxTabNum);
        return;
    }

    if (newTransaction)
        undoManager.beginNewTransaction();

    if (undoManager.perform (new InsertTabAction (*this, tabIdx)))
        notify ("Too many Chords, new Tab created");
}

void ProgressionModel::removeTab (int tabIdx, bool newTransaction)
{
    if (! validAccessTabIdx (tabIdx))
        return;

    if (newTransaction)
        undoManager.beginNewTransaction();

    undoManager.perform (new RemoveTabAction (*this, tabIdx));
}

// addNewTab opens the transaction and the slot copies join it, so one undo takes back both the tab
// and its contents.
bool ProgressionModel::duplicateTab (int tabIdx)
{
    const juce::ScopedLock sl (tabsLock);

    if (! validAccessTabIdx (tabIdx) || ! addNewTab (true))
        return false;

    // Slot by slot as it stands: filling gaps here would put rests into the source as well.
    const auto copyIdx = getLastTabIdx();

    for (int i = 0; i < slotsPerTab; ++i)
        undoManager.perform (new copySlotAt (*this, i, tabIdx, i, copyIdx));

    return true;
}

// Slots are emptied one action at a time and the tab itself stays. With newTransaction false, the
// removals belong to whatever step the caller has open.
void ProgressionModel::clearTab (int tabIdx, bool newTransaction)
{
    const juce::ScopedLock sl (tabsLock);

    if (newTransaction)
        undoManager.beginNewTransaction();

    for (const auto& slot : getTabSlots (tabIdx, false))
        undoManager.perform (new RemoveSlotAt (*this, slot->slotIdx, tabIdx, false));
}

// The name is written directly, not through undoManager, so a rename is not an undo step. An empty
// name or an unknown tab changes nothing.
void ProgressionModel::renameTab (int tabIdx, const juce::String& name)
{
    if (const auto tab = findTab (tabIdx); tab != nullptr && name.isNotEmpty())
        tab->tabName = name;
}

void ProgressionModel::insertTabNudge (int fromIdx, int toIdx)
{
    if (! validAccessTabIdx (fromIdx) || ! validAccessTabIdx (toIdx))
    {
        juce::Logger::writeToLog ("[WARN]ProgressionModel:: insertTabNudge : Failed");
        return;
    }

    undoManager.beginNewTransaction();

    // The tab travels by swaps with its neighbour, so the tabs it passes keep their order. Going
    // from 1 to 4 swaps 1 with 2, 2 with 3 and 3 with 4, and the old tabs 2, 3 and 4 end up at 1,
    // 2 and 3. The selection follows after each successful swap, and all of it is one undo step.
    for (auto current = fromIdx; current != toIdx;)
    {
        const auto next = toIdx > fromIdx ? current + 1 : current - 1;

        if (undoManager.perform (new SwapTabAction (*this, current, next)))
            undoManager.perform (new SelectTabAction (*this, selectedTabNum.load(), next));

        current = next;
    }
}

bool ProgressionModel::ensureTabExists (int tabIdx, bool newTransaction)
{
    const juce::ScopedLock sl (tabsLock);

    if (! isNewTabIdx (tabIdx))
        return false;

    auto added = false;

    // With 3 tabs and tabIdx 4, n is 4 - 3 + 1 = 2, which adds tabs 3 and 4. Only the first
    // addition may open a transaction, so the whole run is undone together.
    for (int i = 0, n = tabIdx - getNumTabs() + 1; i < n; ++i)
        added = addNewTab (i == 0 && newTransaction);

    return added;
}

ProgressionModel::TabPtr ProgressionModel::getNextEmptyTab (int tabIdx, bool newTransaction)
{
    const juce::ScopedLock sl (tabsLock);

    // Callers pass a tab they hold; any other index has no next tab.
    if (tabIdx < 0 || tabIdx >= getNumTabs())
        return nullptr;

    juce::Logger::writeToLog ("ProgressionModel:: -- getNextEmptyTab");
    const auto next = tabIdx + 1;

    // Tested before the append case below: when the tabs are full, next equals getNumTabs() as
    // well, and there would be no room to append.
    if (next == maxTabs)
    {
        juce::Logger::writeToLog ("ProgressionModel:: -- getNextEmptyTab, this is the last tab, no next empty tab");
        notify (maxTabNum);
        return nullptr;
    }

    // The next index does not exist yet, so a tab is appended. This has to be settled before
    // isTabEmpty is asked about that index.
    if (next == getNumTabs())
    {
        addNewTab (newTransaction);
        sendActionMessage (texts::rebuildTabs());
        const auto last = getTab (getLastTabIdx());
        notify ("New tab created: " + last->tabName);
        return last;
    }

    if (isTabEmpty (next))
    {
        juce::Logger::writeToLog (
            "ProgressionModel:: -- getNextEmptyTab, existing next tab is a empty, return existing next tab. lucky");
        return getTab (next);
    }

    // The next tab is in use, so a new one is put between it and tabIdx. Its content is left alone
    // but its index goes up by one.
    if (canAddTab())
    {
        juce::Logger::writeToLog (
            "ProgressionModel:: -- getNextEmptyTab, existing next tab is NOT a empty, try insert a new empty tab");
        insertTabAfter (tabIdx, newTransaction);
        sendActionMessage (texts::rebuildTabs());
        const auto inserted = getTab (next);
        notify ("New tab created: " + inserted->tabName);
        return inserted;
    }

    juce::Logger::writeToLog ("ProgressionModel:: -- getNextEmptyTab, existing next tab is NOT a empty, try insert "
                              "a new empty tab, but reached max tab num");
    notify (maxTabNum);
    return nullptr;
}

// Finds the slot behind the last filled one, not the first gap: with slots 0, 1 and 3 filled it
// returns slot 4. If the last slot is taken, a new tab is inserted after this one and its first
// slot is returned, even when the following tab is empty. The result is null for a tab without
// slots or when no tab can be added.
ProgressionModel::SlotPtr ProgressionModel::getNextFreeSlot (int tabIdx)
{
    const auto list = getTabSlots (tabIdx, false);

    if (list.empty())
        return nullptr;

    if (list.back()->isEmpty())
    {
        sendActionMessage (texts::progressionGeneral());
        // For an empty tab the last filled index is -1, which gives slot 0. The last slot is known
        // to be empty here, so the index stays within the tab.
        return getSlot (getLastFilledSlotIdx (tabIdx) + 1, tabIdx);
    }

    if (! canAddTab())
    {
        juce::Logger::writeToLog ("[WARN]ProgressionModel:: -- addSlotsFromMultiSelect :current selected tab's last "
                                  "slot is used, and we have reached max tab num, can't do anything");
        notify (maxTabNum);
        return nullptr;
    }

    juce::Logger::writeToLog ("[DEBUG]ProgressionModel:: -- addSlotsFromMultiSelect : current selected tab's last slot "
                              "is used, trying next tab");
    insertTabAfter (tabIdx, true);
    return getSlot (0, tabIdx + 1);
}

//==============================================================================
void ProgressionModel::addSlot (const ChordPtr& chord, int slotIdx, int tabIdx, bool applyGlobal, bool keepPerformance)
{
    const juce::ScopedLock sl (tabsLock);

    if (! isValidSlotIdx (slotIdx) || ! validAccessTabIdx (tabIdx))
    {
        juce::Logger::writeToLog ("ProgressionModel:: -- add slot Failed ");
        return;
    }

    const auto slot = getSlot (slotIdx, tabIdx);

    if (chord == nullptr || ! slot->isEmpty())
        undoManager.perform (new RemoveSlotAt (*this, slotIdx, tabIdx, keepPerformance));

    if (chord == nullptr)
        return;

    undoManager.perform (new AddSlotAt (*this, slotIdx, tabIdx, chord));
    juce::Logger::writeToLog ("ProgressionModel:: -- add slot SUCCESS ");
    // Runs after the chord is in place, so that empty slots in front of it can be turned into
    // rests.
    fillGaps (tabIdx, slotIdx);

    if (applyGlobal)
        applyGlobalPerformanceSettings (slot, 1);
}

void ProgressionModel::copySlot (int srcSlot, int srcTab, int dstSlot, int dstTab)
{
    const juce::ScopedLock sl (tabsLock);

    if (! isValidSlotIdx (srcSlot) || ! isValidSlotIdx (dstSlot) || ! validAccessTabIdx (srcTab) ||
        ! validAccessTabIdx (dstTab))
    {
        juce::Logger::writeToLog ("ProgressionModel:: copySlot : Failed");
        return;
    }

    if (! undoManager.perform (new copySlotAt (*this, srcSlot, srcTab, dstSlot, dstTab)))
        return;

    // Within one tab a single pass up to the higher slot covers both ends: copying slot 2 to slot
    // 6 uses the bound 6. Across tabs, each tab needs a pass of its own.
    if (srcTab == dstTab)
    {
        fillGaps (dstTab, std::max (srcSlot, dstSlot));
    }
    else
    {
        fillGaps (srcTab, srcSlot + 1);
        fillGaps (dstTab, dstSlot);
    }
}

void ProgressionModel::pasteSlot (const SlotPtr& content, int dstSlot, int dstTab)
{
    const juce::ScopedLock sl (tabsLock);

    if (content == nullptr || ! isValidSlotIdx (dstSlot) || ! validAccessTabIdx (dstTab))
    {
        juce::Logger::writeToLog ("ProgressionModel:: pasteSlot : Failed");
        return;
    }

    if (undoManager.perform (new PasteSlotAt (*this, content, dstSlot, dstTab)))
        fillGaps (dstTab, dstSlot);
}

void ProgressionModel::moveSlot (int srcSlot, int srcTab, int dstSlot, int dstTab)
{
    const juce::ScopedLock sl (tabsLock);

    if (! isValidSlotIdx (srcSlot) || ! isValidSlotIdx (dstSlot) || ! validAccessTabIdx (srcTab) ||
        ! validAccessTabIdx (dstTab))
    {
        juce::Logger::writeToLog ("ProgressionModel:: moveSlot : Failed");
        return;
    }

    // The copy comes first because it reads the source, and a failed copy returns before the
    // removal, so the chord is not lost.
    if (! undoManager.perform (new copySlotAt (*this, srcSlot, srcTab, dstSlot, dstTab)))
        return;

    undoManager.perform (new RemoveSlotAt (*this, srcSlot, srcTab, false));

    if (srcTab == dstTab)
    {
        fillGaps (dstTab, std::max (srcSlot, dstSlot) + 1);
    }
    else
    {
        fillGaps (srcTab, srcSlot + 1);
        fillGaps (dstTab, dstSlot + 1);
    }
}

void ProgressionModel::swapSlot (int slotA, int tabA, int slotB, int tabB)
{
    const juce::ScopedLock sl (tabsLock);

    if (! isValidSlotIdx (slotA) || ! isValidSlotIdx (slotB) || ! validAccessTabIdx (tabA) ||
        ! validAccessTabIdx (tabB))
    {
        juce::Logger::writeToLog ("ProgressionModel:: swapSlot : Failed");
        return;
    }

    undoManager.perform (new swapSlotAt (*this, slotA, tabA, slotB, tabB));
}

void ProgressionModel::removeSlotAndShiftLeft (int slotIdx, int tabIdx)
{
    const juce::ScopedLock sl (tabsLock);

    if (! isValidSlotIdx (slotIdx) || ! validAccessTabIdx (tabIdx))
        return;

    constexpr auto lastSlot = slotsPerTab - 1;

    if (slotIdx == lastSlot)
    {
        undoManager.perform (new RemoveSlotAt (*this, lastSlot, tabIdx, false));
        return;
    }

    // Each step copies the right-hand neighbour over slot a and then empties that neighbour, which
    // the next step fills again. Removing slot 2 moves 3 to 2, then 4 to 3, and so on up to the
    // last slot. A neighbour is emptied only if its copy succeeded.
    for (auto a = slotIdx; a < lastSlot; ++a)
        if (undoManager.perform (new copySlotAt (*this, a + 1, tabIdx, a, tabIdx)))
            undoManager.perform (new RemoveSlotAt (*this, a + 1, tabIdx, false));
}

void ProgressionModel::replaceSlotWithRest (int slotIdx, int tabIdx)
{
    const juce::ScopedLock sl (tabsLock);

    if (! isValidSlotIdx (slotIdx) || ! tabExists (tabIdx))
        return;

    // The removal leaves the slot empty, and the rest then comes from fillGaps, whose bound is set
    // one past the slot.
    undoManager.perform (new RemoveSlotAt (*this, slotIdx, tabIdx, false));
    fillGaps (tabIdx, slotIdx + 1);
}

// Places the chords in order from slotIdx and carries on in further tabs when one is full. If a
// tab had 8 slots, five chords starting at slot 6 would take slots 6 and 7, then 0, 1 and 2 of the
// next tab. No transaction is opened here, and a null chord still uses up a position.
void ProgressionModel::placeChords (const std::vector<ChordPtr>& chords, int tabIdx, int slotIdx, bool applyGlobal)
{
    auto tab = tabIdx;
    auto index = slotIdx;

    for (const auto& chord : chords)
    {
        if (index < slotsPerTab)
        {
            addSlot (chord, index++, tab, applyGlobal, false);
            continue;
        }

        const auto next = getNextEmptyTab (tab, false);

        // No tab left: the chords not placed yet are dropped.
        if (next == nullptr)
            return;

        tab = next->tabIdx;
        addSlot (chord, 0, tab, applyGlobal, false);
        index = 1;
    }
}

// Makes room by rewriting: the chords from slotIdx onwards are appended to the new ones and the
// whole list is placed again. Two chords inserted at slot 3, with chords in 3 and 4, give a list
// of four that fills slots 3 to 6. Slots without a chord are skipped, so gaps behind the insertion
// point close up.
void ProgressionModel::insertChordsAt (const std::vector<ChordPtr>& chords, int slotIdx, bool newTransaction)
{
    if (newTransaction)
        undoManager.beginNewTransaction();

    if (! isValidSlotIdx (slotIdx))
        return;

    const auto selected = selectedTabNum.load();
    auto list = chords;

    // Collected before anything is placed, because addSlot empties the occupied slots it writes
    // to.
    for (const auto& slot : getTabSlots (selected, false))
        if (slot->slotIdx >= slotIdx)
            if (auto chord = slot->getChord())
                list.push_back (std::move (chord));

    const auto room = static_cast<size_t> (slotsPerTab - slotIdx);

    // The seventh tab has no tab after it: what does not fit is dropped.
    if (list.size() > room && selected + 1 == maxTabs)
        list.resize (room);

    // On other tabs the overflow goes on to the next empty tab. On the last possible tab the list
    // has already been cut to fit, so getNextEmptyTab is not reached and its tab limit message
    // does not appear.
    placeChords (list, selected, slotIdx, false);
}

// Appends behind the last filled slot of the tab. When the last slot is taken, the chords go into
// a tab inserted right after it, even if they are few.
void ProgressionModel::addSlotsFromMultiSelect (const std::vector<ChordPtr>& chords, int tabIdx, bool newTransaction)
{
    const auto list = getTabSlots (tabIdx, false);

    if (list.empty())
        return;

    if (! list.back()->isEmpty())
    {
        if (! canAddTab())
        {
            juce::Logger::writeToLog ("[WARN]ProgressionModel:: -- addSlotsFromMultiSelect :current selected tab's "
                                      "last slot is used, and we have reached max tab num, can't do anything");
            notify (maxTabNum);
            return;
        }

        juce::Logger::writeToLog ("[DEBUG]ProgressionModel:: -- addSlotsFromMultiSelect : current selected tab's "
                                  "last slot is used, trying next tab");
        insertTabAfter (tabIdx, newTransaction);
        // The inserted tab is empty, so the second call goes straight to placing the chords. It
        // passes false to stay in the transaction that insertTabAfter may have opened.
        addSlotsFromMultiSelect (chords, tabIdx + 1, false);
        return;
    }

    const auto start = getLastFilledSlotIdx (tabIdx) + 1;

    if (newTransaction)
        undoManager.beginNewTransaction();

    placeChords (chords, tabIdx, start, true);
    sendActionMessage (texts::progressionGeneral());
}

void ProgressionModel::reset (bool newTransaction)
{
    const juce::ScopedLock sl (tabsLock);

    // The selection moves to the first tab before the others are removed, so it does not point at
    // a tab that is going away.
    if (validAccessTabIdx (0) && selectedTabNum.load() != 0)
    {
        selectedTabNum.exchange (0);
        sendActionMessage (texts::selectedTabNum());
    }

    clearTab (0, newTransaction);
    tabCounter = 1;
    renameTab (0, "Pattern " + juce::String (tabCounter.load()));

    // Counts down so that removing a tab does not shift the indices of those still to be removed.
    // These removals join the transaction opened by clearTab.
    for (auto i = getLastTabIdx(); i >= 1; --i)
        removeTab (i, false);
}

void ProgressionModel::addParallelHarmonyToNewTabs (const std::vector<ChordPtr>& chords, bool newTransaction)
{
    constexpr size_t maxChords = 25;

    // Checked before reset, so a list that is too long leaves the existing progression untouched.
    if (chords.size() > maxChords)
    {
        juce::Logger::writeToLog ("ProgressionModel:: addParallelHarmonyToNewTabs : Failed : Passed in more than 25");
        return;
    }

    reset (newTransaction);
    placeChords (chords, getLastTabIdx(), 0, true);

    // The placement can add tabs, so the selection is brought back to the first one if it is no
    // longer there.
    if (validAccessTabIdx (0) && selectedTabNum.load() != 0)
    {
        selectedTabNum.exchange (0);
        sendActionMessage (texts::selectedTabNum());
    }
}

// Moves the chord of a slot in the selected tab one step up or down, where direction must be
// exactly "UP" or "DOWN". Empty slots, rests and chords without pitches are refused before a
// transaction is opened. The preview is played only once the action has succeeded.
bool ProgressionModel::setSlotSemitone (int slotIdx, const juce::String& direction, bool newTransaction)
{
    const auto slot = getSlot (slotIdx, selectedTabNum.load());

    if (slot == nullptr)
        return false;

    if (! holdsRealChord (slot))
    {
        juce::Logger::writeToLog ("[WARN]ProgressionModel:: setSlotSemitone :: failed :: slot chord is nullptr");
        return false;
    }

    if (slot->getChord()->getPitches (false).empty())
        return false;

    if (newTransaction)
        undoManager.beginNewTransaction();

    juce::UndoableAction* step = nullptr;

    if (direction == "UP")
        step = new SetSlotSemitoneUpAction (slot);
    else if (direction == "DOWN")
        step = new SetSlotSemitoneDownAction (slot);
    else
        return false;

    if (! undoManager.perform (step))
        return false;

    performMarker();
    previewSlotChord (slot);
    return true;
}

void ProgressionModel::setSlotVoicing (int slotIdx, int octave, int inversion, bool newTransaction)
{
    const auto slot = getSlot (slotIdx, selectedTabNum.load());

    // The action writes the settings before it finds no chord to voice, and a failed action is not
    // recorded: an empty slot or a rest is refused before anything is written.
    if (! holdsRealChord (slot))
        return;

    // This is only a message to the user; the voicing is still applied to the slot.
    if (state.voicingState.isVoicingPreviewOn.get())
        notify ("Global 'Voice Grouping' is activated");

    if (newTransaction)
        undoManager.beginNewTransaction();

    // The action gets the current octave and inversion along with the new ones, so both states are
    // at hand for undoing it.
    if (undoManager.perform (
            new SetSlotVoicingAction (slot, slot->getOctave(), octave, slot->getInversion(), inversion)))
    {
        performMarker();
        previewSlotChord (slot);
    }
}

//==============================================================================
bool ProgressionModel::tabHasNoChords (int tabIdx) const
{
    const auto tab = findTab (tabIdx);
    return tab == nullptr || std::none_of (tab->slots.begin(), tab->slots.end(), holdsRealChord);
}

bool ProgressionModel::selectedTabHasNoChords() const
{
    return tabHasNoChords (selectedTabNum.load());
}

// An empty list of tabs also gives true, because all_of holds when there is nothing to test.
bool ProgressionModel::areMultiTabsEmpty() const
{
    const auto list = getMultiTabs();
    return std::all_of (list.begin(), list.end(), [this] (int tabIdx) { return isTabEmpty (tabIdx); });
}

bool ProgressionModel::isProgressionEmpty() const
{
    const auto all = getAllSlots();
    return std::all_of (all.begin(), all.end(), [] (const SlotPtr& slot) { return slot->isEmpty(); });
}

bool ProgressionModel::selectedTabHasDefaultPerformance() const
{
    for (const auto& slot : getSelectedTabSlots())
    {
        // Chord and settings are taken from a single read, so they belong together even if the
        // slot changes meanwhile. Slots without a chord are ignored, which makes an empty tab
        // count as default.
        const auto content = slot->read();
        const auto& s = content->settings;

        if (content->chord != nullptr &&
            (s.playbackPerformanceMode != 4 || s.durationCoefficient != 1.0 || s.repeat != 1 || s.groupId != 1))
            return false;
    }

    return true;
}

int ProgressionModel::getSelectedTabOctave() const
{
    return getTabOctave (selectedTabNum.load());
}

// The first real chord speaks for the whole tab; later chords in other octaves are not considered.
// Without one the answer is 3.
int ProgressionModel::getTabOctave (int tabIdx) const
{
    for (const auto& slot : getTabSlots (tabIdx, false))
        if (holdsRealChord (slot))
            return slot->getChord()->getOctave();

    return 3;
}

// Searches from the end, so gaps further forward do not matter. It returns -1 for an empty or
// missing tab, which lets callers add 1 to get the next position.
int ProgressionModel::getLastFilledSlotIdx (int tabIdx) const
{
    const auto tab = findTab (tabIdx);

    if (tab == nullptr)
        return -1;

    for (auto i = slotsPerTab - 1; i >= 0; --i)
        if (! tab->slots[static_cast<size_t> (i)]->isEmpty())
            return i;

    return -1;
}

int ProgressionModel::getLastTabIdx() const
{
    return getNumTabs() - 1;
}

bool ProgressionModel::canAddTab() const
{
    return getNumTabs() < maxTabs;
}

bool ProgressionModel::tabExists (int tabIdx) const
{
    return findTab (tabIdx) != nullptr;
}

bool ProgressionModel::isLastTab (int tabIdx) const
{
    return tabIdx + 1 == getNumTabs();
}

// Compares with the upper limit, where isLastTab compares with the tabs present: with three tabs,
// index 2 is the last tab but not the last possible one.
bool ProgressionModel::isLastPossibleTab (int tabIdx) const
{
    return tabIdx + 1 == maxTabs;
}

} // namespace harvex
