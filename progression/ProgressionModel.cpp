/*
 * Holds the tab list's lookups, its plain append and the multi-tab selection. Queries copy shared
 * pointers out under tabsLock and then read slots from the copy, so a tab dropped from the list
 * meanwhile stays alive for its reader. The multi-tab list is kept separately in the state as tab
 * indices; each edit reads it whole, changes the copy, writes it back and then sends an action
 * message. Lookups by index rely on renumberTabs having run after the list changed, while lookups
 * by position do not.
 */
#include "progression/ProgressionModel.h"

#include "core/state/SharedTexts.h"

#include <algorithm>

namespace harvex
{

ProgressionModel::ProgressionModel (HarvexState& stateToUse)
    : state (stateToUse)
{
    undoManager.addChangeListener (this);

    {
        const juce::ScopedLock sl (tabsLock);

        if (tabs.empty())
            tabs.push_back (std::make_shared<PTabModel> (0, "Pattern 1"));
    }

    startPublishing();

    // The first "General" goes out when the message loop next runs, so that the listeners that
    // join right after construction hear it.
    undoManager.sendChangeMessage();
}

ProgressionModel::~ProgressionModel()
{
    stopPublishing();
    undoManager.removeChangeListener (this);
}

void ProgressionModel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    sendActionMessage (texts::progressionGeneral());
}

//==============================================================================
bool ProgressionModel::validAccessTabIdx (int tabIdx) const
{
    const juce::ScopedLock sl (tabsLock);

    if (tabIdx < 0)
    {
        juce::Logger::writeToLog ("ProgressionModel:: validAccessTabIdx :: failed : negative value");
        return false;
    }

    if (tabIdx >= maxTabs)
    {
        juce::Logger::writeToLog ("ProgressionModel:: validAccessTabIdx :: failed : max value");
        return false;
    }

    // With three tabs, index 3 passes the two checks above and is refused here, although
    // isNewTabIdx accepts it.
    if (static_cast<size_t> (tabIdx) >= tabs.size())
    {
        juce::Logger::writeToLog ("ProgressionModel:: validAccessTabIdx :: failed : max size");
        return false;
    }

    return true;
}

// Accepts every unused index below maxTabs, not just the next one: with two tabs, 2 to 6 all pass.
bool ProgressionModel::isNewTabIdx (int tabIdx) const
{
    const juce::ScopedLock sl (tabsLock);
    return tabIdx >= 0 && tabIdx < maxTabs && static_cast<size_t> (tabIdx) >= tabs.size();
}

bool ProgressionModel::isValidSlotIdx (int slotIdx) noexcept
{
    // The casts fold both bounds into one comparison: -1 wraps to 4294967295, which is far above
    // slotsPerTab, so negative values fail too.
    return static_cast<unsigned int> (slotIdx) < static_cast<unsigned int> (slotsPerTab);
}

//==============================================================================
std::vector<ProgressionModel::TabPtr> ProgressionModel::getTabs() const
{
    const juce::ScopedLock sl (tabsLock);
    // The returned list is a snapshot, but its tabs are the live ones: later additions don't show
    // in it, while changes to a tab's slots do.
    return tabs;
}

ProgressionModel::TabPtr ProgressionModel::findTab (int tabIdx) const
{
    const juce::ScopedLock sl (tabsLock);

    // The index is the position; the search covers a list caught between a change and its renumbering.
    if (tabIdx >= 0 && static_cast<size_t> (tabIdx) < tabs.size() &&
        tabs[static_cast<size_t> (tabIdx)]->tabIdx == tabIdx)
        return tabs[static_cast<size_t> (tabIdx)];

    for (const auto& tab : tabs)
        if (tab->tabIdx == tabIdx)
            return tab;

    return nullptr;
}

ProgressionModel::TabPtr ProgressionModel::getTab (int tabIdx) const
{
    return findTab (tabIdx);
}

int ProgressionModel::getNumTabs() const
{
    const juce::ScopedLock sl (tabsLock);
    return static_cast<int> (tabs.size());
}

