/*
 * Carries out the edits of tabs and slots as undoable actions. juce::UndoManager keeps an action
 * only when perform() returns true, and undoes actions in reverse order, so the indices an action
 * stored fit the tab list again when its undo() runs. Slot edits mostly save the old contents in a
 * detached backup slot and copy them back, while pitch and voicing steps are undone by the
 * opposite step. The tab actions exchange shared pointers under tabsLock and send the rebuild
 * message after the lock is released.
 */
#include "progression/ProgressionModel.h"

#include "core/state/SharedTexts.h"

#include <algorithm>

namespace harvex
{

namespace
{
    // The tree is a handle to shared data, so passing it by value still changes the slot's own
    // state. These are the values of a new slot.
    void writeVoicingReset (juce::ValueTree tree)
    {
        // The null undo manager keeps property writes out of the undo history; the action around
        // them is the only record.
        tree.setProperty (slotIds::octave, 3, nullptr);
        tree.setProperty (slotIds::inversion, 0, nullptr);
        tree.setProperty (slotIds::semitoneDelta, 0, nullptr);
    }

    // Puts the play mode and both group settings back to their new-slot values, which returns the
    // slot to group 1. The other performance settings stay as they are.
    void writePerformanceReset (juce::ValueTree tree)
    {
        tree.setProperty (slotIds::playbackPerformanceMode, 4, nullptr);
        tree.setProperty (slotIds::groupId, 1, nullptr);
        tree.setProperty (slotIds::groupPlaybackBehaviour, 3, nullptr);
    }

    // A rest counts as no chord here, since it has no pitch to step or voice.
    bool holdsChord (const ChordPtr& chord)
    {
        return chord != nullptr && ! chord->isRest();
    }

    // Chords are values that readers on other threads may hold, so a step works on a copy that
    // then replaces the slot's chord.
    bool stepSemitone (PSlot& slot, int direction)
    {
        const auto current = slot.getChord();

        if (! holdsChord (current))
            return false;

        auto chord = std::make_shared<Chord> (*current);
        auto transposition = chord->getTransposition();
        // Opened only once a chord is known to be there, and held until the return, so it spans
        // the tree writes and the chord change.
        const PSlot::ScopedBatch batch (slot);
        auto tree = slot.getState();

        // The transposition stays between -11 and 11 and wraps into the octave. A step up from 11
        // gives the next octave and 0, a step down from -11 gives the octave below and 0; a step
        // up from 4 just gives 5.
        if (transposition == 11 * direction)
        {
            chord->setOctave (chord->getOctave() + direction);
            tree.setProperty (slotIds::octave, chord->getOctave(), nullptr);
            transposition = 0;
        }
        else
        {
            transposition += direction;
        }

        chord->setSemitoneTransposition (transposition);
        // Written from the chord after the change, so the tree holds the value the chord itself
        // reports.
        tree.setProperty (slotIds::semitoneDelta, chord->getTransposition(), nullptr);
        slot.setChord (std::move (chord));
        return true;
    }

    // The tree takes the new values as they are, but the chord is moved by the difference, because
    // its own octave and inversion may differ from the slot's settings. With a chord at octave 4,
    // a change from 3 to 5 stores 5 in the tree and moves the chord to 6.
    bool applyVoicing (PSlot& slot, int octave, int inversion, int replacedOctave, int replacedInversion)
    {
        const PSlot::ScopedBatch batch (slot);
        auto tree = slot.getState();
        tree.setProperty (slotIds::octave, octave, nullptr);
        tree.setProperty (slotIds::inversion, inversion, nullptr);

        const auto current = slot.getChord();

        // The settings above are written even for an empty slot or a rest; only the chord part is
        // left out.
        if (! holdsChord (current))
            return false;

        auto chord = std::make_shared<Chord> (*current);
        chord->setOctaveAndInversion (chord->getOctave() + octave - replacedOctave,
                                      chord->getInversion() + inversion - replacedInversion);
        slot.setChord (std::move (chord));
        return true;
    }
} // namespace

// Makes the target hold the same chord and settings as the source. The undo code relies on this
// being a full replacement, not a merge.
void copySlotContents (const std::shared_ptr<PSlot>& source, const std::shared_ptr<PSlot>& target)
{
    jassert (source != nullptr && target != nullptr);

    const PSlot::ScopedBatch batch (*target);
    const auto chord = source->getChord();
    // The target gets its own Chord object, so the two slots never share one through this copy. A
    // source without a chord empties the target.
    target->setChord (chord != nullptr ? std::make_shared<Chord> (*chord) : nullptr);

    const auto from = source->getState();
    auto to = target->getState();

    // copyPropertiesFrom also removes properties that the source lacks, so nothing of the target's
    // old settings is left behind. An invalid source tree has no properties, which is why the
    // target's are cleared.
    if (from.isValid())
        to.copyPropertiesFrom (from, nullptr);
    else
        to.removeAllProperties (nullptr);
}

//==============================================================================
ProgressionModel::saveEditSlotIdxAction::saveEditSlotIdxAction (ProgressionModel& m, int tab, int slot)
    : model (m)
    , editingTab (tab)
    , editingSlot (slot)
{
}

// Changes nothing, but must return true: the undo manager would drop the action otherwise, and
// undo() could not bring the editing position back.
bool ProgressionModel::saveEditSlotIdxAction::perform()
{
    return true;
}

bool ProgressionModel::saveEditSlotIdxAction::undo()
{
    // Tab and slot are two separate atomics, so a reader on another thread can see the restored
    // tab with the slot index from before.
    model.isEditingTabNum.exchange (editingTab);
    model.isEditingIndex.exchange (editingSlot);
    return true;
}

//==============================================================================
ProgressionModel::SelectTabAction::SelectTabAction (ProgressionModel& m, int oldTabIdx, int newTabIdx)
    : model (m)
    , oldTab (oldTabIdx)
    , newTab (newTabIdx)
{
}

// Stores the index without a bounds check or a message; the tab given must exist when the action
// runs.
bool ProgressionModel::SelectTabAction::perform()
{
    model.selectedTabNum.exchange (newTab);
    return true;
}

bool ProgressionModel::SelectTabAction::undo()
{
    model.selectedTabNum.exchange (oldTab);
    return true;
}

//==============================================================================
void ProgressionModel::retireTab (TabPtr tab)
{
    // Takes over a tab that has left the list and keeps it alive while a reader may still hold it,
    // so that its memory is freed here and not on the reader's thread. A null tab only starts the
    // sweep below.
    if (tab != nullptr)
        retiredTabs.push_back (std::move (tab));

    // A reader may hold a single slot without its tab, so the slots' counts are checked too. A
    // count of 1 means that only the tab's own list holds the slot.
    const auto unread = [] (const TabPtr& t)
    { return std::all_of (t->slots.begin(), t->slots.end(), [] (const auto& slot) { return slot.use_count() == 1; }); };
    // A tab still in use stays for a later call. One that nobody holds, even the tab just added,
    // is freed now.
    retiredTabs.erase (std::remove_if (retiredTabs.begin(), retiredTabs.end(),
                                       [&unread] (const TabPtr& t) { return t.use_count() == 1 && unread (t); }),
                       retiredTabs.end());
}

void ProgressionModel::insertNewTab (int position)
{
    // The counter gives the name only, not the position: with a counter of 4, a tab inserted at
    // the front is still named "Pattern 5".
    const auto number = ++tabCounter;
    // Built before the lock, so that readers never wait for a tab's construction.
    auto tab = std::make_shared<PTabModel> (position, "Pattern " + juce::String (number));

    // The message thread is the only writer: the grown list is made outside the lock and swapped
    // in under it, so that the audio thread, which reads under it, never waits for an allocation.
    auto grown = tabs;
    // A position past the end appends: position 9 in a list of three tabs becomes 3.
    const auto at = std::min (static_cast<size_t> (position), grown.size());
    grown.insert (grown.begin() + static_cast<std::ptrdiff_t> (at), std::move (tab));
    {
        const juce::ScopedLock sl (tabsLock);
        // After the swap, grown holds the old list. It is declared outside this block, so its
        // storage is freed once the lock is released.
        tabs.swap (grown);
        // Tabs behind the new one have moved by one, so their indices must be renewed before a
        // reader can take the lock.
        renumberTabs();
    }

    sendActionMessage (texts::rebuildTabs());
}

// Takes back an insertion. It searches by tabIdx, and refuses an unknown index or the last
// remaining tab.
bool ProgressionModel::removeNewTab (int tabIdx)
{
    TabPtr removed;

    {
        const juce::ScopedLock sl (tabsLock);
        const auto found =
            std::find_if (tabs.begin(), tabs.end(), [tabIdx] (const TabPtr& t) { return t->tabIdx == tabIdx; });

        if (found == tabs.end() || tabs.size() <= 1)
            return false;

        // Moved out before the erase, so the tab is not destroyed while the lock is held.
        removed = std::move (*found);
        tabs.erase (found);
        // Gives the number back, so that redo names the tab as before: adding at counter 4 makes
        // "Pattern 5", undo returns to 4, and redo makes 5 again.
        --tabCounter;
        renumberTabs();
    }

    retireTab (std::move (removed));
    sendActionMessage (texts::rebuildTabs());
    return true;
}

ProgressionModel::AddNewTabAction::AddNewTabAction (ProgressionModel& m)
    : model (m)
{
}

bool ProgressionModel::AddNewTabAction::perform()
{
    // The count before the insertion is the index of the new last tab; undo() needs it to find
    // that tab.
    addedTabIdx = model.getNumTabs();

    // The list holds at most maxTabs tabs; a full list records nothing.
    if (addedTabIdx >= maxTabs)
        return false;

    model.insertNewTab (addedTabIdx);
    return true;
}

bool ProgressionModel::AddNewTabAction::undo()
{
    return model.removeNewTab (addedTabIdx);
}

ProgressionModel::InsertTabAction::InsertTabAction (ProgressionModel& m, int tab)
    : model (m)
    , tabIdx (tab)
{
}

bool ProgressionModel::InsertTabAction::perform()
{
    // An index of -1 is allowed and puts the new tab at the front.
    if (model.getNumTabs() >= maxTabs || tabIdx < -1)
        return false;

    // The new tab goes behind the given one: 2 inserts at 3.
    insertedTabIdx = tabIdx + 1;
    model.insertNewTab (insertedTabIdx);
    return true;
}

bool ProgressionModel::InsertTabAction::undo()
{
    return model.removeNewTab (insertedTabIdx);
}

//==============================================================================
ProgressionModel::RemoveTabAction::RemoveTabAction (ProgressionModel& m, int tab)
    : model (m)
    , tabIdx (tab)
{
}

bool ProgressionModel::RemoveTabAction::perform()
{
    {
        const juce::ScopedLock sl (model.tabsLock);
        auto& tabs = model.tabs;
        const auto found =
            std::find_if (tabs.begin(), tabs.end(), [this] (const TabPtr& t) { return t->tabIdx == tabIdx; });

        // The list never becomes empty: the only tab stays.
        if (found == tabs.end() || tabs.size() <= 1)
            return false;

        // The action shares ownership from here on, so the tab and its slots outlive their place
        // in the list and undo() can return the same objects. The tab counter is left alone, so a
        // later new tab does not reuse the number.
        keptTab = *found;
        tabs.erase (found);
        // Runs after the erase, so the kept tab is no longer in the list and its tabIdx still
        // tells undo() where it stood.
        model.renumberTabs();
    }

    model.sendActionMessage (texts::rebuildTabs());
    return true;
}

bool ProgressionModel::RemoveTabAction::undo()
{
    if (keptTab == nullptr)
        return false;

    // Grown outside the lock and swapped in under it, as insertNewTab does.
    auto grown = model.tabs;
    // Limits the old position to the present list: below 0 becomes 0, and past the end appends.
    const auto at = std::min (static_cast<size_t> (std::max (0, keptTab->tabIdx.load())), grown.size());
    grown.insert (grown.begin() + static_cast<std::ptrdiff_t> (at), keptTab);
    {
        const juce::ScopedLock sl (model.tabsLock);
        model.tabs.swap (grown);
        model.renumberTabs();
    }

    model.sendActionMessage (texts::rebuildTabs());
    return true;
}

//==============================================================================
ProgressionModel::SwapTabAction::SwapTabAction (ProgressionModel& m, int first, int second)
    : model (m)
    , a (first)
    , b (second)
{
}

bool ProgressionModel::SwapTabAction::perform()
{
    {
        const juce::ScopedLock sl (model.tabsLock);
        auto& tabs = model.tabs;

        if (a < 0 || b < 0 || static_cast<size_t> (a) >= tabs.size() || static_cast<size_t> (b) >= tabs.size())
            return false;

        // Only the pointers change places, so anyone who holds a tab or slot keeps a valid object.
        // Equal indices leave the list as it is.
        keptA = tabs[static_cast<size_t> (a)];
        keptB = tabs[static_cast<size_t> (b)];
        tabs[static_cast<size_t> (a)] = keptB;
        tabs[static_cast<size_t> (b)] = keptA;
        model.renumberTabs();
    }

    model.sendActionMessage (texts::rebuildTabs());
    return true;
}

bool ProgressionModel::SwapTabAction::undo()
{
    {
        const juce::ScopedLock sl (model.tabsLock);
        auto& tabs = model.tabs;

        // perform() sets both kept tabs together and only after rejecting negative indices, so
        // testing keptA covers keptB and the lower bound as well.
        if (keptA == nullptr || static_cast<size_t> (a) >= tabs.size() || static_cast<size_t> (b) >= tabs.size())
            return false;

        tabs[static_cast<size_t> (a)] = keptA;
        tabs[static_cast<size_t> (b)] = keptB;
        model.renumberTabs();
    }

    model.sendActionMessage (texts::rebuildTabs());
    return true;
}

//==============================================================================
ProgressionModel::SetSlotSemitoneDownAction::SetSlotSemitoneDownAction (SlotPtr s)
    : slot (std::move (s))
{
}

// The action holds the slot itself rather than its position, so it reaches the same slot after
// tabs have been moved.
bool ProgressionModel::SetSlotSemitoneDownAction::perform()
{
    return slot != nullptr && stepSemitone (*slot, -1);
}

// Steps the present chord the other way instead of restoring a backup: 5 goes to 4, and undo
// brings it to 5.
bool ProgressionModel::SetSlotSemitoneDownAction::undo()
{
    return slot != nullptr && stepSemitone (*slot, 1);
}

ProgressionModel::SetSlotSemitoneUpAction::SetSlotSemitoneUpAction (SlotPtr s)
    : slot (std::move (s))
{
}

bool ProgressionModel::SetSlotSemitoneUpAction::perform()
{
    return slot != nullptr && stepSemitone (*slot, 1);
}

bool ProgressionModel::SetSlotSemitoneUpAction::undo()
{
    return slot != nullptr && stepSemitone (*slot, -1);
}

ProgressionModel::SetSlotVoicingAction::SetSlotVoicingAction (SlotPtr s, int oldOct, int newOct, int oldInv, int newInv)
    : slot (std::move (s))
    , oldOctave (oldOct)
    , newOctave (newOct)
    , oldInversion (oldInv)
    , newInversion (newInv)
{
}

bool ProgressionModel::SetSlotVoicingAction::perform()
{
    return slot != nullptr && applyVoicing (*slot, newOctave, newInversion, oldOctave, oldInversion);
}

// The old and new values trade places, so the difference changes sign: a chord moved from octave 4
// to 6 by a 3 to 5 change comes back to 4.
bool ProgressionModel::SetSlotVoicingAction::undo()
{
    return slot != nullptr && applyVoicing (*slot, oldOctave, oldInversion, newOctave, newInversion);
}

//==============================================================================
ProgressionModel::FillEmptySlotsWithRest::FillEmptySlotsWithRest (ProgressionModel& m, int until, int tab)
    : model (m)
    , untilSlotIdx (until)
    , tabIdx (tab)
{
}

// Puts rests into the empty slots before untilSlotIdx. With 5 given and slots 0 and 2 filled, it
// fills 1, 3 and 4. An index that no slot has lets the loop run through the whole tab.
bool ProgressionModel::FillEmptySlotsWithRest::perform()
{
    // Redo runs perform() again, so the list must not keep entries from an earlier run.
    filledSlots.clear();

    for (int i = 0; i < slotsPerTab; ++i)
    {
        const auto slot = model.slotAtPosition (tabIdx, i);

        if (slot == nullptr)
            return false;

        if (slot->slotIdx == untilSlotIdx)
            break;

        if (! slot->isEmpty())
            continue;

        const PSlot::ScopedBatch batch (*slot);
        slot->setChord (getRestChord());
        writeVoicingReset (slot->getState());
        writePerformanceReset (slot->getState());
        filledSlots.push_back (slot->slotIdx);
    }

    return true;
}

// Empties just the slots that perform() filled; those that had content before are not in the list
// and stay untouched.
bool ProgressionModel::FillEmptySlotsWithRest::undo()
{
    for (const auto index : filledSlots)
        if (const auto slot = model.slotAtPosition (tabIdx, index))
            slot->setChord (nullptr);

    filledSlots.clear();
    return true;
}

//==============================================================================
ProgressionModel::RemoveSlotAt::RemoveSlotAt (ProgressionModel& m, int slot, int tab, bool keep)
    : model (m)
    , backup (std::make_shared<PSlot> (slot, tab))
    , slotIdx (slot)
    , tabIdx (tab)
    , keepPerformance (keep)
{
}

bool ProgressionModel::RemoveSlotAt::perform()
{
    // Looked up anew on each run, because redoing an added tab builds new slot objects and a
    // pointer kept from before would miss them.
    const auto slot = model.slotAtPosition (tabIdx, slotIdx);

    if (slot == nullptr)
        return false;

    // Must come before the resets below, or the backup would hold the reset values.
    copySlotContents (slot, backup);

    const PSlot::ScopedBatch batch (*slot);
    writeVoicingReset (slot->getState());

    // With keepPerformance the emptied slot stays in its group and keeps its play mode, ready for
    // a chord put in later.
    if (! keepPerformance)
        writePerformanceReset (slot->getState());

    slot->setChord (nullptr);
    return true;
}

bool ProgressionModel::RemoveSlotAt::undo()
{
    const auto slot = model.slotAtPosition (tabIdx, slotIdx);

    if (slot == nullptr)
        return false;

    // Brings back the chord and all the settings at once, so it needs no case for keepPerformance.
    copySlotContents (backup, slot);
    return true;
}

//==============================================================================
ProgressionModel::AddSlotAt::AddSlotAt (ProgressionModel& m, int slot, int tab, const ChordPtr& chordToCopy)
    : model (m)
    , backup (std::make_shared<PSlot> (slot, tab))
    , slotIdx (slot)
    , tabIdx (tab)
    , chord (chordToCopy != nullptr ? std::make_shared<Chord> (*chordToCopy) : nullptr)
{
    jassert (chordToCopy != nullptr);

    // Spelled once, as it was put in: undo and redo keep the same letters.
    if (chord != nullptr && model.chordSpeller != nullptr)
        model.chordSpeller (*chord);
}

bool ProgressionModel::AddSlotAt::perform()
{
    const auto slot = model.slotAtPosition (tabIdx, slotIdx);

    if (slot == nullptr || chord == nullptr)
        return false;

    // The backup is renewed on each perform(), so after a redo undo() restores what the slot held
    // just before it.
    copySlotContents (slot, backup);
    // The slot and the action share this chord. That holds as long as chords are replaced and not
    // edited in place, as stepSemitone and applyVoicing do it. The slot's settings are not
    // touched.
    slot->setChord (chord);
    return true;
}

bool ProgressionModel::AddSlotAt::undo()
{
    const auto slot = model.slotAtPosition (tabIdx, slotIdx);

    if (slot == nullptr)
        return false;

    copySlotContents (backup, slot);
    return true;
}

//==============================================================================
ProgressionModel::PasteSlotAt::PasteSlotAt (ProgressionModel& m, const SlotPtr& source, int slot, int tab)
    : model (m)
    , content (std::make_shared<PSlot> (slot, tab))
    , backup (std::make_shared<PSlot> (slot, tab))
    , slotIdx (slot)
    , tabIdx (tab)
{
    // The content is taken when the action is made, so later changes to the source do not reach
    // the paste, nor its redo. Without a source the content stays empty.
    if (source != nullptr)
        copySlotContents (source, content);
}

bool ProgressionModel::PasteSlotAt::perform()
{
    const auto slot = model.slotAtPosition (tabIdx, slotIdx);

    // Empty content is refused, so a paste never clears a slot.
    if (slot == nullptr || content->isEmpty())
        return false;

    copySlotContents (slot, backup);
    copySlotContents (content, slot);
    return true;
}

bool ProgressionModel::PasteSlotAt::undo()
{
    const auto slot = model.slotAtPosition (tabIdx, slotIdx);

    if (slot == nullptr)
        return false;

    copySlotContents (backup, slot);
    return true;
}

//==============================================================================
ProgressionModel::copySlotAt::copySlotAt (ProgressionModel& m, int srcSlotIdx, int srcTabIdx, int dstSlotIdx,
                                          int dstTabIdx)
    : model (m)
    , backup (std::make_shared<PSlot> (dstSlotIdx, dstTabIdx))
    , srcSlot (srcSlotIdx)
    , srcTab (srcTabIdx)
    , dstSlot (dstSlotIdx)
    , dstTab (dstTabIdx)
{
}

// Reads the source when it runs, and copies an empty one too, which then empties the destination.
bool ProgressionModel::copySlotAt::perform()
{
    const auto source = model.slotAtPosition (srcTab, srcSlot);
    const auto destination = model.slotAtPosition (dstTab, dstSlot);

    if (source == nullptr || destination == nullptr)
        return false;

    copySlotContents (destination, backup);
    copySlotContents (source, destination);
    return true;
}

bool ProgressionModel::copySlotAt::undo()
{
    const auto source = model.slotAtPosition (srcTab, srcSlot);
    const auto destination = model.slotAtPosition (dstTab, dstSlot);

    if (source == nullptr || destination == nullptr)
        return false;

    // Every later change is undone by now, so both hold the copied content: the source gets it
    // back first, then the destination its own.
    copySlotContents (destination, source);
    // Must come last: with X copied over Y, the destination still holds X until this line
    // overwrites it with Y.
    copySlotContents (backup, destination);
    return true;
}

//==============================================================================
ProgressionModel::swapSlotAt::swapSlotAt (ProgressionModel& m, int slotAIdx, int tabAIdx, int slotBIdx, int tabBIdx)
    : model (m)
    , backupA (std::make_shared<PSlot> (slotAIdx, tabAIdx))
    , backupB (std::make_shared<PSlot> (slotBIdx, tabBIdx))
    , slotA (slotAIdx)
    , tabA (tabAIdx)
    , slotB (slotBIdx)
    , tabB (tabBIdx)
{
}

bool ProgressionModel::swapSlotAt::perform()
{
    const auto first = model.slotAtPosition (tabA, slotA);
    const auto second = model.slotAtPosition (tabB, slotB);

    if (first == nullptr || second == nullptr)
        return false;

    // Both backups are taken before either slot is written; otherwise the first copy would destroy
    // the content that the second one needs.
    copySlotContents (first, backupA);
    copySlotContents (second, backupB);
    copySlotContents (backupA, second);
    copySlotContents (backupB, first);
    return true;
}

bool ProgressionModel::swapSlotAt::undo()
{
    const auto first = model.slotAtPosition (tabA, slotA);
    const auto second = model.slotAtPosition (tabB, slotB);

    if (first == nullptr || second == nullptr)
        return false;

    // Each backup goes back to the slot it came from, so undo() does not depend on what the slots
    // hold now.
    copySlotContents (backupA, first);
    copySlotContents (backupB, second);
    return true;
}

} // namespace harvex