// The lock is held only inside findTab. The slots are then examined without it, through a pointer
// that keeps the tab alive. The result shares the model's slots, so editing one edits the
// progression.
std::vector<ProgressionModel::SlotPtr> ProgressionModel::getTabSlots (int tabIdx, bool filledOnly) const
{
    const auto tab = findTab (tabIdx);

    if (tab == nullptr)
        return {};

    if (! filledOnly)
        return tab->slots;

    std::vector<SlotPtr> filled;

    for (const auto& slot : tab->slots)
        if (! slot->isEmpty())
            filled.push_back (slot);

    return filled;
}

std::vector<ProgressionModel::SlotPtr> ProgressionModel::getSelectedTabSlots() const
{
    return getTabSlots (selectedTabNum.load(), false);
}

std::vector<ProgressionModel::SlotPtr> ProgressionModel::getAllSlots() const
{
    std::vector<SlotPtr> all;

    for (const auto& tab : getTabs())
        all.insert (all.end(), tab->slots.begin(), tab->slots.end());

    return all;
}

// Matches the tab's stored index, whereas slotAtPosition goes by place in the list. The two agree
// once renumberTabs has run.
ProgressionModel::SlotPtr ProgressionModel::getSlot (int slotIdx, int tabIdx) const
{
    if (! isValidSlotIdx (slotIdx))
        return nullptr;

    const juce::ScopedLock sl (tabsLock);

    for (const auto& tab : tabs)
        if (tab->tabIdx == tabIdx)
            return tab->slots[static_cast<size_t> (slotIdx)];

    return nullptr;
}

ProgressionModel::SlotPtr ProgressionModel::slotAtPosition (int tabIdx, int slotIdx) const
{
    if (! isValidSlotIdx (slotIdx))
        return nullptr;

    const juce::ScopedLock sl (tabsLock);

    if (tabIdx < 0 || static_cast<size_t> (tabIdx) >= tabs.size())
        return nullptr;

    return tabs[static_cast<size_t> (tabIdx)]->slots[static_cast<size_t> (slotIdx)];
}

std::vector<ChordPtr> ProgressionModel::getChordsOfTabAt (int position) const
{
    TabPtr tab;

    {
        const juce::ScopedLock sl (tabsLock);

        if (position < 0 || static_cast<size_t> (position) >= tabs.size())
            return {};

        // Taking a reference to the tab here lets the chord list be allocated and filled after the
        // lock is released.
        tab = tabs[static_cast<size_t> (position)];
    }

    std::vector<ChordPtr> chords;
    chords.reserve (tab->slots.size());

    // Null entries are kept so that entry i belongs to slot i.
    for (const auto& slot : tab->slots)
        chords.push_back (slot->getChord());

    return chords;
}

std::vector<ChordPtr> ProgressionModel::getSelectedTabChords()
{
    std::vector<ChordPtr> chords;

    // Empty slots are dropped, so an entry's position is not its slot index: chords in slots 0 and
    // 3 come back as entries 0 and 1.
    for (const auto& slot : getTabSlots (selectedTabNum.load(), false))
        if (auto chord = slot->getChord())
            chords.push_back (std::move (chord));

    return chords;
}

std::vector<ChordPtr> ProgressionModel::getMultiTabChords()
{
    std::vector<ChordPtr> chords;

    for (const auto& slot : getMultiTabSlots (state.triggerState.multiTabsShrinkBindings.get()))
        chords.push_back (slot->getChord());

    return chords;
}

std::set<int> ProgressionModel::getUsedGroupIds() const
{
    std::set<int> ids;

    for (const auto& slot : getAllSlots())
    {
        // One read gives the chord and its settings from the same published content, so the group
        // id can't come from a different edit than the chord tested.
        const auto content = slot->read();

        if (content->chord != nullptr)
            ids.insert (content->settings.groupId);
    }

    return ids;
}

bool ProgressionModel::isTabEmpty (int tabIdx) const
{
    const auto tab = findTab (tabIdx);

    // The null test must come first, as it guards the access to the slots.
    return tab == nullptr ||
           std::all_of (tab->slots.begin(), tab->slots.end(), [] (const SlotPtr& slot) { return slot->isEmpty(); });
}

bool ProgressionModel::isSelectedTabEmpty()
{
    return isTabEmpty (selectedTabNum.load());
}

//==============================================================================
std::vector<int> ProgressionModel::getMultiTabs() const
{
    return state.progressionState.multiTabs.get().values;
}

void ProgressionModel::writeMultiTabs (const std::vector<int>& list)
{
    state.progressionState.multiTabs = IntVectorList{list};
}

bool ProgressionModel::addTabToMulti (int tabIdx)
{
    if (! validAccessTabIdx (tabIdx))
    {
        juce::Logger::writeToLog ("[WARN]ProgressionModel:: addTabToMulti :: Failed :: invalid tabIdx");
        return false;
    }

    auto list = getMultiTabs();

    if (std::find (list.begin(), list.end(), tabIdx) != list.end())
    {
        juce::Logger::writeToLog ("[WARN]ProgressionModel:: addTabToMulti :: Failed :: duplicate tabIdx");
        return false;
    }

    list.push_back (tabIdx);
    // Sorting makes the tabs follow one another by index whatever order they were picked in:
    // adding 1 to {0, 3} gives {0, 1, 3}. getMultiTabSlots returns slots in this order.
    std::sort (list.begin(), list.end());
    writeMultiTabs (list);
    juce::Logger::writeToLog ("[TRACE]ProgressionModel:: addTabToMulti :: Success");
    sendActionMessage (texts::selectedMultiTab());
    return true;
}

bool ProgressionModel::removeTabFromMulti (int tabIdx)
{
    if (! validAccessTabIdx (tabIdx))
        return false;

    auto list = getMultiTabs();
    const auto listed = std::find (list.begin(), list.end(), tabIdx) != list.end();

    // One tab left alone is no multi-tab selection; a tab that is not listed changes nothing.
    if (list.size() == 2)
    {
        // Removing 5 from {2, 5} clears the whole list, and listeners get "General" instead of the
        // multi-tab message. Removing 4 from it returns false and leaves both entries.
        if (! listed)
            return false;

        clearMultiTabs();
        return true;
    }

    if (! listed)
        return false;

    list.erase (std::remove (list.begin(), list.end(), tabIdx), list.end());
    writeMultiTabs (list);
    sendActionMessage (texts::selectedMultiTab());
    return true;
}

void ProgressionModel::clearMultiTabs()
{
    writeMultiTabs ({});
    sendActionMessage (texts::progressionGeneral());
}

std::vector<ProgressionModel::SlotPtr> ProgressionModel::getMultiTabSlots (bool filledOnly) const
{
    std::vector<SlotPtr> slots;

    for (const auto tabIdx : getMultiTabs())
    {
        // A listed index that no longer names a tab adds nothing, since getTabSlots returns an
        // empty list for it.
        const auto tabSlots = getTabSlots (tabIdx, filledOnly);
        slots.insert (slots.end(), tabSlots.begin(), tabSlots.end());
    }

    return slots;
}

//==============================================================================
bool ProgressionModel::addNewTab (int tabIdx, const juce::String& name)
{
    if (! isNewTabIdx (tabIdx))
        return false;

    // Grown outside the lock and swapped in under it, so that readers never wait for an allocation.
    auto grown = tabs;
    grown.push_back (std::make_shared<PTabModel> (tabIdx, name));
    {
        const juce::ScopedLock sl (tabsLock);
        // After the swap, grown holds the old list, whose memory is freed when the function
        // returns, outside the lock.
        tabs.swap (grown);
        // Must happen under the same lock as the swap, so that readers never see the new tab with
        // a provisional index. The tab takes its position as index: asking for 5 when two tabs
        // exist yields tab 2.
        renumberTabs();
    }

    sendActionMessage (texts::progressionGeneral());
    return true;
}

// Needed after any change to the order or number of tabs, because findTab and getSlot compare the
// stored index.
void ProgressionModel::renumberTabs()
{
    // addNewTab already holds this lock; juce::CriticalSection is re-entrant, so taking it again
    // on the same thread doesn't block.
    const juce::ScopedLock sl (tabsLock);

    for (size_t i = 0; i < tabs.size(); ++i)
    {
        const auto index = static_cast<int> (i);
        tabs[i]->tabIdx = index;

        for (const auto& slot : tabs[i]->slots)
            slot->tabIdx = index;
    }
}

} // namespace harvex
